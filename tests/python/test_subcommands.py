"""The module's numbers against the kesh subcommands' for the same rules, lines and seeds:
both run the same kernels, so every digit agrees."""
import io
import json
import os
import subprocess
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import kesh

KESH = os.environ.get("KESH") or str(Path(__file__).resolve().parents[2] / "build" / "kesh")
RANDOM_RULE = kesh.Rule(np.random.default_rng(5).integers(0, 2, 512, dtype=np.uint8))
RULES = {"stored 2": kesh.Rule.from_stored(2), "random": RANDOM_RULE, "E22": kesh.Rule.from_elementary(22),
         "E90": kesh.Rule.from_elementary(90), "E110": kesh.Rule.from_elementary(110)}


def run_kesh(*args):
    return subprocess.run([KESH, *args], check=True, capture_output=True, text=True).stdout


def json_of(*args):
    return [json.loads(line) for line in run_kesh(*args).splitlines()]


@pytest.fixture(scope="module", autouse=True)
def program():
    if not Path(KESH).exists():
        pytest.skip(f"no kesh program at {KESH}")


@pytest.mark.parametrize("name", RULES)
def test_theory(name):
    rule = RULES[name]
    [record] = json_of("theory", "--rule", rule.hex, "--format", "json")
    t = kesh.theory(rule)
    assert (t.lambda_, t.rule_entropy) == (record["lambda"], record["rule_entropy"])
    assert list(t.mf_c) == [record[f"mf_c{k}"] for k in range(10)]
    assert list(t.ts_c) == [record[f"ts_c{k}"] for k in range(18)]
    fixed = [(p["x"], p["slope"], kind) for kind in ("stable", "unstable", "neutral") for p in record["mf_" + kind]]
    assert sorted((p.x, p.slope, p.kind) for p in t.mf_fixed_points) == sorted(fixed)
    assert t.mf_identity == bool(record["mf_identity"])
    for block in t.lst:
        stem = f"lst{block.n}_"
        assert (block.p0, block.p1, block.iterates, block.step, block.settled) == \
            (record[stem + "p0"], record[stem + "p1"], record[stem + "iterates"], record[stem + "step"],
             record[stem + "settled"])
        if block.n >= 2:
            assert block.pairs.ravel().tolist() == [record[stem + p] for p in ("p00", "p01", "p10", "p11")]
    assert (t.pair.density, t.pair.p11, t.pair.iterates, t.pair.step, t.pair.converged, t.pair.cycle) == \
        (record["pair_density"], record["pair_p11"], record["pair_iterates"], record["pair_step"],
         record["pair_converged"], record["pair_cycle"])


# The named rules of the exact theory: p(x) = x (E204), slope 1 at 0 (E2, E10, E106), slope -1
# (E51 neutral, E126), irrational points (E22, E110), pair points that creep (E203) or cycle (E5).
THEORY_RULES = ["E204", "E2", "E10", "E51", "E106", "E126", "E22", "E110", "E233", "E203", "E5", "T-680"]


def test_theory_survey_and_module_agree_digit_for_digit(tmp_path):
    csv = tmp_path / "theory.csv"
    (tmp_path / "rules.txt").write_text("\n".join(THEORY_RULES) + "\n")
    run_kesh("survey", "--rules", f"file:{tmp_path / 'rules.txt'}", "--columns", "meanfield,lst1,lst2,lst5,pair",
             "-o", str(csv))
    rows = pd.read_csv(csv, comment="#", dtype=str, keep_default_na=False).to_dict("records")
    for name, row in zip(THEORY_RULES, rows):
        header, values = run_kesh("theory", "--rule", name, "--format", "csv").splitlines()
        record = dict(zip(header.split(","), values.split(",")))
        t = kesh.theory(kesh.Rule.parse(name))
        for kind in ("stable", "unstable", "neutral"):
            assert row["mf_" + kind] == record["mf_" + kind], name
            assert [float(x) for x in row["mf_" + kind].split(";") if x] == list(getattr(t, "mf_" + kind)), name
        assert row["mf_identity"] == record["mf_identity"] == str(int(t.mf_identity)), name
        for n in (1, 2, 5):
            block = t.lst[n - 1]
            assert row[f"lst{n}_density"] == record[f"lst{n}_p1"], name
            assert float(row[f"lst{n}_density"]) == block.p1 and float(row[f"lst{n}_step"]) == block.step, name
            assert int(row[f"lst{n}_iterates"]) == (block.iterates if block.settled else -block.iterates), name
        assert row["pair_step"] == record["pair_step"] and float(row["pair_step"]) == t.pair.step, name
        assert int(row["pair_cycle"]) == t.pair.cycle, name
        if t.pair.converged:
            assert (row["pair_density"], row["pair_p11"]) == (record["pair_density"], record["pair_p11"]), name
            assert (float(row["pair_density"]), float(row["pair_p11"])) == (t.pair.density, t.pair.p11), name
        else:
            assert row["pair_density"] == row["pair_p11"] == "", name


def test_an_unbalanced_rule_is_not_onto_at_once(tmp_path):
    # T-680 has 306 ones of 512; its shortest orphan lies beyond the search's bound.
    [facts] = json_of("debruijn", "--rule", "T-680")
    assert (facts["onto"], facts["balanced"], facts["onto_outcome"]) == (False, False, "bound reached")
    assert "orphan_length" not in facts
    d = kesh.debruijn(kesh.Rule.parse("T-680"))
    assert (d.onto, d.balanced, d.orphan) == (False, False, None)
    csv = tmp_path / "onto.csv"
    run_kesh("survey", "--rules", "totalistic:680-680", "--columns", "onto", "-o", str(csv))
    [row] = pd.read_csv(csv, comment="#", dtype=str, keep_default_na=False).to_dict("records")
    assert (row["onto"], row["orphan_length"], row["onto_outcome"]) == ("0", "", "bound reached")


