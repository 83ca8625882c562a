"""Every output of the research subcommands read as a researcher reads it, with pandas, and held
against docs/columns.md: every field documented there, of the type it says, empty only
where it says what empty means."""
import io
import json
import os
import re
import subprocess
from pathlib import Path

import pandas as pd
import pytest

import kesh

ROOT = Path(__file__).resolve().parents[2]
KESH = os.environ.get("KESH") or str(ROOT / "build" / "kesh")


def reference():
    """{command: {field: (type, may be empty)}} from docs/columns.md."""
    fields, command = {}, None
    for line in (ROOT / "docs" / "columns.md").read_text().splitlines():
        if line.startswith("## kesh "):
            command = line[len("## kesh "):]
            fields[command] = {}
        row = re.match(r"\| `([^`]+)` \| (\w+) \|.*\| (.*) \|$", line)
        if row and command:
            fields[command][row[1]] = (row[2], row[3].strip() != "")
    return fields


REFERENCE = reference()


def run_kesh(*args):
    return subprocess.run([KESH, *args], check=True, capture_output=True, text=True).stdout


@pytest.fixture(scope="module", autouse=True)
def program():
    if not Path(KESH).exists():
        pytest.skip(f"no kesh program at {KESH}")


# The pandas dtype kinds a column of each type may have: a column with empty cells is float.
CSV_KINDS = {"integer": "iuf", "number": "iuf", "boolean": "iuf", "text": "O", "list": "Oiuf"}


def check_csv(command, text):
    table = pd.read_csv(io.StringIO(text), comment="#")
    assert len(table) > 0
    for name, column in table.items():
        assert name in REFERENCE[command], f"{command}: {name} is not in docs/columns.md"
        kind, may_be_empty = REFERENCE[command][name]
        if not may_be_empty:
            assert column.notna().all(), f"{command}: {name} is empty in some rows"
        if column.notna().any():
            assert column.dtype.kind in CSV_KINDS[kind], f"{command}: {name} ({kind}) read as {column.dtype}"
    return table


JSON_TYPES = {"integer": (int,), "number": (int, float), "boolean": (bool,), "text": (str,), "list": (list,)}


def check_json(command, text):
    # pandas takes it whole; dtype=False keeps strings of digits (cells, orphans) as written.
    loaded = pd.read_json(io.StringIO(text), lines=True, dtype=False)
    records = [json.loads(line) for line in text.splitlines()]
    assert len(loaded) == len(records) > 0
    for record in records:
        for name, value in record.items():
            assert name in REFERENCE[command], f"{command}: {name} is not in docs/columns.md"
            kind, may_be_empty = REFERENCE[command][name]
            if value is None:
                assert may_be_empty, f"{command}: {name} is null"
                continue
            assert isinstance(value, JSON_TYPES[kind]) and (kind == "boolean") == isinstance(value, bool), \
                f"{command}: {name} = {value!r} is no {kind}"
    return loaded


def test_survey_tables_read_with_pandas(tmp_path):
    rules = tmp_path / "rules.txt"
    rules.write_text("# a few rules\nE110\n#2\n\nT-992  # majority\n" + "01" * 256 + "\n")
    every = ",".join(kesh.columns().name)
    for rule_set in ("elementary:0-40", f"file:{rules}"):
        text = run_kesh("survey", "--rules", rule_set, "--columns", every, "--generations", "30", "--window", "5",
                        "--basin-length", "8", "-o", "-")
        table = check_csv("survey", text)
        assert table.onto_outcome.eq("complete").all()
        check_read_survey(tmp_path / "table.csv", text)
    assert table.rule_name.fillna("").tolist() == ["E110", kesh.Rule.from_stored(2).short, "T-992", ""]


# kesh.read_survey's dtype of each documented (type, may be empty), as docs/columns.md says.
READ_SURVEY_DTYPES = {"integer": ("int64", "Int64"), "number": ("float64", "float64"), "boolean": ("bool", "boolean"),
                      "text": ("object", "object"), "list": ("object", "object")}


def check_read_survey(path, text):
    path.write_text(text)
    table = kesh.read_survey(path)
    assert table.attrs["header"][0].startswith("# kesh survey --rules ")
    for name, column in table.items():
        kind, may_be_empty = REFERENCE["survey"][name]
        assert str(column.dtype) == READ_SURVEY_DTYPES[kind][may_be_empty], f"{name} ({kind}) read as {column.dtype}"
        if kind in ("text", "list"):
            assert column.dropna().map(type).eq(str).all(), name


