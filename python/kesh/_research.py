"""The measurements, theories, de Bruijn facts, attractor basins and surveys of the research
subcommands, as numbers, numpy arrays, small dataclasses and pandas DataFrames."""
from __future__ import annotations

import functools
import io
from dataclasses import dataclass
from typing import TYPE_CHECKING, Optional, Sequence, Union

import numpy as np

from . import _kesh
from ._api import RuleLike, as_rule
from ._kesh import Rule

if TYPE_CHECKING:
    import pandas as pd

def _short(values) -> str:
    return "(" + ", ".join(f"{float(v):.6g}" for v in values) + ")"


def _html_table(rows: dict, title: str) -> str:
    import html

    body = "".join(f"<tr><th>{html.escape(str(k))}</th><td>{html.escape(str(v))}</td></tr>" for k, v in rows.items())
    return f"<table><caption>{html.escape(title)}</caption>{body}</table>"


# The settings a study would pick, as `kesh survey` has them (the engine's own defaults).
DEFAULTS = dict(_kesh.SURVEY_DEFAULTS, unique=False)

RuleSet = Union[str, Sequence[Union[Rule, str]]]


@dataclass(frozen=True)
class Measurement:
    """What `kesh measure` reports of a rule evolved from a line, under the names of its
    record, and beside them each measured generation (the last `window` of `generations`),
    one entry of each array a generation, as its --per-generation records."""

    generations: int
    measured: int
    mean0: float  # of the frequency of 0s over the measured generations
    deviation0: float
    mean1: float  # of the density
    deviation1: float
    last_density: float  # 1 - f0 of the last generation
    entropy: float  # of the last generation's cells, bits per cell
    pair_entropy: float  # of its pairs, bits per cell
    f0: float  # of the last generation
    f1: float
    p00: float  # pairs of the last generation, the pair (16383, 0) included
    p01: float
    p10: float
    p11: float
    ws: np.ndarray  # (10,): fraction of nine-cell windows with k ones, over the measured generations
    generation: np.ndarray  # (m,): the generation numbers measured
    density: np.ndarray  # (m,): P(1) of each
    pairs: np.ndarray  # (m, 2, 2): P(ab) of each
    window_sums: np.ndarray  # (m, 10): fraction of windows with k ones in each
    line: np.ndarray  # the ring after the last generation
    settings: dict

    def _scalars(self) -> dict:
        return {k: v for k, v in vars(self).items() if np.isscalar(v)}

    def __repr__(self) -> str:
        shown = ", ".join(f"{k}={v:.6g}" if isinstance(v, float) else f"{k}={v}" for k, v in self._scalars().items())
        return f"kesh.Measurement({shown}, ws, {len(self.generation)} measured generations, line)"

    def _repr_html_(self) -> str:
        return _html_table(self._scalars(), "kesh.Measurement")

    @property
    def return_map(self) -> np.ndarray:
        """(m - 1, 2): the points (density now, density one generation later)."""
        return np.column_stack([self.density[:-1], self.density[1:]])


@dataclass(frozen=True)
class FixedPoint:
    """A fixed point x = p(x) of the mean-field map, its slope and its kind, decided exactly:
    "stable" (attracts from both sides), "unstable" (repels on some side) or "neutral"
    (neither: p(p(x)) = x nearby)."""

    x: float
    slope: float  # of the mean-field map there; exactly 1.0 or -1.0 when it is so
    kind: str

    @property
    def stable(self) -> bool:
        return self.kind == "stable"


@dataclass(frozen=True)
class LocalStructure:
    """The n-block local-structure map iterated from equal blocks (kesh theory's lstN_ fields):
    its 1-block and, for n >= 2, 2-block probabilities."""

    n: int
    p0: float
    p1: float  # the density the map settles on
    pairs: Optional[np.ndarray]  # (2, 2): P(ab), n >= 2
    iterates: int
    step: float  # how far the last iterate moved the block table
    settled: bool  # a step below 1e-12 within 10000 iterates


@dataclass(frozen=True)
class PairPoint:
    """The pair approximation iterated from (P(1), P(11)) = (0.5, 0.25)."""

    density: float
    p11: float
    iterates: int
    step: float  # how far the last iterate moved it
    converged: bool  # a step below 1e-12 within 10000 iterates
    cycle: int  # the period of a cycle it runs round instead, 0 when none


