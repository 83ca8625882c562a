"""KESH's kernels from Python: rules of the nine-cell neighbourhood, the generation step,
space-time diagrams as numpy arrays and many rules scored at once.

>>> import kesh
>>> rule = kesh.Rule.from_elementary(110)
>>> line = (np.random.default_rng(1).random(320) < 0.5).astype(np.uint8)
>>> diagram = kesh.evolve(rule, line, 200)        # shape (201, 320)

kesh.distributed runs a survey over a Dask cluster.
"""
from ._kesh import RING_SIZE, RULE_SIZE, Rule, evolve, score_many, step

__all__ = ["RING_SIZE", "RULE_SIZE", "Rule", "evolve", "score_many", "step"]
