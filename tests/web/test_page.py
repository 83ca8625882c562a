"""The workbench in headless chromium: the page's screen against `kesh --headless`'s PNG for
the same seed, clock and keys, and the keys and files of a person at the page."""
import json
import subprocess
import urllib.parse

import numpy as np
import pytest

import browser

CLOCK = "2024-01-02 03:04:05"

# A script for each part of the program; the first key leaves the banner.
SCRIPTS = [
    ("main menu", 1, "a"),
    ("main menu, another seed", 7, "a"),
    ("complete-rule editor", 1, "ar0101{Right}{Up}1"),
    ("born/live editor", 1, "aS1{Down}01"),
    ("totalistic editor", 1, "aT0110{Enter}"),
    ("stored-rule chooser", 1, "a#{Down}{Enter}"),
    ("line editor", 3, "al0110{Down}11"),
    ("evolution display", 1, "ag"),
    ("evolution, then on", 2, "ag{Enter}"),
    ("totalistic rules", 1, "a$12{Enter}"),
    ("stored rules", 1, "aD"),
    ("workbench: Monte Carlo", 1, "atm"),
    ("workbench: density trace", 5, "atp"),
    ("workbench: a priori and mean-field map", 1, "atax"),
    ("workbench: two-block graph and 3-block chart", 1, "att3"),
    ("workbench: return map with fits", 1, "atL"),
    ("de Bruijn: counts at period 3", 1, "adp3{Enter}c"),
    ("de Bruijn: basins and trees", 1, "adb12{Enter}t"),
]


def native_screen_with(kesh, folder, arguments, script):
    png = folder / "native.png"
    subprocess.run([kesh, "--headless", "--clock", CLOCK, *arguments, "--keys", script, "--png", str(png)],
                   check=True, cwd=folder)
    return browser.decode_png(png.read_bytes())


def native_screen(kesh, folder, script, seed=1):
    return native_screen_with(kesh, folder, ["--seed", str(seed)], script)


def query(**parameters):
    return "?" + urllib.parse.urlencode({"clock": CLOCK, **parameters})


def same_screen(page_screen, native):
    assert page_screen.shape == native.shape
    different = np.argwhere((page_screen != native).any(axis=2))
    assert len(different) == 0, f"{len(different)} pixels differ, the first at {different[0].tolist()}"
    return True


@pytest.mark.parametrize("name, seed, script", SCRIPTS, ids=[s[0] for s in SCRIPTS])
def test_a_link_shows_what_headless_shows(open_page, kesh, tmp_path, name, seed, script):
    page = open_page(query(seed=seed, keys=script))
    page.wait_for_key()
    assert same_screen(page.screen(), native_screen(kesh, tmp_path, script, seed))


def test_typed_keys_act_as_in_the_window(open_page, kesh, tmp_path):
    # The banner's wait stirs the random generator: a key typed there leaves it in a state
    # of its own, so the banner's key comes from the link.
    page = open_page(query(keys="a"))
    page.wait_for_key()
    menu = page.screen()
    assert same_screen(menu, native_screen(kesh, tmp_path, "a"))
    # F1 shows the key reference over the menu; Esc puts the menu back.
    page.press("F1")
    page.wait_for_key()
    assert page.screen().shape == menu.shape and (page.screen() != menu).any()
    page.press("Escape")
    page.wait_for_key()
    assert same_screen(page.screen(), menu)
    # The arrows and characters in the rule editor.
    for key in ["r", "0", "1", "ArrowRight", "ArrowUp", "1", "ArrowLeft"]:
        page.press(key)
    page.wait_for_key()
    assert same_screen(page.screen(), native_screen(kesh, tmp_path, "ar01{Right}{Up}1{Left}"))


def test_ctrl_s_downloads_and_a_chosen_file_loads(open_page, kesh, tmp_path, downloads):
    page = open_page(query(keys="aT0110{Enter}"))
    page.wait_for_key()
    page.press("s", ctrl=True)
    page.press("r")
    page.wait_for_key()
    native_dir = tmp_path / "native"
    native_dir.mkdir()
    saved_screen = native_screen(kesh, native_dir, "aT0110{Enter}{key:19}r")
    assert same_screen(page.screen(), saved_screen)
    (native_file,) = native_dir.glob("*.rule")
    downloaded = downloads / native_file.name
    page.wait_for(f"true", 1)
    for _ in range(200):
        if downloaded.exists() and downloaded.stat().st_size > 0:
            break
        page.wait_for("new Promise(r => setTimeout(() => r(true), 50))")
    assert downloaded.read_bytes() == native_file.read_bytes()

    # Another page chooses that file (Ctrl-O opens the chooser): the rule is loaded.
    other = open_page(query(seed=4, keys="a"))
    other.wait_for_key()
    choose_file(other, downloaded)
    other.wait_for_key()
    assert same_screen(other.screen(), native_screen(kesh, native_dir, "a{key:15}" + native_file.name + "{Enter}", 4))