@dataclass(frozen=True)
class Theory:
    """What `kesh theory` says of a rule from its table alone."""

    lambda_: float  # fraction of the entries that are 1
    rule_entropy: float  # of that fraction, bits
    mf_c: np.ndarray  # (10,): neighbourhoods with k ones that become 1
    mf_fixed_points: tuple  # of FixedPoint, ascending
    mf_identity: bool  # p(x) = x: every point is fixed and none is listed
    lst: tuple  # of LocalStructure, n = 1 ... 5
    ts_c: np.ndarray  # (18,): the two-step polynomial's coefficients
    pair: PairPoint  # the pair approximation's attracting point from (0.5, 0.25)

    def __repr__(self) -> str:
        lst = ", ".join(f"{p.p1:.6g}" for p in self.lst)
        return (f"kesh.Theory(lambda_={self.lambda_:.6g}, rule_entropy={self.rule_entropy:.6g}, "
                f"mf_stable={_short(self.mf_stable)}, mf_unstable={_short(self.mf_unstable)}, "
                f"lst densities n=1..5=({lst}), pair density={self.pair.density:.6g})")

    def _repr_html_(self) -> str:
        rows = {"lambda_": self.lambda_, "rule_entropy": self.rule_entropy, "mf_stable": _short(self.mf_stable),
                "mf_unstable": _short(self.mf_unstable), "mf_c": _short(self.mf_c), "ts_c": _short(self.ts_c)}
        rows.update({f"lst{p.n} density": p.p1 for p in self.lst})
        rows.update({"pair density": self.pair.density, "pair p11": self.pair.p11})
        return _html_table(rows, "kesh.Theory")

    @property
    def mf_stable(self) -> tuple:
        return tuple(p.x for p in self.mf_fixed_points if p.stable)

    @property
    def mf_unstable(self) -> tuple:
        return tuple(p.x for p in self.mf_fixed_points if p.kind == "unstable")

    @property
    def mf_neutral(self) -> tuple:
        return tuple(p.x for p in self.mf_fixed_points if p.kind == "neutral")

    def meanfield_map(self, x):
        """The mean-field map p(x): the density of the next generation of independent cells
        of density x."""
        x = np.asarray(x, dtype=float)
        k = np.arange(10)
        return np.sum(self.mf_c * x[..., None] ** k * (1 - x[..., None]) ** (9 - k), axis=-1)


@dataclass(frozen=True)
class DeBruijn:
    """What `kesh debruijn` says of a rule: None where a search reached its bound."""

    onto: Optional[bool]  # False at once for an unbalanced rule (its labels not 256 each)
    balanced: bool  # as many neighbourhoods become 1 as 0, which an onto rule needs
    orphan: Optional[np.ndarray]  # a shortest block without an ancestor, when not onto and found within the bound
    injective: Optional[bool]  # one-to-one on lines
    twins: Optional[tuple]  # two different rings with the same image, when one is found


def measure(rule: RuleLike, line=None, *, generations=DEFAULTS["generations"], window=DEFAULTS["window"],
            density=DEFAULTS["density"], seed=DEFAULTS["seed"], dn=DEFAULTS["dn"], co=DEFAULTS["co"],
            ring=DEFAULTS["ring"]) -> Measurement:
    """Evolves `line` and measures the last `window` of `generations` generations, as
    `kesh measure` does. line: the ring's cells, a line text or file as --line takes it (its
    first `ring` cells), or by default random_line(density, seed) of `ring` cells (density a
    fraction, 0.5, or whole thousandths, 500). ring
    (MIN_RING ... MAX_RING, as --ring; other lengths than 16384 take dn=1, co=1) is the
    length of the ring. Ctrl-C stops it."""
    return Measurement(**_kesh._measure(as_rule(rule), line, generations, window, density, seed, dn, co, ring))


def theory(rule: RuleLike) -> Theory:
    """Lambda and the rule's entropy, the mean-field polynomial and its fixed points, the
    1- to 5-block local-structure points, the two-step polynomial and the pair point."""
    d = _kesh._theory(as_rule(rule))
    d["mf_fixed_points"] = tuple(FixedPoint(*p) for p in d["mf_fixed_points"])
    d["lst"] = tuple(LocalStructure(*p) for p in d["lst"])
    d["pair"] = PairPoint(*d["pair"])
    return Theory(**d)


