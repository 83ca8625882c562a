"""Surveys over a Dask cluster: the rule set cut into chunks of places, each chunk a task
that runs the local survey on a worker, the rows gathered in place order into one
DataFrame. Every rule's random line comes from the survey's seed and the rule's place, so
the table equals kesh.survey's for the same rules and settings, however it is cut.

    >>> from dask.distributed import Client
    >>> client = Client("tcp://scheduler:8786")
    >>> table = kesh.distributed.survey(client, "totalistic:0-1023", ["density", "lambda"])
"""
from __future__ import annotations

from typing import Optional

from . import _research


def _worker_threads():
    """The threads of the worker running this task, as Dask counts them (its --nthreads), or
    None outside a worker (the local default then holds: every core the process may use)."""
    try:
        from distributed import get_worker
        return get_worker().nthreads
    except (ImportError, ValueError, AttributeError):
        return None


def _rows(rules, columns, first, last, threads, settings):
    if threads is None:
        threads = _worker_threads()
    return _research.survey_rows(rules, columns, first, last, threads, **settings)[1]


def survey(client, rules: _research.RuleSet, columns, chunk: int = 64, threads: Optional[int] = None, *,
           generations=_research.DEFAULTS["generations"], window=_research.DEFAULTS["window"],
           density=_research.DEFAULTS["density"], seed=_research.DEFAULTS["seed"], dn=_research.DEFAULTS["dn"],
           co=_research.DEFAULTS["co"], basin_length=_research.DEFAULTS["basin_length"],
           ring=_research.DEFAULTS["ring"], unique=_research.DEFAULTS["unique"]):
    """kesh.survey on the workers of a dask.distributed.Client, `chunk` rules a task (each
    task uses `threads` threads of its worker, by default as many as the worker has, its
    --nthreads). A set given by
    'file:PATH' must name a file every worker can read. The settings, basin_length, ring and
    unique among them, are kesh.survey's."""
    if isinstance(chunk, bool) or not isinstance(chunk, int) or chunk < 1:
        raise ValueError(f"chunk is a whole number of rules, at least 1, not {chunk!r}")
    settings = dict(generations=generations, window=window, density=density, seed=seed, dn=dn, co=co,
                    basin_length=basin_length, ring=ring, unique=unique)
    # The set is read here first: a bad set, column or setting fails before any task is sent.
    fields, _, made_with, size = _research.survey_rows(rules, columns, 0, 0, 1, **settings)
    if not isinstance(rules, str):
        rules = [r if isinstance(r, str) else r.hex for r in rules]
    columns = columns if isinstance(columns, str) else list(columns)
    rules_on_cluster = client.scatter(rules, broadcast=True) if not isinstance(rules, str) else rules
    futures = [client.submit(_rows, rules_on_cluster, columns, first, min(first + chunk, size), threads, settings,
                             pure=False)
               for first in range(0, size, chunk)]
    pieces = client.gather(futures)
    return _research._table(fields, b"".join(pieces), made_with)
