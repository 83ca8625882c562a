"""The behaviour columns, symmetry classes, rings and galleries from Python against the
subcommands, and the rule-space map."""
import os
import subprocess
from pathlib import Path

import pandas as pd
import pytest

import kesh
import kesh.distributed

KESH = os.environ.get("KESH") or str(Path(__file__).resolve().parents[2] / "build" / "kesh")
BEHAVIOUR = "class,inputentropy,damage,compress,period,canonical"


def run_kesh(*args):
    return subprocess.run([KESH, *args], check=True, capture_output=True, text=True).stdout


needs_kesh = pytest.mark.skipif(not Path(KESH).exists(), reason=f"no kesh program at {KESH}")


@needs_kesh
@pytest.mark.parametrize("rules, columns, settings, flags", [
    ("elementary:0-255", BEHAVIOUR, dict(generations=150, window=40), ["--unique"]),
    ("totalistic:40-70", "density,windowsums," + BEHAVIOUR, dict(generations=90, ring=1000, seed=3), []),
])
def test_behaviour_survey_is_the_subcommands(tmp_path, rules, columns, settings, flags):
    args = [a for key, value in settings.items() for a in (f"--{key}", str(value))]
    csv = tmp_path / "table.csv"
    run_kesh("survey", "--rules", rules, "--columns", columns, "-o", str(csv), *args, *flags)
    expected = kesh.read_survey(csv)
    assert expected.attrs["header"][0].startswith("# kesh survey --rules " + rules)
    expected.attrs = {}
    table = kesh.survey(rules, columns.split(","), threads=3, unique=bool(flags), **settings)
    pd.testing.assert_frame_equal(table, expected)
    assert table.attrs["settings"].get("unique", False) == bool(flags)
    assert table.attrs["settings"].get("ring", kesh.RING_SIZE) == settings.get("ring", kesh.RING_SIZE)
    if flags:
        assert len(table) == 88 and (table["canonical"] == table["number"]).all()


@needs_kesh
def test_the_gallery_is_the_subcommands(tmp_path):
    settings = dict(generations=120, window=30, width=64, height=40, site="https://example.org/kesh/index.html")
    run_kesh("gallery", "--rules", "elementary:100-115", "--unique", "--columns", "damage", "-o", str(tmp_path / "cli"),
             *[a for key, value in settings.items() for a in (f"--{key}", str(value))])
    table = kesh.gallery("elementary:100-115", tmp_path / "py", "damage", unique=True, **settings)
    made = sorted(p.name for p in (tmp_path / "cli").iterdir())
    assert made == sorted(p.name for p in (tmp_path / "py").iterdir())
    # The start and a later stretch of each, the later without its background where it has one.
    assert len([m for m in made if not m.endswith("-filtered.png")]) == 2 * len(table) + 1 and "index.html" in made
    for name in made:
        assert (tmp_path / "cli" / name).read_bytes() == (tmp_path / "py" / name).read_bytes(), name
    assert "\"site\":\"https://example.org/kesh/index.html\"" in (tmp_path / "py" / "index.html").read_text()
    assert list(table.columns[:6]) == ["place", "number", "rule", "rule_name", "line_seed", "class"]


def test_the_gallery_keeps_a_page_of_ones_own_unless_forced(tmp_path):
    (tmp_path / "index.html").write_text("<html>my own page</html>")
    with pytest.raises(ValueError, match="holds an index.html that no gallery wrote; --force writes over it"):
        kesh.gallery("elementary:0-1", tmp_path, width=8, height=8)
    assert (tmp_path / "index.html").read_text() == "<html>my own page</html>"
    kesh.gallery("elementary:0-1", tmp_path, width=8, height=8, force=True)
    made = sorted(p.name for p in tmp_path.iterdir())
    kesh.gallery("elementary:0-1", tmp_path, width=8, height=8)
    assert sorted(p.name for p in tmp_path.iterdir()) == made and "index.html" in made


def test_the_class_agrees_with_the_published_classes_of_nine_in_ten_elementary_rules():
    table = kesh.survey("elementary:0-255", ["class"], unique=True)
    assert sorted(table["number"]) == sorted(kesh.ELEMENTARY_CLASSES)
    agree = (table["class"] == table["number"].map(kesh.ELEMENTARY_CLASSES)).sum()
    assert agree >= 0.9 * 88


def test_the_rule_space_map_colours_each_class():
    table = kesh.survey("elementary:0-255", ["class", "inputentropy"], unique=True, generations=200)
    ax = kesh.plot.rule_space_map(table)
    assert sorted(t.get_text() for t in ax.get_legend().get_texts()) == \
        [kesh.plot.CLASS_NAMES[c] for c in sorted(table["class"].unique())]
    assert sum(len(c.get_offsets()) for c in ax.collections) == 88
    with pytest.raises(ValueError, match="inputentropy"):
        kesh.plot.rule_space_map(table[["class"]])


@pytest.mark.parametrize("call, error", [
    (lambda: kesh.survey("random:5", ["class"], unique=True), ValueError),
    (lambda: kesh.survey("elementary:0-3", ["density"], ring=8), ValueError),
    (lambda: kesh.survey("elementary:0-3", ["class"], dn=2), ValueError),
])
def test_bad_classes_and_rings_are_refused(call, error):
    with pytest.raises(error):
        call()


def test_unique_rings_on_the_cluster():
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  silence_logs=50) as cluster, distributed.Client(cluster) as client:
        settings = dict(generations=60, window=20, ring=700, unique=True)
        local = kesh.survey("totalistic:0-63", ["class", "canonical"], **settings)
        table = kesh.distributed.survey(client, "totalistic:0-63", ["class", "canonical"], chunk=7, threads=1,
                                        **settings)
        pd.testing.assert_frame_equal(table, local)


@needs_kesh
@pytest.mark.parametrize("ring", [9, 1000, 20000])
def test_a_measurement_on_a_ring_of_its_own_is_the_subcommands(ring):
    import json

    [record] = [json.loads(line) for line in run_kesh("measure", "--rule", "E54", "--ring", str(ring), "--generations",
                                                      "120", "--window", "30", "--format", "json").splitlines()]
    m = kesh.measure("E54", ring=ring, generations=120, window=30)
    assert (m.mean1, m.deviation1, m.p11, m.entropy) == \
        (record["mean1"], record["deviation1"], record["p11"], record["entropy"])
    assert list(m.ws) == [record[f"ws{k}"] for k in range(10)]
    assert len(m.line) == ring and m.settings["ring"] == ring
