"""kesh gallery's page in headless chromium: its cards, filters, sort and links, on a wide
screen and a phone's."""
import subprocess
import urllib.parse

import pytest


@pytest.fixture(scope="module")
def gallery(tmp_path_factory):
    import os
    folder = tmp_path_factory.mktemp("gallery") / "g"
    subprocess.run([os.environ["KESH"], "gallery", "--rules", "elementary:28-45", "--columns", "compress,damage",
                    "--width", "64", "--height", "40", "--seed", "3", "-o", str(folder)], check=True, capture_output=True)
    return folder


def cards(page, what="[...document.querySelectorAll('figure.card b')].map((b) => b.textContent)"):
    return page.evaluate(what)


def test_the_cards_filter_and_sort_and_link_to_the_workbench(chromium, gallery):
    page = chromium.open((gallery / "index.html").as_uri())
    try:
        page.wait_for("document.querySelectorAll('figure.card').length === 18")
        assert "--seed 3 --width 64 --height 40" in page.evaluate("document.querySelector('.settings').textContent")
        # Most complex first: the classes never rise along the cards' order.
        order = {"4": 0, "3": 1, "2": 2, "1": 3}
        classes = cards(page, "[...document.querySelectorAll('figure.card .class')].map((e) => e.textContent.split(' ')[1])")
        assert [order[c] for c in classes] == sorted(order[c] for c in classes)
        # Class 2 left out.
        page.evaluate("(() => { const b = document.querySelector('input[data-class=\"2\"]'); b.click(); })()")
        assert "2" not in cards(page, "[...document.querySelectorAll('figure.card .class')].map((e) => e.textContent.split(' ')[1])")
        page.evaluate("document.querySelector('input[data-class=\"2\"]').click()")
        # A range of compress, and the sort by it both ways.
        page.evaluate("""(() => {
            const low = document.querySelector('input[data-field=compress][data-bound=low]');
            low.value = '0.5'; low.dispatchEvent(new Event('input'));
            const sort = document.querySelector('select[aria-label="sort by"]');
            sort.value = 'compress'; sort.dispatchEvent(new Event('change'));
        })()""")
        values = cards(page, "[...document.querySelectorAll('figure.card')].map((c) => "
                             "Number([...c.querySelectorAll('dt')].find((d) => d.textContent === 'compress').nextSibling.textContent))")
        assert values and all(v >= 0.5 for v in values) and values == sorted(values)
        page.evaluate("document.querySelector('button.direction').click()")
        again = cards(page, "[...document.querySelectorAll('figure.card')].map((c) => "
                            "Number([...c.querySelectorAll('dt')].find((d) => d.textContent === 'compress').nextSibling.textContent))")
        assert again == sorted(values, reverse=True)
        # Each card opens the workbench beside the gallery on its rule and its line.
        first = page.evaluate("(() => { const c = document.querySelector('figure.card'); return ["
                              "c.querySelector('a').getAttribute('href'), c.querySelector('.hex code').textContent, "
                              "c.querySelector('.command code').textContent, c.querySelector('img').getAttribute('src')]; })()")
        href, rule, command, image = first
        link = urllib.parse.urlsplit(href)
        assert link.path == "../index.html"
        parameters = dict(urllib.parse.parse_qsl(link.query))
        assert parameters["rule"] == rule and parameters["line"].startswith("random:500:")
        assert command.startswith(f"kesh evolve --rule {rule} --line {parameters['line']} --cells 0:64 --generations 40")
        assert image.startswith("rule-E") and (gallery / image).exists()
        # A phone's width: nothing runs off to the right.
        page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=1, mobile=True)
        page.wait_for("document.documentElement.scrollWidth <= 390")
    finally:
        page.close()
