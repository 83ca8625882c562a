"""Input no caller should send: each raises its documented exception and the interpreter
lives on."""
import math
import signal
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import kesh

RULE = kesh.Rule.from_elementary(110)
LINE = np.zeros(100, dtype=np.uint8)
HUGE = 10**40

CASES = [
    # Rules
    (lambda: kesh.Rule(np.zeros(511, dtype=int)), ValueError, "512 entries"),
    (lambda: kesh.Rule(np.full(512, 2)), ValueError, "not 0 or 1"),
    (lambda: kesh.Rule(np.full(512, 0.5)), TypeError, "integers"),
    (lambda: kesh.Rule(np.full(512, np.nan)), TypeError, "integers"),
    (lambda: kesh.Rule("0" * 512), TypeError, "integers"),
    (lambda: kesh.Rule(None), TypeError, "integers"),
    (lambda: kesh.Rule(np.zeros((2, 256), dtype=np.uint8)), ValueError, "one-dimensional"),
    (lambda: kesh.Rule([HUGE] * 512), TypeError, ""),
    (lambda: kesh.Rule.parse("a" * 127), ValueError, "127 hex digits; a complete rule has 128"),
    (lambda: kesh.Rule.parse("g" * 128), ValueError, "not a rule"),
    (lambda: kesh.Rule.parse("\0" * 128), ValueError, "not a rule"),
    (lambda: kesh.Rule.parse("0" * 511), ValueError, "511 digits"),
    (lambda: kesh.Rule.parse(""), ValueError, "no rule given"),
    (lambda: kesh.Rule.parse("110"), ValueError, "give E110"),
    (lambda: kesh.Rule.parse("E-" + "9" * 5000), ValueError, "bad elementary rule"),
    (lambda: kesh.Rule.from_totalistic(1024), ValueError, "0 ... 1023, not 1024"),
    (lambda: kesh.Rule.from_totalistic(-1), ValueError, "0 ... 1023"),
    (lambda: kesh.Rule.from_totalistic(HUGE), ValueError, "beyond 64 bits"),
    (lambda: kesh.Rule.from_totalistic(math.nan), TypeError, "integer"),
    (lambda: kesh.Rule.from_totalistic("992"), TypeError, "integer"),
    (lambda: kesh.Rule.from_born_live(512, 0), ValueError, "born number"),
    (lambda: kesh.Rule.from_born_live(0, -HUGE), ValueError, "live number"),
    (lambda: kesh.Rule.from_stored(0), ValueError, "1 ... 4"),
    (lambda: kesh.Rule.from_stored(5), ValueError, "1 ... 4"),
    (lambda: kesh.Rule.from_elementary(256), ValueError, "0 ... 255"),
    (lambda: kesh.Rule.from_embedded(np.zeros(64, dtype=int)), ValueError, "2, 8, 32, 128 or 512"),
    (lambda: kesh.Rule.from_embedded(np.zeros(1024, dtype=int)), ValueError, "2, 8, 32, 128 or 512"),
    (lambda: kesh.Rule.from_embedded([]), ValueError, "not 0"),
    (lambda: kesh.Rule.from_file("/nonexistent/rule"), ValueError, "/nonexistent/rule"),
    (lambda: kesh.Rule.from_file("/dev/null"), ValueError, "/dev/null"),
    (lambda: kesh.Rule.from_file("/"), ValueError, ""),
    # Lines
    (lambda: kesh.step(RULE, np.zeros(0, dtype=np.uint8)), ValueError, "1 ... 16384 cells, not 0"),
    (lambda: kesh.step(RULE, np.zeros(16385, dtype=np.uint8)), ValueError, "not 16385"),
    (lambda: kesh.step(RULE, np.zeros((4, 4), dtype=np.uint8)), ValueError, "one-dimensional"),
    (lambda: kesh.step(RULE, np.full(10, np.nan)), TypeError, "integers"),
    (lambda: kesh.step(RULE, np.full(10, 0.5)), TypeError, "integers"),
    (lambda: kesh.step(RULE, np.array(["1"] * 10)), TypeError, "integers"),
    (lambda: kesh.step(RULE, np.array([1, 0, 2], dtype=np.uint8)), ValueError, "is 2, not 0 or 1"),
    (lambda: kesh.step(RULE, np.array([1, 0, -1])), ValueError, "is -1"),
    (lambda: kesh.step(RULE, np.array([2**64 - 1], dtype=np.uint64)), ValueError, "not 0 or 1"),
    (lambda: kesh.step(RULE, [0, 1, HUGE]), TypeError, ""),
    (lambda: kesh.step(RULE, object()), TypeError, "integers"),
    (lambda: kesh.step("110", LINE), ValueError, "bare number"),
    (lambda: kesh.step(None, LINE), TypeError, ""),
    # Generations and geometry
    (lambda: kesh.evolve(RULE, LINE, -1), ValueError, "generations"),
    (lambda: kesh.evolve(RULE, LINE, HUGE), ValueError, "generations"),
    (lambda: kesh.evolve(RULE, LINE, 2**62), ValueError, "generations"),
    (lambda: kesh.evolve(RULE, LINE, math.nan), TypeError, "integer"),
    (lambda: kesh.evolve(RULE, LINE, 1.5), TypeError, "integer"),
    (lambda: kesh.evolve(RULE, LINE, 3, dn=0), ValueError, "dn is 1 ... 7"),
    (lambda: kesh.evolve(RULE, LINE, 3, dn=HUGE), ValueError, "dn"),
    (lambda: kesh.evolve(RULE, LINE, 3, co=7), ValueError, "co is 0 ... 6"),
    (lambda: kesh.evolve(RULE, LINE, 3, dn=2), ValueError, "16384 cells, not 100"),
    # Scores
    (lambda: kesh.score_many([RULE, "x"], np.zeros((2, 9), dtype=np.uint8), 3), ValueError, "not a rule"),
    (lambda: kesh.score_many([RULE, 3], np.zeros((2, 9), dtype=np.uint8), 3), TypeError, "kesh.Rule"),
    (lambda: kesh.score_many(RULE, np.zeros((2, 9), dtype=np.uint8), 3), TypeError, ""),
    (lambda: kesh.score_many([RULE], np.zeros(9, dtype=np.uint8), 3), ValueError, "two-dimensional"),
    (lambda: kesh.score_many([RULE], np.zeros((2, 9), dtype=np.uint8), -3), ValueError, "steps"),
    (lambda: kesh.score_many([RULE], np.zeros((2, 9), dtype=np.uint8), 3, threads=0), ValueError, "threads"),
    (lambda: kesh.score_many([RULE], np.zeros((2, 9), dtype=np.uint8), 3, threads=HUGE), ValueError, "threads"),
    # Measurements, theories, de Bruijn facts, surveys
    (lambda: kesh.measure(RULE, density=math.nan), ValueError, "density"),
    (lambda: kesh.measure(RULE, density=0.0005), ValueError, r"steps of 0\.001"),
    (lambda: kesh.measure(RULE, density=1.5), ValueError, "density"),
    (lambda: kesh.measure(RULE, density="0.5"), TypeError, "density"),
    (lambda: kesh.measure(RULE, density=1001), ValueError, r"0 \.\.\. 1000, not 1001"),
    (lambda: kesh.measure(RULE, density=-HUGE), ValueError, "density"),
    (lambda: kesh.measure(RULE, generations=0), ValueError, "generations"),
    (lambda: kesh.measure(RULE, window=0), ValueError, "window"),
    (lambda: kesh.measure(RULE, seed=2**32), ValueError, "seed"),
    (lambda: kesh.measure(RULE, seed=-1), ValueError, "seed"),
    (lambda: kesh.measure(RULE, seed=math.nan), TypeError, "seed"),
    (lambda: kesh.measure(RULE, LINE), ValueError, "16384 cells, not 100"),
    (lambda: kesh.measure(RULE, "01x"), ValueError, "line"),
    (lambda: kesh.measure(RULE, "random:2000:1"), ValueError, "line"),
    (lambda: kesh.random_line(math.inf), ValueError, "density"),
    (lambda: kesh.random_line(500, length=0), ValueError, "length"),
    (lambda: kesh.random_line(500, seed=2**32), ValueError, "seed"),
    (lambda: kesh.measure(RULE, dn=8), ValueError, "dn"),
    (lambda: kesh.theory(110), TypeError, "a rule is a kesh.Rule or a rule text"),
    (lambda: kesh.ring_counts(RULE, period=4), ValueError, "period"),
    (lambda: kesh.ring_counts(RULE, period=1, shift=5), ValueError, "shift"),
    (lambda: kesh.ring_counts(RULE, length=64), ValueError, "length"),
    (lambda: kesh.ancestors(RULE, np.array([0, 3])), ValueError, "not 0 or 1"),
    (lambda: kesh.basins(RULE, 0), ValueError, r"length is 1 \.\.\. 28, not 0"),
    (lambda: kesh.basins(RULE, 29), ValueError, "not 29"),
    (lambda: kesh.basins(RULE, -HUGE), ValueError, "beyond 64 bits"),
    (lambda: kesh.basins(RULE, math.nan), TypeError, "integer"),
    (lambda: kesh.basins(RULE, "8"), TypeError, "integer"),
    (lambda: kesh.basins(110, 8), TypeError, "a rule is a kesh.Rule or a rule text"),
    (lambda: kesh.basins(RULE, 3).line(8), ValueError, r"0 \.\.\. 7, not 8"),
    (lambda: kesh.survey("totalistic:9-1", "density"), ValueError, "A is greater than B"),
    (lambda: kesh.survey("nothing:1-2", "density"), ValueError, "unknown rule set"),
    (lambda: kesh.survey("file:/nonexistent", "density"), ValueError, "/nonexistent"),
    (lambda: kesh.survey("totalistic:0-1", "density,colour"), ValueError, "unknown column 'colour'"),
    (lambda: kesh.survey("totalistic:0-1", "density,density"), ValueError, "given twice"),
    (lambda: kesh.survey("totalistic:0-1", [1, 2]), TypeError, "columns"),
    (lambda: kesh.survey([RULE, 3.5], "density"), TypeError, "rules"),
    # A rule is named by its place in the sequence, whatever --unique drops before it.
    (lambda: kesh.survey(["E110", "E110", "E11x"], "density", unique=True), ValueError, "rule 2"),
    (lambda: kesh.survey(["E999"], "density"), ValueError, "rule 0"),
    (lambda: kesh.survey("totalistic:0-1", "density", threads=-1), ValueError, "threads"),
    # As many threads as the subcommands take, no more.
    (lambda: kesh.survey("totalistic:0-1", "density", threads=1025), ValueError, "threads is 1 ... 1024, not 1025"),
    (lambda: kesh.score_many([RULE], np.zeros((2, 9), dtype=np.uint8), 3, threads=2**20), ValueError, "1 ... 1024"),
    (lambda: kesh.survey("totalistic:0-1", "density", generations=10**8), ValueError, "generations"),
    (lambda: kesh.survey("totalistic:0-1", "basins", basin_length=29), ValueError, r"basin_length is 1 \.\.\. 28, not 29"),
    (lambda: kesh.survey("totalistic:0-1", "density", basin_length=0), ValueError, "basin_length"),
    (lambda: kesh.survey("totalistic:0-1", "basins", basin_length=2**70), ValueError, "beyond 64 bits"),
    (lambda: kesh.survey("totalistic:0-1", "basins", basin_length="x"), TypeError, "basin_length"),
]


