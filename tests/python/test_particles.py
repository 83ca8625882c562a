"""kesh.particles against kesh particles, and the particles column of a survey."""
import json

import numpy as np
import pytest

import kesh
from test_classes import needs_kesh, run_kesh


@needs_kesh
def test_the_module_reports_what_the_subcommand_writes():
    first, *kinds = [json.loads(line) for line in run_kesh("particles", "--rule", "E110", "--generations", "600",
                                                            "--window", "300", "--seed", "4").splitlines()]
    p = kesh.particles("E110", generations=600, window=300, seed=4)
    for key, value in first.items():
        assert getattr(p, key) == value, key
    assert (p.bg_period, p.bg_shift, p.bg_width) == (3, 2, 14)
    assert p.kinds.to_dict("records") == kinds
    # The filtered diagram: one row an analysed generation, the kinds numbered as listed.
    assert p.diagram.shape == p.cells.shape == (p.measured, kesh.RING_SIZE)
    assert p.diagram.dtype == np.uint8 and p.diagram.max() < 2 + p.particle_kinds
    # Particles are drawn over the generations of a background period, so a little wider.
    assert 0.5 < (p.diagram == 0).mean() <= p.bg_coverage
    # The cells are consecutive generations of the rule.
    assert np.array_equal(kesh.step("E110", p.cells[10]), p.cells[11])


@needs_kesh
def test_no_background_leaves_its_fields_empty():
    p = kesh.particles("E30", generations=300, window=100)
    assert p.bg_period is None and p.defects is None and p.particle_kinds is None
    # The subcommand leaves the same fields empty, the particles' counts among them.
    first = json.loads(run_kesh("particles", "--rule", "E30", "--generations", "300", "--window", "100").splitlines()[0])
    assert {key: getattr(p, key) for key in first} == first
    assert first["productive"] is None and first["particles_end"] is None
    assert p.kinds.empty and (p.diagram == 1).all()
    table = kesh.survey("elementary:30-30", ["particles"])
    assert table["bg_period"].dtype == "Int64" and table["bg_period"].isna().all()
    assert table["bg_coverage"].dtype == "float64"


@pytest.mark.parametrize("call, message", [
    (lambda: kesh.particles("E110", window=1), "window"),
    (lambda: kesh.particles("E110", ring=kesh.MAX_RING, window=1000), r"2\^28 cells"),
    (lambda: kesh.particles("E110", generations=0), "generations"),
])
def test_bad_arguments_are_refused(call, message):
    with pytest.raises(ValueError, match=message):
        call()
