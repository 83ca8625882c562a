"""The compiled functions as the module offers them: every rule argument a kesh.Rule or a
rule text ('E110', 'T-992', 'B3/S23', '#1', hex or digits), and space-time diagrams that a
notebook shows as pictures."""
from __future__ import annotations

import struct
import zlib
from typing import Iterable, Optional, Union

import numpy as np

from . import _kesh
from ._kesh import Rule

RuleLike = Union[Rule, str]


def as_rule(rule: RuleLike) -> Rule:
    """The Rule itself, or the rule a text names (as --rule takes it); ValueError for a text
    that is no rule, TypeError for anything else."""
    if isinstance(rule, Rule):
        return rule
    if isinstance(rule, str):
        return Rule.parse(rule)
    raise TypeError(f"a rule is a kesh.Rule or a rule text such as 'E110', not {type(rule).__name__}")


def _png(bits: np.ndarray) -> bytes:
    """A PNG of one bit a pixel: 1 white, 0 black."""
    height, width = bits.shape
    packed = np.packbits(bits != 0, axis=1)
    raw = np.zeros((height, packed.shape[1] + 1), np.uint8)  # each row after its filter byte 0
    raw[:, 1:] = packed

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw.tobytes(), 6)) +
            chunk(b"IEND", b""))


class Diagram(np.ndarray):
    """A space-time diagram: a uint8 numpy array whose row t is the line after t generations.
    It is an ndarray in every way; a notebook shows it as a picture, a cell a pixel (small
    diagrams enlarged), 1 white on 0 black. Arithmetic on it gives plain arrays."""

    # Shown as a picture up to this many pixels; beyond, as the array's text.
    MAX_PICTURE = 1 << 26

    def __array_wrap__(self, obj, context=None, return_scalar=False):
        out = obj.view(np.ndarray)
        return out[()] if return_scalar or out.ndim == 0 else out

    def _repr_png_(self) -> Optional[bytes]:
        if self.ndim != 2 or self.size == 0 or self.size > self.MAX_PICTURE:
            return None
        cells = np.asarray(self)
        scale = max(1, min(8, 512 // max(cells.shape)))
        return _png(np.kron(cells, np.ones((scale, scale), np.uint8)) if scale > 1 else cells)


def step(rule: RuleLike, line, dn: int = 1, co: int = 1) -> np.ndarray:
    return _kesh.step(as_rule(rule), line, dn, co)


def evolve(rule: RuleLike, line, generations: int, dn: int = 1, co: int = 1,
           out: Optional[np.ndarray] = None) -> Diagram:
    diagram = _kesh.evolve(as_rule(rule), line, generations, dn, co, out)
    return diagram if out is not None else diagram.view(Diagram)


def score_many(rules: Iterable[RuleLike], lines, steps: int, threads: Optional[int] = None) -> np.ndarray:
    return _kesh.score_many([as_rule(r) for r in rules], lines, steps, threads)


def ring_counts(rule: RuleLike, period: int = 1, shift: int = 0, length: int = 16) -> np.ndarray:
    return _kesh.ring_counts(as_rule(rule), period, shift, length)


def ancestors(rule: RuleLike, line) -> int:
    return _kesh.ancestors(as_rule(rule), line)


for _function in (step, evolve, score_many, ring_counts, ancestors):
    _function.__doc__ = getattr(_kesh, _function.__name__).__doc__.replace("rule: Rule", "rule: Rule | str") + \
        "\nA rule is a kesh.Rule or a rule text ('E110', 'T-992', 'B3/S23', '#1', hex or digits)."
evolve.__doc__ += " The diagram is a kesh.Diagram (an ndarray that a notebook shows as a picture) unless `out` is given."