def choose_file(page, path):
    """The file chosen in the page's file chooser, as Ctrl-O or a drop gives it."""
    document = page.call("DOM.getDocument")["root"]["nodeId"]
    picker = page.call("DOM.querySelector", nodeId=document, selector="#picker")["nodeId"]
    page.call("DOM.setFileInputFiles", nodeId=picker, files=[str(path)])


def test_a_file_of_one_rule_text_loads_as_its_rule(open_page, kesh, tmp_path):
    life = tmp_path / "life.txt"
    life.write_text("B3/S23\n")
    page = open_page(query(seed=4, keys="a"))
    page.wait_for_key()
    choose_file(page, life)
    page.wait_for_key()
    assert same_screen(page.screen(), native_screen(kesh, tmp_path, "a{key:15}life.txt{Enter}", 4))


def test_the_last_session_comes_back_with_resume(open_page):
    page = open_page(query(seed=9, keys="aS1{Down}01{Enter}{Enter}"))
    page.wait_for_key()
    left = page.screen()
    page.close()
    # As `kesh --resume`, the banner first: its key puts the session back.
    again = open_page("?resume&keys=a")
    again.wait_for_key()
    assert same_screen(again.screen(), left)


def test_a_key_stops_a_long_computation(open_page, kesh, tmp_path):
    page = open_page(query(keys="ad"))
    page.wait_for_key()
    # The page answers while the program computes, and the next key stops it.
    page.type(["b", "2", "8", "Enter"])
    assert page.evaluate("1 + 1") == 2
    page.press("Enter")
    page.wait_for_key()
    assert same_screen(page.screen(), native_screen(kesh, tmp_path, "adb28{Enter}{ahead}{Enter}"))


def saved_lines(kesh, folder, arguments, script):
    """The rule and cells lines of the rule and line files that a headless run saves."""
    folder.mkdir()
    subprocess.run([kesh, "--headless", "--clock", CLOCK, *arguments, "--keys", script + "{key:19}r{key:19}l"],
                   check=True, cwd=folder)
    text = "".join(p.read_text() for p in sorted(folder.glob("kesh-*")))
    return [line for line in text.splitlines() if line.startswith(("rule ", "cells "))]


def test_a_copied_link_starts_on_the_same_rule_and_line(open_page, kesh, tmp_path):
    script = "aT0110{Enter}l1101{Enter}"
    page = open_page(query(seed=3, keys=script))
    page.wait_for_key()
    page.press("F9")
    link = page.evaluate("window.kesh.link()")
    parameters = {k: v[0] for k, v in urllib.parse.parse_qs(urllib.parse.urlsplit(link).query).items()}
    assert set(parameters) == {"rule", "line"}
    linked = ["--rule", parameters["rule"], "--line", parameters["line"]]
    assert saved_lines(kesh, tmp_path / "linked", linked, "a") == \
        saved_lines(kesh, tmp_path / "typed", ["--seed", "3"], script)
    # The link opens on them.
    other = open_page("?" + urllib.parse.urlsplit(link).query + "&" + query(keys="a")[1:])
    other.wait_for_key()
    assert same_screen(other.screen(), native_screen_with(kesh, tmp_path, linked, "a"))


def status_line(page):
    return page.evaluate("document.getElementById('status').textContent")


def test_a_links_keys_never_save(open_page, downloads):
    # Ctrl-S then r would save the rule and the page would download it, with no key of the person.
    before = set(downloads.iterdir())
    page = open_page(query(keys="aT0110{Enter}{key:19}r"))
    page.wait_for("document.getElementById('status').textContent.includes('never save')")
    assert status_line(page) == "kesh: keys: a link's keys never save: press Ctrl-S yourself"
    assert set(downloads.iterdir()) == before


