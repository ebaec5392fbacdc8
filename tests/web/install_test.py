"""The folder for a web server (build-web/site) as an app, in headless Chromium: served from
127.0.0.1 in a folder of its own (as a teacher puts it on a school's server), visited once; then
the server is stopped and the page reloaded: the question appears, and Enter brings the first
exercise, with no server. Chromium finds nothing that keeps the page from being installed
(Page.getInstallabilityErrors), and the manifest says what the app is: its German name, a window
of its own, and icons that are PNGs of the sizes it names. The page stays within 1 MB and 64 MB.

    /usr/bin/python3 install_test.py SITE_DIR     (Debian's python3, which has selenium)
"""
import base64
import functools
import http.server
import json
import os
import shutil
import struct
import sys
import tempfile
import threading
import urllib.error
import urllib.request

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.dirname(HERE), os.path.join(HERE, "..", "..", "web")]
from chromium import fresh_chromium, terminal_text, until  # noqa: E402
from make_page import initial_memory  # noqa: E402
from texts import INTRODUCTION, PAUSE, QUESTION  # noqa: E402

SITE = sys.argv[1]
FILES = {"index.html", "manifest.webmanifest", "sw.js", "icon-192.png", "icon-512.png", "apple-touch-icon.png"}


def shows(driver, line, times=1):
    """Whether the page's terminal is there and shows `line` so many times."""
    return terminal_text(driver).count(line) >= times


def check_folder(site):
    """The folder holds what it must, the page within 1 MB asking for at most 64 MB, and each
    icon is a PNG of the size its name and the manifest give."""
    assert set(os.listdir(site)) == FILES, f"the folder holds {sorted(os.listdir(site))}"
    page = os.path.join(site, "index.html")
    size = os.path.getsize(page)
    assert size <= 1 << 20, f"the page has {size} bytes"
    html = open(page, encoding="utf-8").read()
    start = html.index('id="program-wasm">') + len('id="program-wasm">')
    memory = initial_memory(base64.b64decode(html[start:html.index("</script>", start)].strip()))
    assert memory <= 64 << 20, f"the program asks for {memory >> 20} MB"
    manifest = json.load(open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8"))
    for icon in manifest["icons"] + [{"src": "apple-touch-icon.png", "sizes": "180x180"}]:
        data = open(os.path.join(site, icon["src"]), "rb").read()
        assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", f"{icon['src']} is no PNG"
        width, height = struct.unpack(">II", data[16:24])
        assert icon["sizes"] == f"{width}x{height}", f"{icon['src']}: {width}x{height}, the manifest says {icon['sizes']}"
    print(f"folder: {len(FILES)} files; the page has {size} bytes and asks for {memory >> 20} MB; the icons are PNGs "
          "of their sizes")


def serve(root):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *_):
            pass

        def end_headers(self):
            # Nothing from the browser's HTTP cache: offline, only the service worker can answer.
            self.send_header("Cache-Control", "no-store")
            super().end_headers()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def check_installable(driver):
    """Chromium's own verdict on the manifest, and what it read from it."""
    errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
    assert errors == [], f"Chromium would not install the page: {errors}"
    manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
    assert not manifest["errors"], f"the manifest has errors: {manifest['errors']}"
    data = json.loads(manifest["data"])
    assert data["lang"] == "de" and "Aufgaben zum Lotfusspunkt" in data["name"] and data["display"] == "standalone"
    sizes = {icon["sizes"] for icon in data["icons"] if icon.get("purpose", "any") == "any"}
    assert {"192x192", "512x512"} <= sizes, f"icons for installing: {sizes}"
    print(f"installable: Chromium reports no errors for {manifest['url']} ({data['name']!r}, {data['display']})")


def kept(driver):
    """The names of the files the service worker keeps, once it controls the page."""
    return driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        navigator.serviceWorker.ready
          .then(() => caches.keys())
          .then((names) => Promise.all(names.map((name) => caches.open(name).then((cache) => cache.keys()))))
          .then((lists) => done(lists.flat().map((request) => new URL(request.url).pathname)))
          .catch((error) => done(String(error)));""")


def main():
    root = tempfile.mkdtemp()
    profile = tempfile.mkdtemp()
    driver = server = None
    try:
        site = os.path.join(root, "lotfuss")
        shutil.copytree(SITE, site)
        check_folder(site)
        server = serve(root)
        folder_url = f"http://127.0.0.1:{server.server_address[1]}/lotfuss/"
        driver = fresh_chromium(profile)

        driver.get(folder_url)
        until("the question, online", lambda: shows(driver, QUESTION))
        files = until("the service worker's cache", lambda: (lambda k: k if isinstance(k, list) and len(k) >= 5 else None)(kept(driver)))
        wanted = {"/lotfuss/" + name for name in FILES - {"sw.js"}}
        assert set(files) == wanted, f"the service worker keeps {sorted(files)}"
        check_installable(driver)

        server.shutdown()
        server.server_close()
        server = None
        try:
            urllib.request.urlopen(folder_url, timeout=5)
            raise AssertionError("the server still answers")
        except urllib.error.URLError:
            pass
        for url in [folder_url, folder_url + "index.html"]:
            driver.get(url)
            until(f"the question, offline, at {url}", lambda: shows(driver, QUESTION))
            assert terminal_text(driver) == INTRODUCTION + QUESTION
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        until("the first exercise, offline", lambda: shows(driver, PAUSE))
        print(f"offline: with the server stopped, {folder_url} and index.html open with the question, "
              "and Enter brings the first exercise")
    finally:
        if driver:
            driver.quit()
        if server:
            server.shutdown()
            server.server_close()
        shutil.rmtree(root)
        shutil.rmtree(profile, ignore_errors=True)
    print("the folder for a web server: all checks passed")


main()
