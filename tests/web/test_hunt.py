"""The hunt page in headless chromium: its survey, made in the page's workers, against
`kesh survey`'s table for the same set, columns and seed."""
import csv
import io
import json
import subprocess

import pytest


def survey_table(kesh, folder, *arguments):
    table = folder / "table.csv"
    subprocess.run([kesh, "survey", *arguments, "--force", "-o", str(table)], check=True, cwd=folder,
                   capture_output=True)
    return table.read_text()


def table_rows(text):
    return list(csv.DictReader(line for line in io.StringIO(text) if not line.startswith("#")))


def finished(page):
    page.wait_for("window.keshHunt && keshHunt.done()")
    return page.evaluate("keshHunt.rows()")


def test_a_random_set_gives_the_rules_and_classes_and_table_of_kesh_survey(open_page, kesh, tmp_path):
    page = open_page("?rules=random:400:250&seed=5", "hunt.html")
    rows = finished(page)
    classes = table_rows(survey_table(kesh, tmp_path, "--rules", "random:400:250", "--seed", "5", "--columns", "class"))
    assert [(r["place"], r["rule"], r["class"]) for r in rows] == [
        (int(r["place"]), r["rule"], int(r["class"])) for r in classes]
    # The page's default columns, and its download, are the command line's table byte for byte.
    assert page.evaluate("keshHunt.csv()") == survey_table(kesh, tmp_path, "--rules", "random:400:250", "--seed", "5",
                                                           "--columns", "class,inputentropy,particles")
    # Most complex first.
    shown = page.evaluate("[...document.querySelectorAll('#candidates .class')].map(e => e.textContent)")
    assert shown and shown[0].startswith("class 4")


@pytest.mark.parametrize("columns", ["density,lambda", "class,damage,compress"])
def test_a_pasted_list_gives_the_table_of_kesh_survey_for_the_file(open_page, kesh, tmp_path, columns):
    rules = "E110\nB3/S23\n# a comment\nT-992\nE30\n"
    (tmp_path / "rules.txt").write_text(rules)
    page = open_page("", "hunt.html")
    page.wait_for("!!window.keshHunt")
    page.evaluate(f"""(() => {{
        document.getElementById('kind').value = 'file';
        document.getElementById('list').value = {json.dumps(rules)};
        document.getElementById('columns').value = {json.dumps(columns)};
        document.getElementById('start').click();
    }})()""")
    finished(page)
    assert page.evaluate("keshHunt.csv()") == survey_table(kesh, tmp_path, "--rules", "file:rules.txt", "--columns", columns)


def test_a_bad_set_is_named_on_the_page(open_page):
    page = open_page("?rules=random:x&seed=1", "hunt.html")
    page.wait_for("!!window.keshHunt && document.getElementById('progress').className === 'fault'")
    assert "random:x" in page.evaluate("document.getElementById('progress').textContent")


def test_the_site_stays_under_three_megabytes():
    import os
    import pathlib
    site = pathlib.Path(os.environ["KESH_WEB_SITE"])
    assert sum(f.stat().st_size for f in site.rglob("*") if f.is_file()) < 3 * 1024 * 1024


def test_a_click_on_the_map_opens_the_card_of_the_rule_there(open_page):
    page = open_page("?rules=elementary:0-63&seed=2", "hunt.html")
    finished(page)
    # The first class-4 coloured point of the map, clicked where it is drawn.
    clicked = page.evaluate("""(() => {
        const map = document.getElementById('map'), c = map.getContext('2d');
        const pixels = c.getImageData(0, 0, map.width, map.height).data;
        for (let i = 0; i < pixels.length; i += 4) {
            if (pixels[i] === 0x1f && pixels[i + 1] === 0x77 && pixels[i + 2] === 0xb4) {
                const x = (i / 4) % map.width, y = Math.floor(i / 4 / map.width), box = map.getBoundingClientRect();
                map.dispatchEvent(new MouseEvent('click', {clientX: box.left + x + 1, clientY: box.top + y + 1}));
                return true;
            }
        }
        return false;
    })()""")
    assert clicked
    assert page.evaluate("document.getElementById('card').open")
    card = page.evaluate("document.querySelector('#card .class').textContent")
    assert card.startswith("class 2")


def test_a_stopped_survey_downloads_the_unbroken_rows_from_the_first(open_page, kesh, tmp_path):
    page = open_page("?rules=random:20000&seed=3&columns=density", "hunt.html")
    # More than 100 rows from the first on without a gap (rows further on come out of order).
    page.wait_for("window.keshHunt && keshHunt.csv().split('\\n').length > 104")
    page.evaluate("document.getElementById('stop').click(), true")
    table = page.evaluate("keshHunt.csv()")
    assert not page.evaluate("keshHunt.done()")
    whole = survey_table(kesh, tmp_path, "--rules", "random:20000", "--seed", "3", "--columns", "density")
    rows = table.count("\n") - 3
    assert 100 < rows < 20000 and whole.startswith(table)


def test_candidates_rank_by_class_then_by_particles_where_rows_have_them(open_page):
    page = open_page("", "hunt.html")
    page.wait_for("!!window.KeshCards")
    rows = [{"place": 0, "class": 4, "particle_kinds": 1, "collisions": 9}, {"place": 1, "class": 3},
            {"place": 2, "class": 4, "particle_kinds": 3}, {"place": 3, "class": 4, "particle_kinds": 1, "collisions": 2},
            {"place": 4, "class": 1}, {"place": 5, "class": 2, "ie_smooth_dev": 0.5}, {"place": 6, "class": 2}]
    ranked = page.evaluate(f"{json.dumps(rows)}.sort(KeshCards.moreComplex).map((r) => r.place)")
    assert ranked == [2, 0, 3, 1, 5, 6, 4]


def test_a_seed_of_sixty_four_bits_is_the_command_lines(open_page, kesh, tmp_path):
    seed = "18446744073709551615"
    page = open_page(f"?rules=random:30:400&seed={seed}&columns=density", "hunt.html")
    finished(page)
    assert page.evaluate("keshHunt.csv()") == survey_table(kesh, tmp_path, "--rules", "random:30:400", "--seed", seed,
                                                           "--columns", "density")
    # The columns' list, from the module's own table.
    assert "inputentropy" in page.evaluate("document.getElementById('columnList').textContent")