def test_a_file_dropped_where_nothing_loads_says_so(open_page, kesh, tmp_path):
    page = open_page(query(keys="ar01"))  # in the rule editor
    page.wait_for_key()
    editor = page.screen()
    (tmp_path / "mine.rule").write_text("kesh rule 1\n")
    document = page.call("DOM.getDocument")["root"]["nodeId"]
    picker = page.call("DOM.querySelector", nodeId=document, selector="#picker")["nodeId"]
    page.call("DOM.setFileInputFiles", nodeId=picker, files=[str(tmp_path / "mine.rule")])
    page.wait_for("document.getElementById('status').textContent.includes('not loaded')")
    assert status_line(page) == "load a file from the main menu or the workbench: mine.rule not loaded"
    # The editor had no key from it: the next keys go on as typed.
    page.wait_for_key()
    assert same_screen(page.screen(), editor)
    page.press("1")
    page.wait_for_key()
    assert same_screen(page.screen(), native_screen(kesh, tmp_path, "ar011"))


def test_f9_names_a_seeded_line_by_its_seed_and_shows_the_link_without_a_clipboard(open_page, kesh, tmp_path):
    page = open_page(query(rule="E110", line="random:500:7", keys="a"))
    page.wait_for_key()
    # Served where the browser gives no clipboard, the link stands selected in a field.
    page.evaluate("Object.defineProperty(navigator, 'clipboard', {value: undefined}), true")
    page.press("F9")
    link = page.evaluate("window.kesh.link()")
    assert len(link) <= 300 and link.endswith("&line=random:500:7")
    assert page.evaluate("(() => { const f = document.activeElement; "
                         "return [f.id, f.value, f.value.substring(f.selectionStart, f.selectionEnd)]; })()") == \
        ["linkText", link, link]
    other = open_page("?" + urllib.parse.urlsplit(link).query + "&" + query(keys="a")[1:])
    other.wait_for_key()
    assert same_screen(other.screen(), native_screen_with(kesh, tmp_path, ["--rule", "E110", "--line", "random:500:7"], "a"))
    # A density given as a fraction names the same draw.
    fraction = open_page(query(rule="E110", line="random:0.5:7", keys="a"))
    fraction.wait_for_key()
    assert fraction.evaluate("window.kesh.link()") == link
    # A line the program draws (y) is named by the generator's state before it.
    page.evaluate("document.getElementById('linkClose').click(), true")
    page.press("y")
    page.wait_for_key()
    drawn = page.evaluate("window.kesh.link()")
    assert len(drawn) <= 300 and "&line=random:500:" in drawn and drawn != link
    parameters = {k: v[0] for k, v in urllib.parse.parse_qs(urllib.parse.urlsplit(drawn).query).items()}
    assert saved_lines(kesh, tmp_path / "linked", ["--rule", parameters["rule"], "--line", parameters["line"]], "a") == \
        saved_lines(kesh, tmp_path / "typed", ["--rule", "E110", "--line", "random:500:7"], "ay")


def test_a_link_after_an_evolution_names_its_line_and_the_steps_since(open_page):
    page = open_page(query(rule="E110", line="random:500:7", keys="ag{Enter}"))
    page.wait_for_key()
    link = page.evaluate("window.kesh.link()")
    parameters = {k: v[0] for k, v in urllib.parse.parse_qs(urllib.parse.urlsplit(link).query).items()}
    assert parameters["line"] == "random:500:7" and int(parameters["steps"]) > 0 and len(link) <= 300
    # The link opens on that ring: the page there finds the same line and steps.
    other = open_page("?" + urllib.parse.urlsplit(link).query + "&" + query(keys="a")[1:])
    other.wait_for_key()
    assert other.evaluate("window.kesh.link()") == link
    # An edited ring is named by its cells.
    for key in "l0110":
        other.press(key)
    other.wait_for_key()
    assert "steps=" not in other.evaluate("window.kesh.link()")


# A key pressed at the page, and whether the page keeps it from the browser.
KEYS_KEPT = [
    ({"key": "a"}, True), ({"key": "F1"}, True), ({"key": "Escape"}, True), ({"key": "ArrowLeft"}, True),
    ({"key": "s", "ctrlKey": True}, True), ({"key": "j", "ctrlKey": True}, True), ({"key": "l", "ctrlKey": True}, True),
    ({"key": "ArrowRight", "ctrlKey": True}, True), ({"key": "F12"}, True), ({"key": "F9"}, True),
    ({"key": "@", "ctrlKey": True, "altKey": True}, True),  # AltGr types its character
    ({"key": "+", "ctrlKey": True}, False), ({"key": "-", "ctrlKey": True}, False), ({"key": "0", "ctrlKey": True}, False),
    ({"key": "r", "ctrlKey": True}, False), ({"key": "f", "ctrlKey": True}, False), ({"key": "d", "altKey": True}, False),
    ({"key": "ArrowLeft", "altKey": True}, False), ({"key": "Tab"}, False), ({"key": "F5"}, False),
    ({"key": "F11"}, False), ({"key": "F6"}, False), ({"key": "F3"}, False), ({"key": "c", "metaKey": True}, False),
    ({"key": "t", "ctrlKey": True}, False),
]


