"""Density classification scores: the fraction of rings that settle on their majority."""
import numpy as np

import kesh
from conftest import random_line


def settles_on_majority(rule, line, steps):
    final = kesh.evolve(rule, line, steps)[-1]
    majority = 1 if 2 * line.sum() > len(line) else 0
    return 2 * line.sum() != len(line) and bool(np.all(final == majority))


def test_scores_count_the_rings_that_settle(rng):
    # Radius-3 rules near the majority vote, so that some rings settle and some do not.
    majority = np.array([bin(k).count("1") >= 4 for k in range(128)], dtype=np.uint8)
    rules = [kesh.Rule.from_embedded(np.where(rng.random(128) < 0.1, 1 - majority, majority))
             for _ in range(12)] + [kesh.Rule.from_elementary(232), kesh.Rule.from_elementary(0)]
    lines = np.array([random_line(rng, 49, density) for density in rng.random(30)])
    scores = kesh.score_many(rules, lines, 60)
    expected = [np.mean([settles_on_majority(r, l, 60) for l in lines]) for r in rules]
    np.testing.assert_array_equal(scores, expected)
    assert len(set(scores)) > 2
    np.testing.assert_array_equal(kesh.score_many(rules, lines, 60, threads=1), scores)


def test_a_tie_is_never_right():
    lines = np.array([[1, 0] * 10, [1] * 20])
    identity = kesh.Rule.from_elementary(204)
    np.testing.assert_array_equal(kesh.score_many([identity], lines, 5), [0.5])
