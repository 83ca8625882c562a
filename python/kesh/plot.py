"""Pictures of surveys with matplotlib: the rule-space map (the mean input entropy of each
rule against its spread, coloured by class, after Wuensche) and space-time diagrams.

    >>> import kesh, kesh.plot
    >>> table = kesh.survey("random:2000", ["class", "inputentropy"])
    >>> ax = kesh.plot.rule_space_map(table)
"""
from __future__ import annotations

from typing import Optional

import numpy as np

from . import _kesh
from ._api import as_rule

# One colour a class, the same in every picture: 1 uniform, 2 ordered, 3 chaotic, 4 complex.
CLASS_NAMES = {1: "1 uniform", 2: "2 ordered", 3: "3 chaotic", 4: "4 complex"}
CLASS_COLOURS = {1: "#999999", 2: "#1f77b4", 3: "#d62728", 4: "#2ca02c"}


def rule_space_map(table, ax=None, *, x: str = "ie_mean", spread: str = "ie_smooth_dev", by: str = "class",
                   size: float = 6, annotate: Optional[str] = None):
    """Draws each rule of a survey table as a point: its mean input entropy (`x`) across,
    its spread (`spread`, by default the deviation of the 10-generation moving average)
    up, coloured by `by` (the class). The table needs the inputentropy columns and, for
    the colours, the class column (kesh.survey(..., ["class", "inputentropy"])). Complex
    rules stand out high on the spread, chaotic ones low at the right, ordered ones to the
    left. annotate names a column whose values label the points (such as 'number').
    Returns the matplotlib Axes."""
    import matplotlib.pyplot as plt

    for needed in (x, spread):
        if needed not in table:
            raise ValueError(f"the table has no column {needed!r}: survey with the inputentropy column")
    if ax is None:
        _, ax = plt.subplots(figsize=(7, 5))
    if by in table:
        for value, group in table.groupby(by):
            ax.scatter(group[x], group[spread], s=size, color=CLASS_COLOURS.get(value),
                       label=CLASS_NAMES.get(value, str(value)) if by == "class" else str(value))
        ax.legend(title=by, markerscale=max(1.0, 12 / size))
    else:
        ax.scatter(table[x], table[spread], s=size)
    if annotate is not None:
        for _, row in table.iterrows():
            ax.annotate(str(row[annotate]), (row[x], row[spread]), fontsize=7)
    ax.set_xlabel("mean input entropy (of 9 bits)")
    ax.set_ylabel("spread of the input entropy" + (" (10-generation average)" if spread == "ie_smooth_dev" else ""))
    return ax


def diagram(rule, line=None, generations: int = 160, ax=None, *, width: int = 256, seed: int = 1,
            title: Optional[str] = None):
    """Draws the space-time diagram of `rule` (a kesh.Rule, or a rule text such as a table's
    'rule' field) from `line` (by default a random line of `width` cells from `seed`) over
    `generations` generations, black for 1. Returns the Axes."""
    import matplotlib.pyplot as plt

    rule = as_rule(rule)
    if line is None:
        line = (np.random.default_rng(seed).random(width) < 0.5).astype(np.uint8)
    if ax is None:
        _, ax = plt.subplots(figsize=(4, 3))
    ax.imshow(_kesh.evolve(rule, line, generations), cmap="binary", interpolation="nearest", aspect="auto")
    ax.set_axis_off()
    if title is not None:
        ax.set_title(title, fontsize=9)
    return ax
