"""The step and the space-time diagram of rings of every length against a plain numpy step,
and evolve against repeated step."""
import threading

import numpy as np
import pytest

import kesh
from conftest import random_line, random_rule, reference_step


@pytest.mark.parametrize("length", [1, 2, 5, 8, 9, 63, 64, 65, 149, 200, 1000, 16384])
@pytest.mark.parametrize("co", range(7))
def test_step_of_any_ring_is_the_ring_rule(rng, length, co):
    rule = random_rule(rng)
    line = random_line(rng, length)
    np.testing.assert_array_equal(kesh.step(rule, line, co=co), reference_step(rule.entries, line, co))


@pytest.mark.parametrize("dn, co, length", [(1, 1, 149), (1, 1, 16384), (1, 0, 301), (1, 6, 16384),
                                            (2, 1, 16384), (3, 1, 16384), (4, 1, 16384), (7, 1, 16384),
                                            (5, 1, 100)])
def test_evolve_is_repeated_step(rng, dn, co, length):
    rule = random_rule(rng)
    line = random_line(rng, length)
    diagram = kesh.evolve(rule, line, 12, dn=dn, co=co)
    assert diagram.shape == (13, length) and diagram.dtype == np.uint8
    row = line
    for generation in diagram:
        np.testing.assert_array_equal(generation, row)
        row = kesh.step(rule, row, dn=dn, co=co)


# Born/live rules on rings of whole 512-cell blocks take the bit-sliced step; 520 cells do not.
@pytest.mark.parametrize("rule", ["B3/S23", "T-614", "B1357/S02468"])
@pytest.mark.parametrize("length", [512, 520, 16384])
def test_evolve_of_a_born_live_rule_is_repeated_step(rng, rule, length):
    line = random_line(rng, length)
    diagram = kesh.evolve(rule, line, 40)
    row = line
    for generation in diagram:
        np.testing.assert_array_equal(generation, row)
        row = kesh.step(rule, row)


@pytest.mark.parametrize("dn", [2, 3, 4, 7])
def test_lattices_keep_the_ring_under_their_identity(rng, dn):
    # The centre is bit 4 in the Moore lattice, bit 0 in the others.
    centre_bit = 4 if dn == 2 else 0
    identity = kesh.Rule((np.arange(512) >> centre_bit) & 1)
    line = random_line(rng, 16384)
    np.testing.assert_array_equal(kesh.step(identity, line, dn=dn), line)
    assert not np.array_equal(kesh.step(kesh.Rule.from_elementary(170), line, dn=dn), line)


def test_zero_generations_is_the_line(rng):
    line = random_line(rng, 77)
    np.testing.assert_array_equal(kesh.evolve(kesh.Rule.from_elementary(110), line, 0), line[None, :])


def test_many_threads_at_once_get_what_one_gets(rng):
    rules = [random_rule(rng) for _ in range(8)]
    lines = [random_line(rng, 4096) for _ in range(8)]
    alone = [kesh.evolve(r, l, 300) for r, l in zip(rules, lines)]
    together = [None] * 8

    def run(k):
        for _ in range(3):
            together[k] = kesh.evolve(rules[k], lines[k], 300)

    threads = [threading.Thread(target=run, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(alone, together):
        np.testing.assert_array_equal(a, b)
