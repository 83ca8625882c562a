"""Type stubs of the compiled part of kesh."""
from typing import Iterable, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

RING_SIZE: int
SURVEY_DEFAULTS: dict  # the survey's settings by default, by their keyword names
MIN_RING: int  # shortest and longest ring kesh.survey evolves
MAX_RING: int
RULE_SIZE: int
__version__: str  # as kesh --version says
MAX_BASIN_RING: int  # longest ring kesh.basins walks

Cells = npt.ArrayLike  # integers 0 and 1

class Rule:
    """A transition rule of the nine-cell neighbourhood: 512 entries 0/1, entry k the next
    state of a cell whose neighbourhood (x-4 as bit 8 ... x+4 as bit 0) is k. Immutable,
    hashable, picklable."""

    def __init__(self, entries: Cells) -> None: ...
    @staticmethod
    def parse(text: str) -> Rule:
        """512 digits, 128 hex digits, B3/S23, S-104,150, T-992, #1 ... #4 or E110."""
    @staticmethod
    def from_file(path: str) -> Rule: ...
    @staticmethod
    def from_born_live(born: int, live: int) -> Rule: ...
    @staticmethod
    def from_totalistic(number: int) -> Rule: ...
    @staticmethod
    def from_stored(number: int) -> Rule: ...
    @staticmethod
    def from_elementary(number: int) -> Rule: ...
    @staticmethod
    def from_embedded(entries: Cells) -> Rule:
        """A rule of radius 0 ... 4 (2, 8, 32, 128 or 512 entries) embedded."""
    @property
    def entries(self) -> npt.NDArray[np.uint8]: ...
    @property
    def hex(self) -> str: ...
    @property
    def digits(self) -> str: ...
    @property
    def short(self) -> str: ...
    @property
    def born_live(self) -> Optional[Tuple[int, int]]: ...
    @property
    def totalistic(self) -> Optional[int]: ...
    @property
    def stored(self) -> Optional[int]: ...
    @property
    def elementary(self) -> Optional[int]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

def random_line(density: float | int = 500, seed: int = 1, length: int = 16384) -> npt.NDArray[np.uint8]:
    """The program's random line of `density` (a fraction, 0.5, or whole thousandths, 500) from
    its generator seeded with seed."""

def step(rule: Rule, line: Cells, dn: int = 1, co: int = 1) -> npt.NDArray[np.uint8]:
    """The next generation of a line of 1 ... 16384 cells (a ring of that many)."""

def evolve(rule: Rule, line: Cells, generations: int, dn: int = 1, co: int = 1,
           out: Optional[npt.NDArray[np.uint8]] = None) -> npt.NDArray[np.uint8]:
    """The space-time diagram, shape (generations + 1, len(line)); row 0 is the line."""

def score_many(rules: Iterable[Rule], lines: Cells, steps: int,
               threads: Optional[int] = None) -> npt.NDArray[np.float64]:
    """Per rule, the fraction of lines (one a row) that settle on their majority within steps."""

def ring_counts(rule: Rule, period: int = 1, shift: int = 0, length: int = 16) -> npt.NDArray[np.uint64]:
    """Entry L: rings of L cells that repeat after period generations moved shift cells left."""

def ancestors(rule: Rule, line: Cells) -> int:
    """The number of rings of len(line) cells that the rule takes to line."""

def _theory(rule: Rule) -> dict: ...
def _measure(rule: Rule, line: Optional[Cells], generations: int, window: int, density: float | int, seed: int, dn: int,
             co: int, ring: int) -> dict: ...
def _debruijn(rule: Rule) -> dict: ...
def _particles(rule: Rule, line: Optional[Cells], generations: int, window: int, density: int, seed: int,
               ring: int) -> dict: ...
def _basins(rule: Rule, length: int) -> dict: ...
def _survey_table(rules: Union[str, Sequence[Union[Rule, str]]], columns: Union[str, Sequence[str]], first: int,
                  last: Optional[int], threads: Optional[int], generations: int, window: int, density: float | int, seed: int,
                  dn: int, co: int, basin_length: int, ring: int,
                  unique: bool) -> Tuple[list, bytes, dict, int]: ...
def _gallery(rules: Union[str, Sequence[Union[Rule, str]]], columns: str, folder: str, threads: Optional[int],
             generations: int, window: int, density: float | int, seed: int, ring: int, unique: bool, width: int,
             height: int, site: str, force: bool) -> Tuple[list, bytes, dict]: ...
def _columns() -> list: ...
def _field_types(command: str) -> dict: ...