def test_read_survey_opens_only_files_and_leaves_a_callers_file_open(tmp_path):
    text = run_kesh("survey", "--rules", "totalistic:0-5", "--columns", "lambda", "-o", "-")
    path = tmp_path / "t.csv"
    path.write_text(text)
    whole = kesh.read_survey(path)
    assert len(whole) == 6
    fd = os.open(path, os.O_RDONLY)
    try:
        pd.testing.assert_frame_equal(kesh.read_survey(fd), whole)
        os.fstat(fd)  # still the caller's
    finally:
        os.close(fd)
    with open(path) as f:
        pd.testing.assert_frame_equal(kesh.read_survey(f), whole)
        assert not f.closed
    os.mkfifo(tmp_path / "fifo")
    for source, error, message in [(tmp_path / "fifo", ValueError, "fifo: is a pipe \\(FIFO\\), not a file"),
                                   ("/dev/zero", ValueError, "/dev/zero: is a device, not a file"),
                                   (tmp_path, ValueError, "is a folder, not a file"),
                                   (tmp_path / "none.csv", OSError, "none.csv: cannot open: No such file")]:
        with pytest.raises(error, match=message):
            kesh.read_survey(source)


def test_read_survey_leaves_out_a_row_cut_short_and_refuses_a_header_cut_short(tmp_path):
    text = run_kesh("survey", "--rules", "totalistic:0-5", "--columns", "density,lambda", "-o", "-")
    path = tmp_path / "t.csv"
    lines = text.count("\n")
    path.write_text(text[:-20])
    with pytest.warns(UserWarning, match=f"t.csv:{lines}: the last row is cut short"):
        table = kesh.read_survey(path)
    pd.testing.assert_frame_equal(table, kesh.read_survey(io.StringIO(text)).iloc[:5])
    path.write_text(text[:text.index("place,") + 10])
    with pytest.raises(ValueError, match="t.csv:3: the table is cut short before its first row"):
        kesh.read_survey(path)


def test_a_row_is_made_again_from_its_line_seed(tmp_path):
    text = run_kesh("survey", "--rules", "totalistic:40-45", "--columns", "density", "--seed", "9", "--density", "300",
                    "--generations", "80", "--window", "20", "-o", "-")
    row = pd.read_csv(io.StringIO(text), comment="#").iloc[4]
    again = pd.read_csv(io.StringIO(run_kesh("measure", "--rule", row.rule_name, "--line",
                                             f"random:300:{row.line_seed}", "--generations", "80", "--window", "20")))
    assert again.mean1[0] == pytest.approx(row.density_mean, rel=1e-9)
    assert again.deviation1[0] == pytest.approx(row.density_dev, rel=1e-9, abs=1e-12)


def test_measure_and_theory_read_with_pandas():
    summary = check_csv("measure", run_kesh("measure", "--rule", "E110", "--generations", "50", "--window", "10"))
    assert "last_density" in summary and "lambda" not in summary
    check_csv("measure", run_kesh("measure", "--rule", "E110", "--generations", "50", "--window", "10",
                                  "--per-generation"))
    check_json("measure", run_kesh("measure", "--rule", "E110", "--generations", "50", "--window", "10",
                                   "--format", "json", "--per-generation"))
    check_csv("theory", run_kesh("theory", "--rule", "T-992", "--format", "csv"))
    [theory] = check_json("theory", run_kesh("theory", "--rule", "T-992")).to_dict("records")
    assert theory["pair_converged"] in (True, False) and theory["lst1_settled"] == True  # noqa: E712 (numpy's bool)


def test_debruijn_and_basins_read_with_pandas():
    records = check_json("debruijn", run_kesh("debruijn", "--rule", "E110", "--period", "1", "--period", "2",
                                              "--shift", "1", "--length", "8", "--ancestors", "0110"))
    assert records.onto[0] == False and isinstance(records.orphan[0], str)  # noqa: E712 (numpy's bool)
    basins = check_json("basins", run_kesh("basins", "--rule", "E110", "--length", "8"))
    attractors = basins[basins["rank"].notna()]
    # The least state as a number, cell k in bit k, and as cells, cell 0 first.
    for state, cells in zip(attractors.state, attractors.cells):
        assert int(state) == int(cells[::-1], 2) and len(cells) == 8
