"""kesh.basins against the functional graph of every state of small rings, stepped here with
numpy, and against the module's other de Bruijn counts."""
import collections

import numpy as np
import pytest

import kesh


def table(entry_of):
    """A rule from its entry as a function of the neighbourhood number (x-4 in bit 8)."""
    return kesh.Rule(np.array([entry_of(k) for k in range(512)], dtype=np.uint8))


RULES = {
    "identity": table(lambda k: (k >> 4) & 1),
    "shift": table(lambda k: (k >> 3) & 1),  # cell x takes cell x+1's state
    "all zero": table(lambda k: 0),
    "E30": kesh.Rule.from_elementary(30),
    "E110": kesh.Rule.from_elementary(110),
    "random": kesh.Rule(np.random.default_rng(18).integers(0, 2, 512, dtype=np.uint8)),
}


def successors(rule, length):
    """The successor of every state of the ring (cell k in bit k), neighbourhood by neighbourhood."""
    states = np.arange(1 << length)
    cells = (states[:, None] >> np.arange(length)) & 1
    index = np.zeros_like(cells)
    for d in range(-4, 5):
        index = 2 * index + cells[:, (np.arange(length) + d) % length]
    return (rule.entries[index].astype(np.int64) << np.arange(length)).sum(axis=1)


def brute_force(next_of):
    """The attractors (least state, period, basin, transient, gardens), largest basin first,
    and the in-degree histogram."""
    n = len(next_of)
    in_degree = np.bincount(next_of, minlength=n)
    on_cycle = np.zeros(n, dtype=bool)
    on_cycle[reach(next_of, n)] = True
    cycle_of, period = {}, {}
    for x in np.nonzero(on_cycle)[0]:
        if x in cycle_of:
            continue
        members = [x]
        while (y := next_of[members[-1]]) != x:
            members.append(y)
        for y in members:
            cycle_of[y] = min(members)
        period[min(members)] = len(members)
    rows = {s: [s, p, 0, 0, 0] for s, p in period.items()}
    for x in range(n):
        y, steps = x, 0
        while not on_cycle[y]:
            y, steps = next_of[y], steps + 1
        row = rows[cycle_of[y]]
        row[2] += 1
        row[3] = max(row[3], steps)
        row[4] += in_degree[x] == 0
    attractors = sorted((tuple(int(v) for v in r) for r in rows.values()), key=lambda r: (-r[2], r[0]))
    histogram = collections.Counter(int(d) for d in in_degree)
    return attractors, dict(sorted(histogram.items()))


def reach(next_of, n):
    """Where every state is after n generations: on its cycle."""
    x = np.arange(n)
    for _ in range(n):
        x = next_of[x]
    return x


@pytest.mark.parametrize("name", RULES)
def test_basins_are_the_functional_graphs(name):
    rule = RULES[name]
    for length in range(1, 11):
        attractors, in_degrees = brute_force(successors(rule, length))
        b = kesh.basins(rule, length)
        got = b.attractors[["state", "period", "basin", "transient", "gardens"]].itertuples(index=False)
        assert [tuple(int(v) for v in r) for r in got] == attractors, length
        assert (b.length, b.attractor_count, b.cycle_states, b.gardens, b.longest_transient, b.in_degrees) == \
            (length, len(attractors), sum(a[1] for a in attractors), in_degrees.get(0, 0),
             max(a[3] for a in attractors), in_degrees), length


@pytest.mark.parametrize("name", ["E30", "E110", "random"])
def test_fixed_states_are_the_still_rings(name):
    rule = RULES[name]
    stills = kesh.ring_counts(rule, period=1, shift=0, length=16)
    for length in range(1, 17):
        b = kesh.basins(rule, length)
        assert b.attractors.period.eq(1).sum() == stills[length], length


def test_in_degrees_are_the_ancestor_counts():
    rule, length = RULES["E110"], 8
    b = kesh.basins(rule, length)
    counts = collections.Counter(kesh.ancestors(rule, b.line(s)) for s in range(1 << length))
    assert dict(sorted(counts.items())) == b.in_degrees


@pytest.mark.parametrize("length", [1, 9, 20])
def test_basins_of_rules_known_by_heart(length):
    n = 1 << length
    identity = kesh.basins(RULES["identity"], length)
    assert identity.attractor_count == n == len(identity.attractors)
    assert identity.attractors.period.eq(1).all() and identity.attractors.basin.eq(1).all()
    assert (identity.attractors.state == np.arange(n)).all()  # equal basins by least state
    assert (identity.cycle_states, identity.gardens, identity.longest_transient, identity.in_degrees) == (n, 0, 0, {1: n})

    shift = kesh.basins(RULES["shift"], length)
    assert (shift.cycle_states, shift.gardens, shift.longest_transient) == (n, 0, 0)
    assert (shift.attractors.basin == shift.attractors.period).all()

    zero = kesh.basins(RULES["all zero"], length)
    assert zero.attractors.values.tolist() == [[0, 1, n, 1, n - 1]]
    assert zero.in_degrees == {0: n - 1, n: 1}


def test_a_state_is_the_line_of_its_cells():
    b = kesh.basins(RULES["E110"], 10)
    cycle = b.attractors.iloc[0]
    line = b.line(cycle.state)
    assert line.dtype == np.uint8 and line.tolist() == [(int(cycle.state) >> k) & 1 for k in range(10)]
    np.testing.assert_array_equal(kesh.evolve(RULES["E110"], line, int(cycle.period))[-1], line)


def test_too_many_attractors_to_list_leave_the_totals():
    n = 1 << 23  # the identity: more attractors than the walk lists
    b = kesh.basins(RULES["identity"], 23)
    assert (b.attractors, b.longest_transient) == (None, None)
    assert (b.attractor_count, b.cycle_states, b.gardens, b.in_degrees) == (n, n, 0, {1: n})
