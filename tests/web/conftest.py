import os
import pathlib
import subprocess
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import browser  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def kesh():
    return os.environ["KESH"]


@pytest.fixture(scope="session")
def site_url():
    """The site of the build, served by scripts/serve-web on a free port."""
    site = os.environ["KESH_WEB_SITE"]
    server = subprocess.Popen([sys.executable, str(ROOT / "scripts" / "serve-web"), site, "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    assert line.startswith("serving "), line
    yield line.rsplit(" ", 1)[1].strip()
    server.terminate()
    server.wait(10)


@pytest.fixture(scope="session")
def downloads(tmp_path_factory):
    return tmp_path_factory.mktemp("downloads")


@pytest.fixture(scope="session")
def chromium(downloads):
    b = browser.Browser(browser.find_chromium(), downloads)
    yield b
    b.close()


@pytest.fixture
def open_page(chromium, site_url):
    """Opens the site with a URL query; after the test the pages are closed, and neither they
    nor their workers may have logged an error."""
    pages = []
    since = len(chromium.events)

    def open_with(query="", page_name="index.html"):
        page = chromium.open(site_url + page_name + query)
        pages.append(page)
        return page

    yield open_with
    for page in pages:
        page.close()
    assert chromium.errors(since) == []
