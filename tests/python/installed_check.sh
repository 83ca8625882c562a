#!/usr/bin/env bash
# The README's Python install followed in a fresh home with Debian's own PATH: then python3,
# the example notebook under jupyter nbconvert and a survey on two dask workers import kesh
# with no further step; with another python3 first on PATH, the install says so in one line.
#   tests/python/installed_check.sh [BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
home=$(mktemp -d)
cleanup() {
  kill $(jobs -p) 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home PATH=/usr/bin:/bin MPLBACKEND=Agg PYDEVD_DISABLE_FILE_VALIDATION=1
unset PYTHONPATH VIRTUAL_ENV
"$root/scripts/install-python" "$build" 2>"$home/said.txt"
if grep -q '^note:' "$home/said.txt"; then cat "$home/said.txt"; exit 1; fi
# A python3 of its own first on PATH (here Debian's without the user site, as a pyenv or conda
# Python would be): the install names it and the way to Debian's.
mkdir "$home/bin"
printf '#!/bin/sh\nexec /usr/bin/python3 -s "$@"\n' >"$home/bin/python3"
chmod +x "$home/bin/python3"
PATH=$home/bin:$PATH "$root/scripts/install-python" "$build" 2>"$home/said.txt" >/dev/null
[ "$(grep -c "^note: python3 on PATH ($home/bin/python3) is not Debian's /usr/bin/python3.*--system-site-packages" "$home/said.txt")" = 1 ] \
  || { cat "$home/said.txt"; exit 1; }
cd "$home"
python3 -c 'import kesh; print("python3 imports kesh", kesh.__version__)'
jupyter nbconvert --to notebook --execute --output-dir "$home" "$root/examples/kesh_tour.ipynb"
dask scheduler --port 0 --no-dashboard --scheduler-file scheduler.json >scheduler.log 2>&1 &
for worker in 1 2; do
  dask worker --scheduler-file scheduler.json --nthreads 1 --no-dashboard >worker$worker.log 2>&1 &
done
python3 - <<'PY'
from dask.distributed import Client
import kesh, kesh.distributed
client = Client(scheduler_file="scheduler.json", timeout=60)
client.wait_for_workers(2, timeout=60)
table = kesh.distributed.survey(client, "totalistic:0-63", ["density", "lambda"], chunk=16, generations=60, window=20)
assert table.equals(kesh.survey("totalistic:0-63", ["density", "lambda"], generations=60, window=20))
print("a survey on two dask workers")
client.close()
PY
