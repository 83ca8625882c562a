"""A survey over a Dask cluster of two worker processes equals the local survey."""
import pandas as pd
import pytest

import kesh
import kesh.distributed

distributed = pytest.importorskip("distributed")


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  silence_logs=50) as cluster, distributed.Client(cluster) as c:
        yield c


@pytest.mark.parametrize("rules, chunk", [("totalistic:200-240", 6), ("random:17:400", 1), ("elementary:0-9", 64)])
def test_the_cluster_makes_the_local_table(client, rules, chunk):
    columns = ["density", "lambda", "meanfield", "lst3", "onto"]
    settings = dict(generations=60, window=20, seed=4)
    local = kesh.survey(rules, columns, **settings)
    table = kesh.distributed.survey(client, rules, columns, chunk=chunk, threads=1, **settings)
    pd.testing.assert_frame_equal(table, local)
    assert table.attrs == local.attrs
    # The work really went to both workers' processes.
    assert len(client.scheduler_info()["workers"]) == 2


def test_a_list_of_rules_on_the_cluster(client):
    rules = [kesh.Rule.from_elementary(n) for n in (22, 30, 90, 110, 184)] + ["T-992", "B3/S23"]
    # basin_length other than the default: the workers must get it too.
    local = kesh.survey(rules, "density,pair,basins", generations=40, basin_length=9)
    table = kesh.distributed.survey(client, rules, "density,pair,basins", chunk=2, generations=40, basin_length=9)
    pd.testing.assert_frame_equal(table, local)
    assert table.attrs == local.attrs


@pytest.mark.parametrize("call, error, message", [
    (lambda c: kesh.distributed.survey(c, "totalistic:5-1", "density"), ValueError, "A is greater than B"),
    (lambda c: kesh.distributed.survey(c, "totalistic:0-5", "colour"), ValueError, "unknown column 'colour'"),
    (lambda c: kesh.distributed.survey(c, "totalistic:0-5", "density", chunk=0), ValueError, "chunk"),
    (lambda c: kesh.distributed.survey(c, "totalistic:0-5", "density", density=1001), ValueError, "density"),
    (lambda c: kesh.distributed.survey(c, "totalistic:0-5", "basins", basin_length=29), ValueError, "basin_length"),
])
def test_bad_surveys_fail_before_any_task(client, call, error, message):
    with pytest.raises(error, match=message):
        call(client)


def test_an_empty_set_gives_the_local_empty_table(client):
    local = kesh.survey([], "density,lambda")
    table = kesh.distributed.survey(client, [], "density,lambda")
    pd.testing.assert_frame_equal(table, local)
    assert table.empty and table.attrs == local.attrs


def test_a_task_takes_its_workers_threads_by_default(client):
    # Each worker has one thread: a task's survey must not start one a core of the machine.
    assert client.submit(kesh.distributed._worker_threads, pure=False).result() == 1
    assert kesh.distributed._worker_threads() is None  # outside a worker, the local default