def test_the_page_keeps_only_the_programs_keys(open_page):
    page = open_page(query(keys="a"))
    page.wait_for_key()
    kept = page.evaluate(f"""{json.dumps([k for k, _ in KEYS_KEPT])}.map((k) => {{
        const e = new KeyboardEvent('keydown', {{...k, cancelable: true, bubbles: true}});
        document.getElementById('screen').dispatchEvent(e);
        return e.defaultPrevented;
    }})""")
    assert dict(zip([json.dumps(k) for k, _ in KEYS_KEPT], kept)) == {json.dumps(k): v for k, v in KEYS_KEPT}


@pytest.mark.parametrize("parameters, bad, words", [
    ({"rule": "NOPE", "seed": "3"}, "rule=NOPE", "not a rule"),
    ({"seed": "x", "line": "0110"}, "seed=x", "a whole number"),
    ({"line": "012", "rule": "E110"}, "line=012", "not a cell"),
    ({"steps": "x", "rule": "E110", "line": "random:500:7"}, "steps=x", "a whole number of steps"),
])
def test_a_bad_parameter_is_named_and_the_good_ones_kept(open_page, parameters, bad, words):
    page = open_page("?" + urllib.parse.urlencode(parameters))
    page.wait_for("window.kesh && window.kesh.fault() !== ''")
    fault = page.evaluate("window.kesh.fault()")
    assert fault.startswith(bad + ":") and words in fault and "--" not in fault
    name = bad.split("=")[0]
    kept = urllib.parse.urlencode({k: v for k, v in parameters.items() if k != name})
    assert page.evaluate("document.getElementById('faultLink').getAttribute('href')").endswith("index.html?" + kept)
    # All of it on the screen: no line runs off to the right.
    assert page.evaluate("document.documentElement.scrollWidth <= innerWidth")
    # A key starts the program again with the good parameters.
    page.press("a")
    page.wait_for(f"location.search === {json.dumps('?' + kept if kept else '')}")
    page.wait_for_key()


def test_on_a_phone_a_tap_brings_up_a_keyboard_whose_keys_reach_the_program(open_page, kesh, tmp_path):
    page = open_page(query(keys="a"))
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=1, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.wait_for_key()
    page.wait_for("document.getElementById('screen').getBoundingClientRect().width === 390")
    box = page.evaluate("(() => { const r = document.getElementById('screen').getBoundingClientRect(); "
                        "return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": box[0], "y": box[1]}])
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    assert page.evaluate("document.activeElement.id") == "typing"
    # The system keyboard types into the focused field; its text reaches the program.
    page.call("Input.insertText", text="r")
    page.wait_for_key()
    assert same_screen(page.screen(), native_screen(kesh, tmp_path, "ar"))
    # The row of keys a phone lacks, all on the screen.
    rows = page.evaluate("[...document.querySelectorAll('#touchKeys button, footer')].map((e) => "
                         "{ const r = e.getBoundingClientRect(); return r.width > 0 && r.right <= 390 && r.bottom <= 844; })")
    assert rows and all(rows)
    page.evaluate("document.querySelector('#touchKeys [data-key=Escape]').click(), true")
    page.wait_for_key()
    assert same_screen(page.screen(), native_screen(kesh, tmp_path, "ar{Esc}"))


def test_the_keys_button_shows_the_key_reference_as_f1_does(open_page):
    pressed = open_page(query(keys="ar"))
    pressed.wait_for_key()
    pressed.press("F1")
    pressed.wait_for_key()
    clicked = open_page(query(keys="ar"))
    clicked.wait_for_key()
    before = clicked.screen()
    clicked.evaluate("document.getElementById('keysButton').click(), true")
    clicked.wait_for_key()
    assert (clicked.screen() != before).any() and same_screen(clicked.screen(), pressed.screen())
