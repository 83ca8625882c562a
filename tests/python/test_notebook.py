"""The module as a notebook uses it: rule texts wherever a rule goes, short names, short
representations, diagrams shown as pictures, the version."""
import os
import subprocess
import zlib
from pathlib import Path

import numpy as np
import pytest

import kesh

KESH = os.environ.get("KESH") or str(Path(__file__).resolve().parents[2] / "build" / "kesh")


def test_the_version_is_the_programs():
    if not Path(KESH).exists():
        pytest.skip(f"no kesh program at {KESH}")
    said = subprocess.run([KESH, "--version"], check=True, capture_output=True, text=True).stdout
    assert said.strip() == f"kesh {kesh.__version__}"


@pytest.mark.parametrize("rule, short", [
    (kesh.Rule.from_elementary(110), "E110"),
    (kesh.Rule.from_totalistic(992), "T-992"),
    (kesh.Rule.from_born_live(8, 12), "B3/S23"),
    (kesh.Rule.from_born_live(8, 12), "B3/S23"),
    (kesh.Rule.from_totalistic(1023), "E255"),
    (kesh.Rule([0, 1] + [0] * 510), ""),  # 1 only where x+4 alone is 1: no short form
])
def test_every_short_form_is_named(rule, short):
    assert rule.short == short
    if short:
        assert kesh.Rule.parse(short) == rule


LINE = kesh.random_line(400, 3, 200)
CALLS = {
    "step": lambda r: kesh.step(r, LINE),
    "evolve": lambda r: kesh.evolve(r, LINE, 20),
    "score_many": lambda r: kesh.score_many([r, r], np.stack([LINE, 1 - LINE]), 30),
    "ring_counts": lambda r: kesh.ring_counts(r, period=1, shift=1, length=8),
    "ancestors": lambda r: kesh.ancestors(r, LINE[:20]),
    "measure": lambda r: kesh.measure(r, generations=30, window=5).f1,
    "theory": lambda r: kesh.theory(r).mf_c,
    "debruijn": lambda r: kesh.debruijn(r).onto,
    "basins": lambda r: kesh.basins(r, 10).cycle_states,
}


@pytest.mark.parametrize("call", CALLS)
def test_every_rule_argument_takes_a_rule_text(call):
    np.testing.assert_array_equal(CALLS[call]("E54"), CALLS[call](kesh.Rule.from_elementary(54)))
    with pytest.raises(ValueError, match="bad elementary rule"):
        CALLS[call]("E256")
    with pytest.raises(TypeError, match="a rule is a kesh.Rule or a rule text"):
        CALLS[call](54)


def png_pixels(data):
    """The bits of a one-bit grey PNG as kesh.Diagram writes it."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    width, height, depth, colour = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big"), data[24], data[25]
    assert (depth, colour) == (1, 0)
    at, idat = 8, b""
    while at < len(data):
        size, kind = int.from_bytes(data[at:at + 4], "big"), data[at + 4:at + 8]
        body = data[at + 8:at + 8 + size]
        assert zlib.crc32(kind + body) == int.from_bytes(data[at + 8 + size:at + 12 + size], "big")
        idat += body if kind == b"IDAT" else b""
        at += 12 + size
    rows = np.frombuffer(zlib.decompress(idat), np.uint8).reshape(height, -1)
    assert not rows[:, 0].any()  # filter 0 on every row
    return np.unpackbits(rows[:, 1:], axis=1)[:, :width]


def test_a_diagram_is_an_array_a_notebook_shows_as_a_picture():
    diagram = kesh.evolve("E110", LINE, 99)
    assert isinstance(diagram, np.ndarray) and diagram.shape == (100, 200) and diagram.dtype == np.uint8
    assert type(diagram.sum()) is not kesh.Diagram and type(diagram + 1) is np.ndarray
    pixels = png_pixels(diagram._repr_png_())
    scale = pixels.shape[0] // 100
    assert scale >= 1 and pixels.shape == (100 * scale, 200 * scale)
    np.testing.assert_array_equal(pixels[::scale, ::scale], diagram)
    out = np.zeros((100, 200), np.uint8)
    assert kesh.evolve("E110", LINE, 99, out=out) is out


def test_results_print_in_a_few_lines_and_show_as_tables():
    results = [kesh.measure("E110", generations=200, window=100), kesh.theory("E110"), kesh.basins("E110", 14)]
    for result in results:
        assert len(repr(result)) < 600 and repr(result).startswith("kesh.")
        assert "<table>" in result._repr_html_()
