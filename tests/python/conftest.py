"""Shared fixtures of the module's tests: random rules and lines, and a plain numpy step of
the ring to hold the module against."""
import numpy as np
import pytest

import kesh

# The scattered write-back schemes: multiplier, block, and the exchanges inside each group.
SCHEMES = {
    0: (7, 1, 0, []),
    2: (7, 2, 0, []),
    3: (7, 3, 0, []),
    4: (7, 4, 0, []),
    5: (11, 2, 8, [(0, 2), (1, 4), (3, 5)]),
    6: (11, 2, 16, [(0, 2), (1, 4), (3, 5), (8, 10), (9, 15), (11, 13), (12, 14)]),
}


def reference_step(entries, cells, co=1):
    """One generation of the ring of len(cells) cells, neighbour by neighbour."""
    n = len(cells)
    index = np.zeros(n, dtype=np.int64)
    for d in range(-4, 5):
        index = 2 * index + cells[(np.arange(n) + d) % n]
    new = entries[index]
    if co == 1:
        return new
    multiplier, block, group, exchanges = SCHEMES[co]
    out = cells.copy()
    for i in range(0, n, block):
        for j in range(min(block, n - i)):
            out[i + j] = new[(multiplier * i + j) % n]
    for g in range(0, n, group or n):
        for a, b in exchanges if group else []:
            a, b = (g + a) % n, (g + b) % n
            out[a], out[b] = out[b], out[a]
    return out


@pytest.fixture
def rng():
    return np.random.default_rng(20261223)


def random_rule(rng):
    return kesh.Rule(rng.integers(0, 2, kesh.RULE_SIZE, dtype=np.uint8))


def random_line(rng, length, density=0.5):
    return (rng.random(length) < density).astype(np.uint8)
