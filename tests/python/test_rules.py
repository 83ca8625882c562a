"""A rule in each of its forms: built from the form, read back in it, and the entries the form
means."""
import pickle

import numpy as np
import pytest

import kesh
from conftest import random_rule

INDICES = np.arange(kesh.RULE_SIZE)
CENTRE = (INDICES >> 4) & 1
ONES = np.array([bin(k).count("1") for k in INDICES])
OUTER = ONES - CENTRE


@pytest.mark.parametrize(
    "rule, expected",
    [
        (kesh.Rule.from_elementary(110), (110 >> ((INDICES >> 3) & 7)) & 1),
        (kesh.Rule.from_elementary(0), np.zeros(512)),
        (kesh.Rule.from_totalistic(992), (992 >> ONES) & 1),
        (kesh.Rule.from_born_live(8, 12), np.where(CENTRE == 1, (12 >> OUTER) & 1, (8 >> OUTER) & 1)),
        (kesh.Rule.from_embedded([0, 1]), CENTRE),
        (kesh.Rule.from_embedded(np.arange(128) % 3 == 0), ((INDICES >> 1) & 127) % 3 == 0),
    ],
    ids=["elementary 110", "elementary 0", "totalistic 992", "born/live 8/12", "radius 0", "radius 3"],
)
def test_a_form_means_its_entries(rule, expected):
    assert rule.entries.dtype == np.uint8
    np.testing.assert_array_equal(rule.entries, np.asarray(expected, dtype=np.uint8))


FORMS = ("elementary", "totalistic", "born_live", "stored")


@pytest.mark.parametrize(
    "rule, forms",
    [
        (kesh.Rule.from_elementary(110), {"elementary": 110}),
        # A totalistic rule is also outer totalistic: live bit k is total bit k + 1.
        (kesh.Rule.from_totalistic(992), {"totalistic": 992, "born_live": (480, 496)}),
        (kesh.Rule.from_born_live(8, 12), {"born_live": (8, 12)}),
        (kesh.Rule.from_elementary(204), {"elementary": 204, "totalistic": None, "born_live": (0, 511)}),
        (kesh.Rule.from_elementary(0), {"elementary": 0, "totalistic": 0, "born_live": (0, 0)}),
    ],
)
def test_a_form_reads_back_where_the_rule_has_it(rule, forms):
    for form in FORMS:
        assert getattr(rule, form) == forms.get(form), form


def test_stored_rules_are_outer_totalistic_and_distinct():
    rules = [kesh.Rule.from_stored(k) for k in range(1, 5)]
    assert len(set(rules)) == 4
    for k, rule in enumerate(rules, 1):
        assert rule.stored == k
        assert kesh.Rule.from_born_live(*rule.born_live) == rule


def test_every_written_form_round_trips(rng):
    rule = random_rule(rng)
    assert kesh.Rule.parse(rule.hex) == kesh.Rule.parse(rule.hex.upper()) == kesh.Rule.parse(rule.digits) == rule
    assert pickle.loads(pickle.dumps(rule)) == rule
    assert eval(repr(rule), {"kesh": kesh}) == rule
    assert rule.digits == "".join(map(str, rule.entries))
    # The hex digits are the rule number, entry i as bit i.
    assert int(rule.hex, 16) == int(rule.digits[::-1], 2)


@pytest.mark.parametrize("text, rule", [
    ("E110", kesh.Rule.from_elementary(110)),
    ("T-992", kesh.Rule.from_totalistic(992)),
    ("#3", kesh.Rule.from_stored(3)),
    ("S-8,12", kesh.Rule.from_born_live(8, 12)),
    ("B3/S23", kesh.Rule.from_born_live(8, 12)),
])
def test_the_short_texts_of_the_command_line(text, rule):
    assert kesh.Rule.parse(text) == rule
    assert kesh.Rule.parse(rule.hex) == rule


def test_rules_are_values(rng):
    a = random_rule(rng)
    b = kesh.Rule(a.entries)
    assert a == b and hash(a) == hash(b) and a is not b
    assert a != kesh.Rule.from_elementary(0) and a != "not a rule"
    entries = a.entries
    entries[:] = 0
    assert a == b  # entries is a copy


def test_a_rule_file(tmp_path, rng):
    rule = random_rule(rng)
    path = tmp_path / "rule.txt"
    path.write_text("kesh rule 1\n# a comment\nrule " + rule.hex + "\n")
    assert kesh.Rule.from_file(str(path)) == rule
    path.write_text("kesh rule 1\nrule E300\n")
    with pytest.raises(ValueError, match=str(path) + ":2: bad elementary rule"):
        kesh.Rule.from_file(str(path))
    path.write_text("B3/S23\n")  # one rule text alone
    assert kesh.Rule.from_file(str(path)) == kesh.Rule.parse("B3/S23")