@dataclass(frozen=True, eq=False)
class Particles:
    """The regular background of a rule's evolution and the particles that travel through it,
    as `kesh particles` reports them (docs/columns.md, kesh particles): its first record's
    fields, `kinds` its other records, and the analysed generations as arrays."""

    generations: int
    measured: int  # generations analysed, the last of the run but for a background period at either end
    bg_period: Optional[int]  # None: no background found
    bg_shift: Optional[int]
    bg_width: Optional[int]
    bg_coverage: float
    defects: Optional[float]
    particle_kinds: Optional[int]
    collisions: Optional[int]
    productive: Optional[int]
    particles_end: Optional[int]
    kinds: "pd.DataFrame"  # a row a kind: speed, velocity, period, shift, count, at_start, at_end, lifetime
    diagram: np.ndarray  # (measured, ring) uint8: 0 on the background, 1 off it in no particle, 2 + k in kind k
    cells: np.ndarray  # (measured, ring) uint8: the states of the analysed generations

    def _repr_html_(self) -> str:
        rows = {k: getattr(self, k) for k in ("bg_period", "bg_shift", "bg_width", "bg_coverage", "defects",
                                               "particle_kinds", "collisions", "productive", "particles_end")}
        return _html_table(rows, f"particles over {self.measured} of {self.generations} generations")


def particles(rule: RuleLike, line=None, *, generations: int = 1000, window: int = 400, density=500, seed: int = 1,
              ring: int = 16384) -> Particles:
    """Evolves `line` for `generations` and finds, over the last `window` of them, the regular
    background and the particles that break it, as `kesh particles` does. line: the ring's
    cells, a line text or file as --line takes it, or by default random_line(density, seed)
    of `ring` cells. `window` times `ring` may be at most 2^28 cells."""
    import pandas as pd

    d = _kesh._particles(as_rule(rule), line, generations, window, density, seed, ring)
    columns = ["speed", "velocity", "period", "shift", "count", "at_start", "at_end", "lifetime"]
    d["kinds"] = pd.DataFrame(d["kinds"], columns=columns)
    return Particles(**d)


def debruijn(rule: RuleLike) -> DeBruijn:
    """Onto (with a shortest orphan) and one-to-one, from the de Bruijn diagram. Ctrl-C
    stops it."""
    return DeBruijn(**_kesh._debruijn(as_rule(rule)))


@dataclass(frozen=True, eq=False)
class Basins:
    """The attractor basins of the ring of `length` cells. Each of its 2^length states (cell
    k in bit k of the number) has one successor, so the rule's dynamics there is cycles
    (attractors) with trees of transient states rooted on them, whose leaves have no
    predecessor (the ring's gardens of Eden). Every count is exact."""

    length: int
    # One row an attractor, the largest basin first, equal basins by least state: state (the
    # least state on the cycle), period, basin (states ending on the cycle, its own
    # included), transient (most generations a state of the basin takes to reach the
    # cycle), gardens (states of the basin without a predecessor). None when there are more
    # than 2^22 attractors; the totals stand even then.
    attractors: Optional[pd.DataFrame]
    attractor_count: int
    cycle_states: int  # states on cycles
    gardens: int  # states without a predecessor
    longest_transient: Optional[int]  # None with the attractors
    in_degrees: dict  # predecessors -> states with that many, the degrees that occur, ascending

    def _totals(self) -> dict:
        return {"length": self.length, "attractor_count": self.attractor_count, "cycle_states": self.cycle_states,
                "gardens": self.gardens, "longest_transient": self.longest_transient}

    def __repr__(self) -> str:
        shown = ", ".join(f"{k}={v}" for k, v in self._totals().items())
        return f"kesh.Basins({shown}, attractors: {'None' if self.attractors is None else len(self.attractors)} rows)"

    def _repr_html_(self) -> str:
        html = _html_table(self._totals(), "kesh.Basins")
        if self.attractors is not None:
            html += self.attractors.head(10).to_html(index=False)
            if len(self.attractors) > 10:
                html += f"<p>... {len(self.attractors)} attractors in all</p>"
        return html

    def line(self, state: int) -> np.ndarray:
        """The cells of a state, as a line of `length` cells for kesh.step and kesh.evolve."""
        state = int(state)
        if not 0 <= state < 1 << self.length:
            raise ValueError(f"a state of {self.length} cells is 0 ... {(1 << self.length) - 1}, not {state}")
        return ((state >> np.arange(self.length)) & 1).astype(np.uint8)


