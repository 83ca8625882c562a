#!/usr/bin/env python3
"""The generation steps in the browser against the native steps, the same source on both sides.

usage: bench/web/compare_step.py [BUILD]   (the build folder, build by default)

Runs BUILD/bench/kesh_bench_web_step_rate, then BUILD/web/bench/step-rate.html in Debian's
headless chromium, and prints each step's rates and the browser's share of the native speed.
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


STEPS = ("step", "packed step", "sliced step")


def rates(text):
    """The nanoseconds a generation of each step, by name, from the benchmark's lines."""
    found = {}
    for line in text.splitlines():
        match = re.fullmatch(r"(.+?) ([0-9.]+) ns per generation.*", line.strip())
        if match:
            found[match.group(1)] = float(match.group(2))
    missing = [name for name in STEPS if name not in found]
    if missing:
        raise SystemExit(f"compare_step: no rate of {', '.join(missing)} in {text!r}")
    return found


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
        while not page.evaluate(f"window.benchLines && window.benchLines.length >= {len(STEPS)}"):
            if time.monotonic() > deadline:
                raise SystemExit("compare_step: the page printed no rate")
            time.sleep(0.2)
        return "\n".join(page.evaluate("window.benchLines"))
    finally:
        chromium.close()
        server.shutdown()


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build")
    native_text = subprocess.run([str(build / "bench" / "kesh_bench_web_step_rate")], check=True,
                                 capture_output=True, text=True).stdout
    web_text = browser_rate(build / "web" / "bench")
    native, web = rates(native_text), rates(web_text)
    for name in STEPS:
        print(f"{name:12} native {native[name]:9.1f} ns, browser {web[name]:9.1f} ns: "
              f"the browser at {native[name] / web[name]:.2f} of the native speed")
    # The page's survey steps the packed way; its yardstick is the native survey's step.
    print(f"the browser's packed step at {native['step'] / web['packed step']:.2f} of the native byte step's speed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
