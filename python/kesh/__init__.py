"""KESH's kernels from Python: rules of the nine-cell neighbourhood, the generation step,
space-time diagrams as numpy arrays, many rules scored at once, and the measurements,
theories, de Bruijn facts, attractor basins and surveys of the research subcommands.

    >>> import numpy as np, kesh
    >>> rule = kesh.Rule.from_elementary(110)        # or the text "E110" wherever a rule goes
    >>> line = (np.random.default_rng(1).random(320) < 0.5).astype(np.uint8)
    >>> kesh.evolve(rule, line, 200).shape          # row 0 is the line
    (201, 320)
    >>> kesh.theory(rule).lambda_
    0.625
    >>> table = kesh.survey("totalistic:0-15", ["density", "lambda"])

kesh.gallery writes a page of every rule's picture, sortable by its columns; kesh.plot draws
the rule-space map of a survey (matplotlib); kesh.distributed.survey runs a survey over a
Dask cluster.
"""
from ._api import Diagram, ancestors, as_rule, evolve, ring_counts, score_many, step
from ._classes import ELEMENTARY_CLASSES
from ._kesh import MAX_BASIN_RING, MAX_RING, MIN_RING, RING_SIZE, RULE_SIZE, Rule, __version__, random_line
from ._research import (Basins, DeBruijn, FixedPoint, LocalStructure, Measurement, PairPoint, Particles, Theory, basins,
                        columns, debruijn, gallery, measure, particles, read_survey, survey, theory)

__all__ = [
    "RING_SIZE", "MIN_RING", "MAX_RING", "RULE_SIZE", "Rule", "random_line", "step", "evolve", "score_many", "measure",
    "theory", "debruijn", "ring_counts", "ancestors", "basins", "MAX_BASIN_RING", "survey", "read_survey", "gallery", "columns",
    "particles", "Particles", "Measurement", "Theory", "FixedPoint", "LocalStructure", "PairPoint", "DeBruijn", "Basins", "ELEMENTARY_CLASSES",
    "Diagram", "as_rule", "__version__",
]


def __getattr__(name):
    # kesh.plot needs matplotlib: imported when first asked for, not with kesh.
    if name == "plot":
        import importlib

        return importlib.import_module(".plot", __name__)
    raise AttributeError(f"module 'kesh' has no attribute {name!r}")
