#!/usr/bin/env python3
"""The generation step in the browser against the native step, the same source on both sides.

usage: bench/web/compare_step.py [BUILD]   (the build folder, build by default)

Runs BUILD/bench/kesh_bench_web_step_rate, then BUILD/web/bench/step-rate.html in Debian's
headless chromium, and prints both rates and the browser's share of the native speed.
"""
import functools
import http.server
import pathlib
import re
import subprocess
import sys
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402


def rate(line):
    found = re.search(r"step ([0-9.]+) ns", line)
    if not found:
        raise SystemExit(f"compare_step: no rate in {line!r}")
    return float(found.group(1))


def browser_rate(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    chromium = browser.Browser(browser.find_chromium(), tempfile.mkdtemp())
    try:
        page = chromium.open(f"http://127.0.0.1:{server.server_address[1]}/step-rate.html")
        deadline = time.monotonic() + 120
        while not page.evaluate("window.benchLines && window.benchLines.length > 0"):
            if time.monotonic() > deadline:
                raise SystemExit("compare_step: the page printed no rate")
            time.sleep(0.2)
        return page.evaluate("window.benchLines[0]")
    finally:
        chromium.close()
        server.shutdown()


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build")
    native_line = subprocess.run([str(build / "bench" / "kesh_bench_web_step_rate")], check=True,
                                 capture_output=True, text=True).stdout.strip()
    web_line = browser_rate(build / "web" / "bench")
    native, web = rate(native_line), rate(web_line)
    print(f"native:  {native_line}")
    print(f"browser: {web_line}")
    print(f"the browser's step runs at {native / web:.2f} of the native speed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
