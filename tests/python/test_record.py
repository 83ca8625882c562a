"""The record of a run (--record) as pandas reads it: a line a command of the workbench and of
the de Bruijn menu, every value typed by what it is."""
import os
import subprocess
from pathlib import Path

import pandas as pd
import pytest

KESH = os.environ.get("KESH") or str(Path(__file__).resolve().parents[2] / "build" / "kesh")

# Every key of the workbench that prints numbers, then the de Bruijn menu's.
WORKBENCH = "a h * m M n N p P e E x y c300{Enter} C300{Enter} i L H t 1 2 3 4 5 &500{Enter} K".split()
DEBRUIJN = "c l e i a b12{Enter} t ! p2{Enter} c".split()


def test_pandas_loads_a_record_of_every_command(tmp_path):
    if not Path(KESH).exists():
        pytest.skip(f"no kesh program at {KESH}")
    script = "xt" + "".join(WORKBENCH) + "{Enter}d" + "".join(DEBRUIJN) + "{Enter}q"
    subprocess.run([KESH, "--headless", "--rule", "E110", "--clock", "2026-12-22 14:00:00", "--record", "run.jsonl",
                    "--keys", script], check=True, cwd=tmp_path)
    record = pd.read_json(tmp_path / "run.jsonl", lines=True)
    assert set(record.loop) == {"workbench", "debruijn"}
    assert len(record) >= 20
    debruijn = record[record.loop == "debruijn"].set_index("command")["values"]
    # Verdicts are booleans, progress is no result, a state is a string of cells, and a table's
    # rows are objects keyed by its column heads.
    diagram = debruijn["d"] if "d" in debruijn else record[record.command == "d"]["values"].iloc[0]
    assert diagram["x-1"] is False and diagram["x+1"] is False
    basins = debruijn["b"]
    assert not any(name.startswith("working") for name in basins)
    attractors = pd.DataFrame(basins["rows"])
    assert list(attractors.columns) == ["#", "attractor state", "period", "basin", "gardens", "transient"]
    assert attractors["attractor state"].map(len).eq(12).all()
    assert attractors.period.dtype.kind == "i" and attractors.basin.sum() == 2 ** 12