def basins(rule: RuleLike, length: int) -> Basins:
    """The attractor basins of the ring of `length` cells (1 ... MAX_BASIN_RING = 28): each
    attractor with its period, basin, longest transient and gardens of Eden, and the totals
    (Basins says each). The states are walked up to rotation; 2^28 states take about a
    second on one core and some 320 to 520 MB. Ctrl-C stops it; ValueError for a length out of
    range, MemoryError when the states do not fit."""
    import pandas as pd

    d = _kesh._basins(as_rule(rule), length)
    if d["attractors"] is not None:
        d["attractors"] = pd.DataFrame(d["attractors"])
    return Basins(**d)


def columns():
    """The survey's columns: a DataFrame of name, meaning and the table fields of each."""
    import pandas as pd

    return pd.DataFrame(_kesh._columns(), columns=["name", "meaning", "fields"])


@functools.lru_cache(maxsize=None)
def _survey_dtypes():
    """The pandas dtype of every survey field, from its documented type (docs/columns.md):
    whole numbers int64 (Int64 where a cell may be empty), numbers float64, yes/no bool
    (boolean where a cell may be empty), texts and lists str (a list's values with ';' between)."""
    dtypes = {}
    for field, (kind, may_be_empty) in _kesh._field_types("survey").items():
        if kind == "integer":
            dtypes[field] = "Int64" if may_be_empty else "int64"
        elif kind == "number":
            dtypes[field] = "float64"
        elif kind == "boolean":
            dtypes[field] = "boolean" if may_be_empty else bool
        else:
            dtypes[field] = str
    return dtypes


def _table(fields, rows: bytes, settings: dict):
    import pandas as pd

    text = (",".join(fields) + "\n").encode() + rows
    # The rows hold each double as the shortest text that reads back to it: read back exactly.
    table = pd.read_csv(io.BytesIO(text), dtype=dict(_survey_dtypes()), float_precision="round_trip")
    table.attrs["settings"] = settings
    return table


def _not_a_file(mode) -> Optional[str]:
    """Why a file of this kind is not read as a table, in the command line's words."""
    import stat

    if stat.S_ISDIR(mode):
        return "is a folder, not a file"
    if stat.S_ISFIFO(mode):
        return "is a pipe (FIFO), not a file"
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        return "is a device, not a file"
    if stat.S_ISSOCK(mode):
        return "is a socket, not a file"
    return None


def _table_text(source):
    """The text of a table and the name to say it by. A path is opened as a regular file only
    (without waiting on a pipe); a descriptor or a file object is read from where it stands
    and left open, as its caller's."""
    import os

    if isinstance(source, bool):
        raise TypeError("read_survey() takes a path, a file descriptor or a file object, not a bool")
    def read_all(fd):
        pieces = []
        while True:
            piece = os.read(fd, 1 << 20)
            if not piece:
                return b"".join(pieces).decode("utf-8")
            pieces.append(piece)

    if isinstance(source, int):
        return read_all(source), f"file descriptor {source}"
    if hasattr(source, "read"):
        data = source.read()
        return (data.decode("utf-8") if isinstance(data, bytes) else data), str(getattr(source, "name", "the file"))
    path = os.fspath(source)
    if isinstance(path, bytes):
        path = os.fsdecode(path)
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
    except OSError as error:
        raise OSError(error.errno, f"{path}: cannot open: {error.strerror}") from None
    try:
        why = _not_a_file(os.fstat(fd).st_mode)
        if why:
            raise ValueError(f"{path}: {why}")
        return read_all(fd), path
    finally:
        os.close(fd)


def read_survey(source):
    """A table that `kesh survey -o` wrote, as a DataFrame typed as kesh.survey types its own:
    every field by its documented type (docs/columns.md), texts and lists as str, whole numbers
    and yes/no values as int64 and bool (Int64 and boolean where a cell may be empty). The
    settings lines (those beginning with '#') are in table.attrs['header'].

    source: a path (a regular file only: a folder, pipe or device raises ValueError, a missing
    file OSError), or an open file descriptor or file object, read and left open. A last row
    without its line end (what a kill or a full disk leaves) is dropped with a warning naming
    its line, as `kesh survey --resume` drops it; a table cut short within its header raises
    ValueError."""
    import warnings

    import pandas as pd

    text, name = _table_text(source)
    lines = text.split("\n")
    header = []
    for line in lines:
        if not line.startswith("#"):
            break
        header.append(line)
    if not text.endswith("\n") and text:
        number = len(lines)
        if number <= len(header) + 1:
            raise ValueError(f"{name}:{number}: the table is cut short before its first row")
        warnings.warn(f"{name}:{number}: the last row is cut short (no line end); it is left out", stacklevel=2)
        text = text[: text.rfind("\n") + 1]
    table = pd.read_csv(io.StringIO(text), comment="#", dtype=dict(_survey_dtypes()), float_precision="round_trip")
    table.attrs["header"] = header
    return table


