#!/usr/bin/python3
"""The genetic search for rules that classify density (Mitchell, Hraber and Crutchfield,
1993; Mitchell, Crutchfield and Das, 1996), with KESH's kernels.

Rules of three neighbours a side (128 entries) are embedded in KESH's nine-cell
neighbourhood. Each generation of the search scores a population of 100 rules on 100 new
random rings of 149 cells (densities uniform in 0 ... 1) over 320 steps: a rule is right on
a ring when the ring ends all 1s if most of its cells were 1, all 0s otherwise. The 20 best
go on unchanged; 80 children of pairs of them (one-point crossover, two mutations each) fill
the population. kesh.score_many scores a whole population in one call on every core.

    PYTHONPATH=build/python /usr/bin/python3 examples/density_classification.py [--seed N] [-o fitness.png]
"""
import argparse
import time

import numpy as np

import kesh

POPULATION = 100
ELITE = 20
RINGS = 100
CELLS = 149
STEPS = 320
GENERATIONS = 50
MUTATIONS = 2
TABLE = 128  # entries of a radius-3 rule


def random_rings(rng, count=RINGS, cells=CELLS):
    """Rings whose densities are spread evenly over 0 ... 1, as the search draws them."""
    densities = rng.random(count)
    return (rng.random((count, cells)) < densities[:, None]).astype(np.uint8)


def next_population(rng, tables, fitness):
    order = np.argsort(-fitness, kind="stable")
    elite = tables[order[:ELITE]]
    parents = rng.integers(0, ELITE, size=(POPULATION - ELITE, 2))
    cuts = rng.integers(1, TABLE, size=POPULATION - ELITE)
    children = np.where(np.arange(TABLE) < cuts[:, None], elite[parents[:, 0]], elite[parents[:, 1]])
    for child in children:
        flips = rng.choice(TABLE, MUTATIONS, replace=False)
        child[flips] ^= 1
    return np.concatenate([elite, children])


def search(seed=1, generations=GENERATIONS):
    """Best and mean fitness of each generation, and the best rule's table at the end."""
    rng = np.random.default_rng(seed)
    # The first population spreads its rules' lambda evenly, as the original search did.
    tables = (rng.random((POPULATION, TABLE)) < rng.random((POPULATION, 1))).astype(np.uint8)
    best, mean = [], []
    for _ in range(generations):
        rules = [kesh.Rule.from_embedded(t) for t in tables]
        fitness = kesh.score_many(rules, random_rings(rng), STEPS)
        best.append(fitness.max())
        mean.append(fitness.mean())
        champion = tables[np.argmax(fitness)].copy()
        tables = next_population(rng, tables, fitness)
    return np.array(best), np.array(mean), champion


def plot(best, mean, path):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(6, 4))
    generations = np.arange(len(best))
    ax.plot(generations, best, label="best rule")
    ax.plot(generations, mean, label="population mean")
    ax.set_xlabel("generation of the search")
    ax.set_ylabel(f"fraction of {RINGS} rings classified")
    ax.set_ylim(0, 1)
    ax.set_title(f"Density classification, radius 3, {CELLS} cells, {STEPS} steps")
    ax.legend(loc="lower right")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--generations", type=int, default=GENERATIONS)
    parser.add_argument("-o", "--output", default="density_classification.png")
    args = parser.parse_args()
    start = time.perf_counter()
    best, mean, champion = search(args.seed, args.generations)
    seconds = time.perf_counter() - start
    plot(best, mean, args.output)
    # The best rule on a fresh sample, larger than the one it was chosen on.
    check = kesh.score_many([kesh.Rule.from_embedded(champion)], random_rings(np.random.default_rng(args.seed + 1), 1000),
                            STEPS)[0]
    print(f"{args.generations} generations of {POPULATION} rules x {RINGS} rings x {STEPS} steps in {seconds:.1f} s")
    print(f"best fitness {best[-1]:.2f} (mean {mean[-1]:.2f}); the last best rule classifies {check:.3f} of 1000 new rings")
    print("its 128 entries (index = the seven middle cells, leftmost highest):", "".join(map(str, champion)))
    print(f"fitness curve: {args.output}")


if __name__ == "__main__":
    main()
