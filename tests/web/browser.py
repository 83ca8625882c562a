"""Debian's chromium, headless, driven over the DevTools protocol: pages of the KESH site,
their console and exceptions (the worker's too), typed keys and downloads."""
import base64
import io
import itertools
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import time

import numpy as np
import websocket
from PIL import Image

# Flags for a machine without a network: without the background-networking ones chromium
# keeps trying to reach its own services.
FLAGS = ["--headless", "--disable-gpu", "--disable-dev-shm-usage", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-extensions",
         "--mute-audio", "--remote-debugging-port=0", "--window-size=1300,900"]

# KeyboardEvent.key and the Windows key code of the keys that type no character.
NAMED_KEYS = {"F1": 112, "F9": 120, "F12": 123, "Escape": 27, "Enter": 13, "Backspace": 8, "Tab": 9,
              "ArrowUp": 38, "ArrowDown": 40, "ArrowLeft": 37, "ArrowRight": 39, "PageUp": 33,
              "PageDown": 34, "End": 35, "Home": 36}


def find_chromium():
    return os.environ.get("KESH_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")


def decode_png(data):
    """The pixels of a PNG as an RGB array (rows, columns, 3)."""
    return np.asarray(Image.open(io.BytesIO(data)).convert("RGB"))


class Browser:
    def __init__(self, executable, download_dir):
        # Chromium's helper processes may still write into the profile while it is removed.
        self.profile = tempfile.TemporaryDirectory(prefix="kesh-chromium-", ignore_cleanup_errors=True)
        flags = FLAGS + [f"--user-data-dir={self.profile.name}"]
        # Chromium's sandbox cannot start as root; users' runs keep it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen([executable, *flags, "about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port_file = pathlib.Path(self.profile.name) / "DevToolsActivePort"
        deadline = time.monotonic() + 60
        while not port_file.exists() or len(port_file.read_text().split("\n")) < 2:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        port, path = port_file.read_text().split("\n")[:2]
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=120, suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(download_dir))

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
            self.profile.cleanup()
            # What a helper wrote meanwhile goes a moment later.
            if os.path.exists(self.profile.name):
                time.sleep(0.5)
                shutil.rmtree(self.profile.name, ignore_errors=True)

    def call(self, method, session=None, **params):
        message = {"id": next(self.ids), "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == message["id"]:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.take_event(reply)

    def take_event(self, event):
        self.events.append(event)
        # Every worker the page starts reports its console too.
        if event.get("method") == "Target.attachedToTarget":
            session = event["params"]["sessionId"]
            for method in ("Runtime.enable", "Log.enable", "Runtime.runIfWaitingForDebugger"):
                self.socket.send(json.dumps({"id": next(self.ids), "method": method, "sessionId": session}))



    def open(self, url):
        return Page(self, url)

    def errors(self, since=0):
        """What the pages and their workers logged as errors since event `since`, and their
        uncaught exceptions."""
        found = []
        for event in self.events[since:]:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.exceptionThrown":
                found.append(params["exceptionDetails"].get("text", "exception"))
            elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
                found.append(" ".join(str(a.get("value", a.get("description"))) for a in params.get("args", [])))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                found.append(params["entry"].get("text", ""))
        return found


class Page:
    def __init__(self, browser, url):
        self.browser = browser
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        self.target = target
        self.session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for method in ("Runtime.enable", "Log.enable", "Page.enable"):
            self.call(method)
        self.call("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=False, flatten=True)
        self.call("Page.navigate", url=url)

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def close(self):
        if self.target:
            self.browser.call("Target.closeTarget", targetId=self.target)
            self.target = None

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=180):
        deadline = time.monotonic() + timeout
        while not self.evaluate(expression):
            if time.monotonic() > deadline:
                raise TimeoutError(f"the page never had {expression}")
            time.sleep(0.05)

    def wait_for_key(self, timeout=180):
        """Until the program waits for a key with every key typed taken."""
        self.wait_for("!!(window.kesh && window.kesh.waitingForKey())", timeout)

    def screen(self):
        url = self.evaluate("window.kesh.screenPng()")
        return decode_png(base64.b64decode(url.split(",", 1)[1]))

    def press(self, key, ctrl=False):
        """One key typed at the keyboard: a character, or a name of NAMED_KEYS."""
        event = {"key": key, "modifiers": 2 if ctrl else 0}
        if key in NAMED_KEYS:
            event.update(type="rawKeyDown", windowsVirtualKeyCode=NAMED_KEYS[key])
        elif ctrl:
            event.update(type="rawKeyDown", windowsVirtualKeyCode=ord(key.upper()))
        else:
            event.update(type="keyDown", text=key)
        self.call("Input.dispatchKeyEvent", **event)
        self.call("Input.dispatchKeyEvent", **{**event, "type": "keyUp", "text": ""})

    def type(self, keys):
        for key in keys:
            self.press(key)