@pytest.mark.parametrize("name", RULES)
@pytest.mark.parametrize("settings", [{}, {"density": 300, "seed": 7, "generations": 60, "window": 25},
                                      {"density": 0.3, "seed": 7, "generations": 60, "window": 25},
                                      {"co": 0, "generations": 40}, {"dn": 2, "generations": 30, "window": 30}])
def test_measure(name, settings):
    rule = RULES[name]
    args = [a for key, value in settings.items() for a in (f"--{key}", str(value))]
    [summary] = json_of("measure", "--rule", rule.hex, "--format", "json", *args)
    per_generation = json_of("measure", "--rule", rule.hex, "--format", "json", "--per-generation", *args)
    m = kesh.measure(rule, **settings)
    for field in ("generations", "measured", "mean0", "deviation0", "mean1", "deviation1", "entropy", "pair_entropy",
                  "f0", "f1", "p00", "p01", "p10", "p11"):
        assert getattr(m, field) == summary[field], field
    assert m.last_density == summary["last_density"]
    assert list(m.ws) == [summary[f"ws{k}"] for k in range(10)]
    assert list(m.generation) == [r["generation"] for r in per_generation]
    assert list(m.density) == [r["density"] for r in per_generation]
    assert m.pairs.reshape(-1, 4).tolist() == [[r[p] for p in ("p00", "p01", "p10", "p11")] for r in per_generation]
    assert m.window_sums.tolist() == [[r[f"ws{k}"] for k in range(10)] for r in per_generation]
    assert m.return_map[:, 1].tolist() == [r["next_density"] for r in per_generation[:-1]]


def test_lines_as_the_command_line_gives_them(tmp_path):
    rule = RULES["E110"]
    for args, line in ((["--density", "300", "--seed", "7"], kesh.random_line(300, 7)),
                       (["--density", "0.3", "--seed", "7"], kesh.random_line(0.3, 7)),
                       (["--line", "random:0.25:3"], kesh.random_line(250, 3)),
                       (["--line", "0110100"], "0110100"), (["--line", "random:250:3"], kesh.random_line(250, 3))):
        [record] = json_of("measure", "--rule", "E110", "--format", "json", "--generations", "30", *args)
        assert kesh.measure(rule, line, generations=30).mean1 == record["mean1"], args


@pytest.mark.parametrize("name", RULES)
def test_debruijn(name):
    rule = RULES[name]
    ring = "0110100111010"
    # Every period with every shift: (1, 0), (1, 1), (2, 0), (2, 1).
    facts, *counts, ancestors = json_of("debruijn", "--rule", rule.hex, "--period", "1", "--period", "2",
                                        "--shift", "0", "--shift", "1", "--length", "12", "--ancestors", ring)
    d = kesh.debruijn(rule)
    assert d.onto is facts["onto"] and d.injective is facts["injective"]
    if not d.onto:
        assert len(d.orphan) == facts["orphan_length"]
        assert "".join(map(str, d.orphan)) == facts["orphan"]
    assert [(c["period"], c["shift"]) for c in counts] == [(1, 0), (1, 1), (2, 0), (2, 1)]
    for c in counts:
        assert kesh.ring_counts(rule, c["period"], c["shift"], 12)[1:].tolist() == c["rings"]
    assert kesh.ancestors(rule, np.array(list(ring), dtype=np.uint8)) == int(ancestors["ancestors"])


MEASURED = "density,pairs,entropy,windowsums,lambda,meanfield,lst1,lst3,lst5,twostep,pair,onto,injective"
SETTINGS = dict(generations=80, window=20, density=400, seed=9)


@pytest.mark.parametrize("rules, columns, settings", [
    *((rules, MEASURED, SETTINGS)
      for rules in ("totalistic:100-131", "random:12:300", "elementary:100-111", "bornlive:1000-1007")),
    # A ring other than the default, so a length lost on the way would show.
    ("totalistic:0-31", "basins,lambda", dict(generations=20, window=5, basin_length=10)),
])
def test_survey_table_is_the_subcommands(tmp_path, rules, columns, settings):
    args = [a for key, value in settings.items() for a in (f"--{key.replace('_', '-')}", str(value))]
    csv = tmp_path / "table.csv"
    run_kesh("survey", "--rules", rules, "--columns", columns, "--threads", "3", "-o", str(csv), *args)
    expected = kesh.read_survey(csv)
    expected.attrs = {}
    table = kesh.survey(rules, columns.split(","), threads=2, **settings)
    pd.testing.assert_frame_equal(table, expected)
    assert table.attrs["settings"] == {"density": 500, "seed": 1, **settings, "dn": 1, "co": 1}


def test_a_survey_of_rules_is_the_file_sets(tmp_path):
    rules = list(RULES.values())
    path = tmp_path / "rules.txt"
    path.write_text("".join(r.hex + "\n" for r in rules))
    table = kesh.survey(rules, "density,lambda,lst2", generations=50)
    pd.testing.assert_frame_equal(table, kesh.survey(f"file:{path}", "density,lambda,lst2", generations=50))
    assert table["rule"].tolist() == [r.hex for r in rules]
