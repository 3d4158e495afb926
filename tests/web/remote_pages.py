# SPDX-License-Identifier: GPL-2.0-or-later
"""Friends who join a hosted game, in headless Chromium: a headless
`boomvale --host` plays a scripted match of two, three pages open the join
link, and at every pause of the script (the setup screen, the tanks landed,
a key from each page, a shot, the rankings) the pages' canvases equal the
host's snapshot of its presented screen pixel for pixel. A key typed in the
first page and one typed in the second both reach the game; the third page
is closed while the shot flies, and the host goes on to the rankings with
the other two. The page's console stays free of errors.

With seats: the first page sits as player 1, the second as player 2, the
third as nobody; while the game waits for one of the players, keys from the
other two pages change nothing and the seated player's key does, and the
pages say whose turn it is. A page served from another port or address of
the machine cannot open the game's socket, with the token or without; an
old link and a game the host ended get their own words on the page. A page
whose connection is reset (by `ss -K`, from iproute2, as root) joins again
by itself and keeps its tank. A game controller on a page (its Gamepad API
stubbed) moves the host's cursor with its right stick, turns the barrel
with its d-pad and south button from the setup screen to a shot.

Run by CTest (tests/web/remote_pages.py BOOMVALE_BINARY). Without Chromium,
chromedriver, Selenium or PIL it skips, unless BOOMVALE_BROWSER_TESTS=required
(CI) makes that a failure. BOOMVALE_SCREENSHOTS names a folder for
screenshots of the first page.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

NATIVE = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else \
    os.path.join(HERE, "..", "..", "build", "boomvale")
REQUIRED = os.environ.get("BOOMVALE_BROWSER_TESTS") == "required"
SCREENSHOTS = os.environ.get("BOOMVALE_SCREENSHOTS", "")

try:
    from selenium.webdriver.common.keys import Keys
    from harness import Browser, ServedFolder, console_errors, differing_pixels, read_png_rgba
    from fake_gamepad import FakeGamepad, DOWN, LEFT, SOUTH, RIGHT_X
    import PIL  # noqa: F401  (read_png_rgba needs it)
    MISSING = "" if os.path.exists("/usr/bin/chromium") and os.path.exists("/usr/bin/chromedriver") \
        else "chromium and chromium-driver"
except ImportError as error:
    MISSING = str(error)

# Two humans named A and B, one game.
SETTINGS = (b"\r\n\r\n\r\n\r\n\r\n\r\n\r\nGames per Match 1\r\nNumber of Players 2"
            b"\r\n\r\n\r\n\r\nA\r\nB\r\n")

# The host's course, in real time while it hosts (the first eight seconds
# for the pages to load and join, on a busy machine too). Each snapshot is taken
# when the picture has come to rest (the tanks landed, the shot over) and is
# followed by a pause in which the test compares the pages with it; the
# pages' keys are typed in such a pause and taken when it ends, like the
# keys of the script. The match is left with Esc and "I think so." for the
# rankings.
PAUSE_MS = 5000
SCRIPT = f"""wait 8000
snap setup
wait {PAUSE_MS}
key Enter
key Enter
key Enter
key Enter
key Enter
wait 22000
snap landed
wait {PAUSE_MS}
wait 300
snap key-a
wait {PAUSE_MS}
wait 300
snap key-b
wait {PAUSE_MS}
key Enter
wait 12000
snap shot
wait {PAUSE_MS}
key Esc
wait 1000
key Home
key Enter
wait 4000
snap rankings
wait {PAUSE_MS}
"""
# Seats: the tanks land, a pause for the keys of the pages that are not
# awaited, one for the awaited page's key (longer: the test compares three
# pages with the snapshot before it types).
SEATS_SCRIPT = f"""wait 8000
snap setup
wait {PAUSE_MS}
key Enter
key Enter
key Enter
key Enter
key Enter
wait 22000
snap landed
wait {PAUSE_MS}
wait 300
snap ignored
wait {2 * PAUSE_MS}
wait 300
snap heard
wait 60000
"""

# A page of another site on the same machine tries the game's socket, with
# the token and without.
ATTACK_PAGE = """<!DOCTYPE html><script>
const params = new URLSearchParams(location.search);
window.attack = { opened: false, messages: 0, done: false, tries: 0 };
function attempt(withToken) {
  return new Promise((resolve) => {
    const socket = new WebSocket(`ws://127.0.0.1:${params.get('port')}/socket`);
    socket.binaryType = 'arraybuffer';
    socket.onopen = () => {
      window.attack.opened = true;
      if (withToken) socket.send(params.get('token'));
    };
    socket.onmessage = () => { window.attack.messages++; };
    socket.onclose = () => resolve();
  });
}
attempt(false).then(() => attempt(true)).then(() => { window.attack.done = true; });
</script>"""

# Real time for a picture to reach a page or a snapshot to appear.
TIMEOUT = 30.0


def wait_for_file(path, host):
    deadline = time.monotonic() + 120
    while not os.path.exists(path):
        if host.poll() is not None:
            raise AssertionError(f"the host ended ({host.returncode}) before {os.path.basename(path)}")
        if time.monotonic() > deadline:
            raise AssertionError(f"no {os.path.basename(path)}")
        time.sleep(0.05)
    time.sleep(0.1)  # written through a rename: whole once it is there


@unittest.skipIf(MISSING and not REQUIRED, f"browser tests need {MISSING}")
class RemotePagesTest(unittest.TestCase):
    def setUp(self):
        if MISSING:
            self.fail(f"BOOMVALE_BROWSER_TESTS=required, but {MISSING} is missing")
        self.folder = tempfile.mkdtemp(prefix="boomvale-remote-")
        with open(os.path.join(self.folder, "Boomvale.ini"), "wb") as f:
            f.write(SETTINGS)
        # The browsers start first: the host's course runs on real time.
        self.browsers = [Browser(width=900, height=700) for _ in range(3)]
        self.host = None

    def tearDown(self):
        for browser in self.browsers:
            browser.close()
        if self.host is None:
            return
        if self.host.poll() is None:
            self.host.send_signal(signal.SIGTERM)
        try:
            self.host.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.host.kill()
            self.host.wait()

    def snapshot(self, name):
        path = os.path.join(self.folder, name + ".png")
        wait_for_file(path, self.host)
        return read_png_rgba(path)

    def assert_pages_show(self, pages, name):
        """Every page's canvas becomes the host's snapshot `name`."""
        expected = self.snapshot(name)
        for number, page in pages:
            deadline = time.monotonic() + TIMEOUT
            while True:
                shown = page.canvas_rgba()
                if shown == expected:
                    break
                if time.monotonic() > deadline:
                    if SCREENSHOTS:
                        page.screenshot(os.path.join(SCREENSHOTS, f"remote-{name}-page{number}-failed.png"))
                    self.fail(f"page {number} at {name}: {differing_pixels(shown, expected)} pixels "
                              "differ from the host's screen")
                time.sleep(0.05)
        if SCREENSHOTS:
            pages[0][1].screenshot(os.path.join(SCREENSHOTS, f"remote-{name}.png"))
        return expected

    def start_host(self, script, options=("M",)):
        with open(os.path.join(self.folder, "script.txt"), "w", encoding="ascii") as f:
            f.write(script)
        env = {k: v for k, v in os.environ.items() if not k.startswith("BOOMVALE_")}
        env.update(BOOMVALE_DRIVER="headless", BOOMVALE_INPUT="script.txt",
                   BOOMVALE_SNAPSHOTS=self.folder)
        self.host = subprocess.Popen([os.path.abspath(NATIVE), *options, "--host", "127.0.0.1:0"],
                                     cwd=self.folder, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        self.link = self.host.stdout.readline().strip()

    def test_pages_show_the_hosts_screen_and_play_along(self):
        self.start_host(SCRIPT)
        self.assertRegex(self.link, r"^http://127\.0\.0\.1:[0-9]+/\?join=[0-9a-f]{32}$")
        for browser in self.browsers:
            browser.open(self.link)
        for browser in self.browsers:
            browser.wait_for("window.boomvaleRemote && window.boomvaleRemote.connected", TIMEOUT)
        first, second, third = self.browsers
        everyone = [(1, first), (2, second), (3, third)]

        self.assert_pages_show(everyone, "setup")
        landed = self.assert_pages_show(everyone, "landed")
        # The first page turns the barrel one way, the second back again.
        first.keys(Keys.ARROW_LEFT)
        key_a = self.assert_pages_show(everyone, "key-a")
        self.assertNotEqual(key_a, landed, "the first page's key did not reach the game")
        second.keys(Keys.ARROW_RIGHT)
        key_b = self.assert_pages_show(everyone, "key-b")
        self.assertEqual(key_b, landed, "the second page's key did not reach the game")

        # The shot flies: the third page is closed meanwhile.
        deadline = time.monotonic() + 60
        while first.canvas_rgba() == key_b:
            self.assertLess(time.monotonic(), deadline, "the shot never started")
            time.sleep(0.02)
        third.close()
        self.browsers.remove(third)
        two = [(1, first), (2, second)]
        self.assert_pages_show(two, "shot")
        self.assert_pages_show(two, "rankings")
        self.assertIsNone(self.host.poll(), "the host ended")
        for number, page in two:
            self.assertEqual(console_errors(page.console()), [], f"page {number}")

        self.host.send_signal(signal.SIGTERM)
        self.assertEqual(self.host.wait(timeout=60), 0, self.host.stderr.read())

    def choose(self, page, name, seat):
        page.js("const n = document.getElementById('name'); n.value = arguments[0];"
                "n.dispatchEvent(new Event('change'));"
                "const s = document.getElementById('seat'); s.value = String(arguments[1]);"
                "s.dispatchEvent(new Event('change'));", name, seat)

    def test_each_friend_steers_only_their_own_tank(self):
        self.start_host(SEATS_SCRIPT)
        first, second, third = self.browsers
        for browser in self.browsers:
            browser.open(self.link)
        for browser in self.browsers:
            browser.wait_for("window.boomvaleRemote && window.boomvaleRemote.connected", TIMEOUT)
        self.choose(first, "Ann", 1)
        self.choose(second, "Bob", 2)
        third.wait_for("window.boomvaleRemote.pages.filter(p => p.seat).length === 2", TIMEOUT)
        everyone = [(1, first), (2, second), (3, third)]
        self.assert_pages_show(everyone, "setup")
        landed = self.assert_pages_show(everyone, "landed")
        first.wait_for("window.boomvaleRemote.awaited > 0", TIMEOUT)
        awaited = first.js("return window.boomvaleRemote.awaited")
        seated, other = (first, second) if awaited == 1 else (second, first)
        self.assertEqual(seated.js("return document.getElementById('turn').textContent"), "Your turn")
        self.assertEqual(other.js("return document.getElementById('turn').textContent"),
                         ("A" if awaited == 1 else "B") + "'s turn")
        # The other player's page and the unseated page press keys: nothing moves.
        other.keys(Keys.ARROW_LEFT)
        third.keys(Keys.ARROW_LEFT)
        ignored = self.assert_pages_show(everyone, "ignored")
        self.assertEqual(ignored, landed, "a key from a page not seated as the awaited player moved the barrel")
        seated.keys(Keys.ARROW_LEFT)
        heard = self.assert_pages_show(everyone, "heard")
        self.assertNotEqual(heard, landed, "the seated player's key did not reach the game")
        for number, page in everyone:
            self.assertEqual(console_errors(page.console()), [], f"page {number}")
        # The host ends: every page says so.
        self.host.send_signal(signal.SIGTERM)
        self.assertEqual(self.host.wait(timeout=60), 0, self.host.stderr.read())
        for browser in self.browsers:
            browser.wait_for("document.getElementById('status').textContent === 'The host has ended the game.'",
                             TIMEOUT)

    def wait_still(self, page, seconds=1.0, timeout=TIMEOUT):
        """Waits until the page's picture did not change for `seconds`; the
        picture."""
        deadline = time.monotonic() + timeout
        last, since = page.canvas_rgba(), time.monotonic()
        while time.monotonic() - since < seconds:
            self.assertLess(time.monotonic(), deadline, "the picture never came to rest")
            time.sleep(0.1)
            now = page.canvas_rgba()
            if now != last:
                last, since = now, time.monotonic()
        return last

    def wait_change(self, page, before, what):
        deadline = time.monotonic() + TIMEOUT
        while page.canvas_rgba() == before:
            self.assertLess(time.monotonic(), deadline, what)
            time.sleep(0.05)

    def test_a_pad_on_a_page_moves_the_cursor_and_plays_a_shot(self):
        page = self.browsers[0]
        pad = FakeGamepad(page)
        # The setup screen waits for the pages; with the mouse (no M) the
        # game shows its cursor there.
        self.start_host("wait 1000\n", options=())
        page.open(self.link)
        page.wait_for("window.boomvaleRemote && window.boomvaleRemote.connected", TIMEOUT)
        pad.connect()
        self.wait_still(page)
        # The right stick, tilted all the way for a third of a second,
        # moves the host's cursor by about a third of the screen's width
        # (toward the side with room), though the host answers late.
        start = page.wait_for("window.boomvaleRemote.cursor", TIMEOUT)
        way = 1 if start["x"] < 320 else -1
        pad.axis(RIGHT_X, way)
        time.sleep(0.33)
        pad.axis(RIGHT_X, 0)
        page.wait_for(f"Math.abs(window.boomvaleRemote.cursor.x - {start['x']}) > 120", TIMEOUT,
                      "the stick did not move the host's cursor")
        # The d-pad takes the highlight to the last item, south opens the
        # names page and keeps both names (two humans, A and B).
        for _ in range(9):
            pad.press(DOWN)
        for _ in range(5):
            pad.press(SOUTH, after=0.4)
        page.wait_for("window.boomvaleRemote.awaited > 0", 60, "the battle did not begin")
        # The tanks land; the d-pad turns the barrel; south fires.
        for button, what in ((LEFT, "the d-pad did nothing in the battle"), (SOUTH, "the pad's shot never started")):
            still = self.wait_still(page, timeout=60)
            pad.press(button)
            self.wait_change(page, still, what)
        self.assertEqual(console_errors(page.console()), [])
        self.host.send_signal(signal.SIGTERM)
        self.assertEqual(self.host.wait(timeout=60), 0, self.host.stderr.read())

    def test_pages_of_other_sites_cannot_join_and_old_links_say_so(self):
        self.start_host("wait 1000\n")
        page, attacker, stale = self.browsers
        page.open(self.link)
        page.wait_for("window.boomvaleRemote && window.boomvaleRemote.connected", TIMEOUT)
        self.assertEqual(page.js("return document.cookie"), "")
        self.assertNotIn("join=", page.js("return location.href"), "the token stays in the address bar")
        port = int(self.link.split(":")[2].split("/")[0])
        token = self.link.split("join=")[1]
        with open(os.path.join(self.folder, "attack.html"), "w", encoding="ascii") as f:
            f.write(ATTACK_PAGE)
        for address in ("127.0.0.1", "127.0.0.2"):
            with ServedFolder(self.folder, address) as server:
                attacker.open(server.url("attack.html") + f"?port={port}&token={token}")
                attacker.wait_for("window.attack && window.attack.done", TIMEOUT)
                result = attacker.js("return window.attack")
                self.assertFalse(result["opened"], f"a page of {address} opened the socket: {result}")
                self.assertEqual(result["messages"], 0)
        # An old link (another game's token) and a tab whose game was restarted.
        wrong = "0" * 32 if token != "0" * 32 else "1" * 32
        stale.open(f"http://127.0.0.1:{port}/?join={wrong}")
        self.assertIn("earlier game", stale.js("return document.body.textContent"))
        stale.open(f"http://127.0.0.1:{port}/remote.html")
        stale.js("sessionStorage.setItem('boomvale-join', arguments[0]); location.reload()", wrong)
        stale.wait_for("document.getElementById('status').textContent.includes('earlier game')", TIMEOUT)
        self.host.send_signal(signal.SIGTERM)
        self.assertEqual(self.host.wait(timeout=60), 0)
        err = self.host.stderr.read()
        self.assertIn("4 from another site", err)

    def test_a_page_that_lost_its_connection_rejoins_with_its_tank(self):
        self.start_host("wait 1000\n")
        page, other = self.browsers[:2]
        page.open(self.link)
        page.wait_for("window.boomvaleRemote && window.boomvaleRemote.connected", TIMEOUT)
        self.choose(page, "Ann", 3)
        page.wait_for("window.boomvaleRemote.seat === 3", TIMEOUT)
        first = page.js("return window.boomvaleRemote.page")
        # The network takes the connection away (as a sleeping laptop's Wi-Fi
        # would): the page's socket is reset under it.
        port = self.link.split(":")[2].split("/")[0]
        subprocess.run(["ss", "-K", "dst", "127.0.0.1", "dport", "=", ":" + port], capture_output=True)
        page.wait_for(f"window.boomvaleRemote.connected && window.boomvaleRemote.page !== {first}", TIMEOUT)
        self.assertEqual(page.js("return window.boomvaleRemote.seat"), 3, "the rejoined page lost its tank")
        self.assertGreater(page.js("return window.boomvaleRemote.retries"), 0)
        # Another page sees one Ann, in tank 3, connected.
        other.open(self.link)
        other.wait_for("window.boomvaleRemote && window.boomvaleRemote.connected", TIMEOUT)
        other.wait_for("window.boomvaleRemote.pages.filter(p => p.name === 'Ann' && p.seat === 3"
                       " && p.connected).length === 1", TIMEOUT)


if __name__ == "__main__":
    unittest.main(verbosity=2)