def survey_rows(rules: RuleSet, columns, first=0, last=None, threads=None, **settings):
    """The rows of places first ... last - 1 as CSV bytes, with the fields, the settings and
    the size of the set: the piece of a table one worker makes."""
    unknown = sorted(set(settings) - set(DEFAULTS))
    if unknown:
        raise TypeError(f"survey_rows() got unknown settings: {', '.join(unknown)}")
    s = {**DEFAULTS, **settings}
    return _kesh._survey_table(rules, columns, first, last, threads, s["generations"], s["window"],
                               s["density"], s["seed"], s["dn"], s["co"], s["basin_length"], s["ring"],
                               bool(s["unique"]))


def survey(rules: RuleSet, columns, threads: Optional[int] = None, *, generations=DEFAULTS["generations"],
           window=DEFAULTS["window"], density=DEFAULTS["density"], seed=DEFAULTS["seed"], dn=DEFAULTS["dn"],
           co=DEFAULTS["co"], basin_length=DEFAULTS["basin_length"], ring=DEFAULTS["ring"], unique=DEFAULTS["unique"]):
    """A pandas DataFrame, one row a rule, with the fields of `kesh survey`'s CSV: place,
    number, rule (hex), then those of each column (kesh.columns() lists them).

    rules: a set as the command line names it ('random:COUNT[:DENSITY]', 'totalistic:A-B',
    'bornlive:A-B', 'elementary:A-B', 'file:PATH'), or a sequence of kesh.Rule or rule
    texts, numbered by their place. Every rule's random line comes from `seed` and its place,
    so the table is the same for any thread count and any split into pieces. density, as on
    the command line, is a fraction (0.5) or whole thousandths (500). basin_length
    (1 ... MAX_BASIN_RING = 28, as --basin-length) is the ring of the basins column:
    2^basin_length states, a few bytes each, on every thread. The settings are in
    table.attrs['settings'] (basin_length only when basins is among the columns).
    threads=None uses every core the process may use (its CPU affinity, a cgroup quota);
    Ctrl-C stops it.

    ring (MIN_RING ... MAX_RING cells, as --ring; other lengths than 16384 take dn=1, co=1) is
    the ring each rule evolves on. unique=True keeps one rule of each symmetry class (a rule,
    its mirror, its 0/1 complement and both), the first the set holds, as --unique: the
    'number' field then names the rule's place in the whole set. Both go into the settings
    only when they differ from the defaults.
    """
    fields, rows, made_with, _ = survey_rows(rules, columns, 0, None, threads, generations=generations, window=window,
                                             density=density, seed=seed, dn=dn, co=co, basin_length=basin_length,
                                             ring=ring, unique=unique)
    return _table(fields, rows, made_with)


def gallery(rules: RuleSet, folder, columns="class,inputentropy,damage,compress", threads: Optional[int] = None, *,
            generations=DEFAULTS["generations"], window=DEFAULTS["window"], density=DEFAULTS["density"],
            seed=DEFAULTS["seed"], ring=DEFAULTS["ring"], unique=DEFAULTS["unique"], width=256, height=160,
            site="../index.html", force=False):
    """Writes a gallery of the rules into `folder` (made when missing), as `kesh gallery`
    does: rule-NAME.png (the rule's name, else its hex digits), the first `width` cells of
    each rule's ring over `height` generations from its random line, rule-NAME-later.png the
    same from generation 1600 (and rule-NAME-filtered.png, that stretch without its
    background, where it has one), and index.html, a card a rule with its name, class and the
    values of `columns` (class is always among them), to filter and sort, each linking to the
    web workbench page `site` on its rule and line. Returns the survey table of those columns
    (kesh.survey's DataFrame). rules and the settings are kesh.survey's; threads=None uses
    every core the process may use (its CPU affinity, a cgroup quota); Ctrl-C stops it.

    As `kesh gallery`, it refuses (ValueError) a folder that another gallery is being written
    into, or whose index.html no gallery wrote unless force=True; the earlier gallery stays
    whole until every picture of the new one is made."""
    import os

    if not isinstance(columns, str):
        columns = ",".join(columns)
    fields, rows, made_with = _kesh._gallery(rules, columns, os.fspath(folder), threads, generations, window, density,
                                             seed, ring, bool(unique), width, height, str(site), bool(force))
    return _table(fields, rows, made_with)