@pytest.mark.parametrize("call, error, message", CASES)
def test_hostile_input_raises(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_a_diagram_too_large_for_memory_is_a_memory_error():
    with pytest.raises(MemoryError):
        kesh.evolve(RULE, np.zeros(16384, dtype=np.uint8), 10**9)


@pytest.mark.parametrize("line", [
    np.array([0, 1, 1, 0, 1]), np.array([0, 1, 1, 0, 1], dtype=">i4"), np.array([0, 1, 1, 0, 1], dtype=bool),
    np.array([0, 9, 1, 9, 1, 9, 0, 9, 1, 9])[::2], [0, 1, 1, 0, 1], (0, 1, 1, 0, 1),
])
def test_any_integer_cells_are_a_line(line):
    np.testing.assert_array_equal(kesh.step(RULE, line), kesh.step(RULE, np.array([0, 1, 1, 0, 1], dtype=np.uint8)))


def test_empty_inputs_give_empty_results():
    assert kesh.score_many([], np.zeros((3, 9), dtype=np.uint8), 5).shape == (0,)
    np.testing.assert_array_equal(kesh.score_many([RULE], np.zeros((0, 9), dtype=np.uint8), 5), [0.0])


def interrupted_after(call, delay=0.3):
    """Seconds from a Ctrl-C, sent `delay` seconds into the call, to its KeyboardInterrupt."""
    sent = []

    def interrupt():
        sent.append(time.monotonic())
        signal.raise_signal(signal.SIGINT)

    timer = threading.Timer(delay, interrupt)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        call()
    timer.join()
    return time.monotonic() - sent[0]


def assert_stopped_early(call, part, parts, delay=0.3, within=0.5):
    """A Ctrl-C sent `delay` seconds into `call` ends it before `within` of its work is done.

    The whole work's time is judged from `part`, one `parts`-th of it, run just before, so the
    comparison holds on a loaded or slow machine as well as on a fast one."""
    begun = time.monotonic()
    part()
    whole = (time.monotonic() - begun) * parts
    assert delay + interrupted_after(call, delay) < whole * within


def test_ctrl_c_stops_a_long_evolution():
    line = np.zeros(16384, dtype=np.uint8)
    line[::3] = 1
    rule = kesh.Rule.from_stored(1)
    # The rows not reached are never touched, so little memory is used.
    assert_stopped_early(lambda: kesh.evolve(rule, line, 400_000, co=0), lambda: kesh.evolve(rule, line, 4_000, co=0), 100)


def test_ctrl_c_stops_scores_on_every_core(rng):
    rules = [kesh.Rule(rng.integers(0, 2, 512, dtype=np.uint8)) for _ in range(64)]
    lines = (rng.random((400, 4001)) < 0.5).astype(np.uint8)
    assert_stopped_early(lambda: kesh.score_many(rules, lines, 100_000), lambda: kesh.score_many(rules, lines, 1_000), 100)


def test_ctrl_c_stops_a_long_measurement():
    rule = kesh.Rule.from_stored(1)
    assert_stopped_early(
        lambda: kesh.measure(rule, generations=10_000_000), lambda: kesh.measure(rule, generations=100_000), 100
    )


def test_ctrl_c_stops_a_basin_walk():
    import pandas  # noqa: F401  (imported here, not while the Ctrl-C is on its way)

    rule = kesh.Rule.from_elementary(30)
    # 2^28 states, the most there are: a few seconds' work, judged from a whole walk, which its
    # set-up (a gigabyte of fresh pages) makes uneven in time.
    assert_stopped_early(lambda: kesh.basins(rule, 28), lambda: kesh.basins(rule, 28), 1, delay=0.1, within=0.9)


def test_ctrl_c_stops_a_survey():
    assert_stopped_early(
        lambda: kesh.survey("random:1000000", "density,lambda", generations=2000),
        lambda: kesh.survey("random:1000", "density,lambda", generations=2000),
        1000,
    )


def test_a_misspelt_survey_setting_is_refused_not_ignored():
    from kesh import _research
    with pytest.raises(TypeError, match="generation"):
        _research.survey_rows("totalistic:0-3", ["lambda"], generation=10)
