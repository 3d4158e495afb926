# SPDX-License-Identifier: GPL-2.0-or-later
"""The browser page of BoomVale in headless Chromium: the page's canvas
shows what the headless program's snapshots show, keys and clicks reach the
game, the speaker sounds the tones the game asks for once the player has
pressed a key or clicked, the settings and the lucky shots survive a reload
(also with two tabs open, and a lucky shot a reload before the end), the
program's end shows the text screen with buttons for the plain game and to
play again, a game recorded in the page (?record) replays natively to the
page's pictures and files, every game is kept in the browser's storage and
listed for download (a tab gone mid-game keeps all but its last 2 seconds,
the oldest games go beyond 20 games or 20 MB but never one being played in
a tab, ?norecord records nothing, a browser without storage or with a full
one plays on and says so), the picture lies inside the viewport of phones
and desktop windows, a phone's player names the players and plays a battle
by touch, held buttons are let go when the page loses the player, and
nothing fails in the page's console.

Run by tests/web/run (which builds nothing): needs build-web/site (tools/web
--build) and the native program (build/boomvale) for the expected pictures.
BOOMVALE_SITE and BOOMVALE_NATIVE name others; BOOMVALE_SCREENSHOTS names a
folder for screenshots of the page (setup, battle, farewell).
"""

import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from harness import (Browser, ServedFolder, console_errors, differing_pixels,  # noqa: E402
                     read_png_rgba, ScreenWidth)

SITE = os.environ.get("BOOMVALE_SITE", os.path.join(ROOT, "build-web", "site"))
NATIVE = os.environ.get("BOOMVALE_NATIVE", os.path.join(ROOT, "build", "boomvale"))
SCREENSHOTS = os.environ.get("BOOMVALE_SCREENSHOTS", "")
# Real time in a real browser: generous, as the machine may be busy.
PICTURE_TIMEOUT = 20.0


def run_native_script(name):
    """Runs tests/scripts/NAME.script natively; the folder of what it made."""
    out = tempfile.mkdtemp(prefix="boomvale-expected-")
    subprocess.run([sys.executable, os.path.join(ROOT, "tests", "scripts", "run-scripts"), out,
                    os.path.join(ROOT, "tests", "scripts", name + ".script"), "--", NATIVE],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(out, name)


def run_native_with_files(files, script="wait 500\nsnap start\n", arguments=()):
    """Runs the native program headless in a folder holding `files` (name:
    bytes) with `arguments`; the folder, with the snapshot start.png of its
    first screen."""
    folder = tempfile.mkdtemp(prefix="boomvale-expected-")
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    with open(os.path.join(folder, "script.txt"), "w", encoding="ascii") as f:
        f.write(script)
    env = {k: v for k, v in os.environ.items() if not k.startswith("BOOMVALE_")}
    env.update(BOOMVALE_DRIVER="headless", BOOMVALE_INPUT="script.txt", BOOMVALE_SNAPSHOTS=folder)
    subprocess.run([NATIVE, *arguments], cwd=folder, env=env, check=True, stdout=subprocess.DEVNULL)
    return folder


def speaker_tones(log_path):
    """The frequencies the speaker log switches on, in order."""
    tones = []
    with open(log_path, encoding="ascii") as f:
        for line in f:
            what = line.split()[1]
            if what != "off":
                tones.append(int(what))
    return tones


def crop(rgba, box):
    """The pixels of a box (left, top, right, bottom) of a screen, row by row
    (places in differing_pixels count within the box's rows of 640)."""
    left, top, right, bottom = box
    rows = []
    for y in range(top, bottom + 1):
        row = rgba[(y * ScreenWidth + left) * 4:(y * ScreenWidth + right + 1) * 4]
        rows.append(row.ljust(ScreenWidth * 4, b"\0"))
    return b"".join(rows)


def score_record(name, score):
    """One record of the score file: length, 15 bytes of name, the score."""
    raw = name.encode("ascii")
    return bytes([len(raw)]) + raw.ljust(15, b"\0") + struct.pack("<i", score)


def has_lucky_shot(scores):
    """Whether a score file's table holds a name but the seeded ones."""
    if not scores or len(scores) < 200:
        return False
    names = [scores[i * 20 + 1:i * 20 + 1 + scores[i * 20]] for i in range(10)]
    return any(not name.startswith(b"Seed") for name in names)


def replay_natively(recording, snap=""):
    """Replays the recording's bytes with the native program, headless, in a
    fresh folder: (exit code, stdout, stderr, folder). The folder holds
    present.log (a line per frame shown) and, with `snap` as
    BOOMVALE_REPLAY_SNAP, the chosen frames' pictures."""
    folder = tempfile.mkdtemp(prefix="boomvale-replay-")
    path = os.path.join(folder, "game.bvr")
    with open(path, "wb") as f:
        f.write(recording)
    env = {k: v for k, v in os.environ.items() if not k.startswith("BOOMVALE_")}
    env.update(BOOMVALE_DRIVER="headless", BOOMVALE_REPLAY=path, BOOMVALE_SNAPSHOTS=folder,
               BOOMVALE_PRESENT_LOG=os.path.join(folder, "present.log"), BOOMVALE_REPLAY_SNAP=snap)
    run = subprocess.run([NATIVE], cwd=folder, env=env, capture_output=True, timeout=120)
    return run.returncode, run.stdout.decode(errors="replace"), run.stderr.decode(errors="replace"), folder


def differs(a, b, box):
    """Whether a box (left, top, right, bottom) of two screens differs."""
    return differing_pixels(crop(a, box), crop(b, box))[0] > 0


# The battle's top bar (information bar, weapons, the mouse panel) and the
# field below it.
TOP_BAR = (0, 0, 639, 58)
FIELD = (0, 60, 639, 479)

# A kept recording's file name: the date and time of the game's start.
KEPT_NAME = r"^boomvale-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.bvr$"

# Puts games into the page's database of kept recordings, as a page would
# have kept them: arguments[0] is a list of [name, bytes] (bytes given as a
# length: that many zeros).
SEED_RECORDINGS = (
    "const done = arguments[arguments.length - 1]; const games = arguments[0];"
    "const open = indexedDB.open('boomvale-recordings', 1);"
    "open.onupgradeneeded = () => { open.result.createObjectStore('games', {keyPath: 'name'});"
    " open.result.createObjectStore('chunks'); };"
    "open.onsuccess = () => { const db = open.result; const t = db.transaction(['games', 'chunks'], 'readwrite');"
    " for (const [name, bytes] of games) {"
    "  t.objectStore('games').put({name, started: 0, bytes, ended: true, touched: 0});"
    "  t.objectStore('chunks').put(new Uint8Array(bytes), [name, 0]); }"
    " t.oncomplete = () => { db.close(); done(true); }; t.onerror = () => done(String(t.error)); };"
    "open.onerror = () => done(String(open.error));")

# The kept games' names and sizes, newest first, and for each the length of
# the bytes it holds, read through the page's own module.
KEPT_GAMES = (
    "const done = arguments[arguments.length - 1];"
    "import('./recordings.js').then(async (r) => { const kept = await r.openRecordings();"
    " const games = await kept.list(); const out = [];"
    " for (const g of games) out.push([g.name, g.bytes, (await kept.read(g.name)).length, g.live]);"
    " kept.db.close(); done(out); }).catch((e) => done(String(e)));")

# The windows the page must fit: (width, height, a phone's touch screen).
WINDOWS = [(390, 844, True), (844, 390, True), (1920, 1080, False), (1366, 768, False), (800, 600, False)]


class ServedPageTest(unittest.TestCase):
    """The built site served on loopback for a class's tests, and the native
    program's snapshots of the setup screen to compare the page with."""

    @classmethod
    def setUpClass(cls):
        cls.expected = run_native_script("setup")
        cls.server = ServedFolder(SITE).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__(None, None, None)


class PageTest(ServedPageTest):

    def setUp(self):
        self.browsers = []

    def tearDown(self):
        for browser in self.browsers:
            browser.close()

    def browser(self, width=1000, height=800):
        browser = Browser(width, height)
        self.browsers.append(browser)
        return browser

    def load(self, browser, query=""):
        browser.open(self.server.url("index.html" + query))
        browser.wait_for("window.boomvale && window.boomvale.frames > 0", 30,
                         "the page showed no frame")

    def expect_picture(self, browser, snapshot, what, box=None, folder=None):
        """Waits until the canvas equals a headless snapshot (or its part
        box = (left, top, right, bottom), edges included); fails naming the
        differing pixels."""
        want = read_png_rgba(os.path.join(folder or self.expected, snapshot + ".png"))
        deadline = time.monotonic() + PICTURE_TIMEOUT
        while True:
            got = browser.canvas_rgba()
            a, b = got, want
            if box:
                a, b = crop(got, box), crop(want, box)
            count, where = differing_pixels(a, b)
            if count == 0:
                return
            if time.monotonic() > deadline:
                self.fail(f"{what}: {count} pixels differ from {snapshot}.png, the first at {where}")
            time.sleep(0.1)

    def expect_clean_console(self, browser):
        errors = console_errors(browser.console())
        self.assertEqual(errors, [], "errors in the page's console")

    def shoot(self, browser, name):
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            browser.screenshot(os.path.join(SCREENSHOTS, name + ".png"))

    def quit_game(self, browser):
        """Esc on the setup screen, and "Maybe tomorrow." to the question
        for a new match: the program ends."""
        browser.keys(Keys.ESCAPE)
        time.sleep(0.5)
        browser.keys(Keys.END, Keys.ENTER)

    def read_file(self, browser, name):
        """A game file in the page's folder, as bytes (None when missing)."""
        data = browser.js(
            "try { return Array.from(window.boomvale.module.FS.readFile('/boomvale/' + arguments[0])); }"
            " catch (e) { return null; }", name)
        return None if data is None else bytes(data)

    def put_file(self, browser, name, data):
        """Saves a game file in the page the way the game does (a temporary
        file renamed over it), and waits until the page has stored it."""
        before = browser.js("return window.boomvale.stored || 0;")
        browser.js("const FS = window.boomvale.module.FS;"
                   "FS.writeFile('/boomvale/' + arguments[0] + '.new', new Uint8Array(arguments[1]));"
                   "FS.rename('/boomvale/' + arguments[0] + '.new', '/boomvale/' + arguments[0]);",
                   name, list(data))
        browser.wait_for(f"(window.boomvale.stored || 0) > {before} && !window.boomvale.storing")

    def start_lucky_demonstration(self, browser):
        """A demonstration (ten computer players; a key ends it) over a
        table whose lowest entry is below zero: any shot that lands is a
        lucky one."""
        self.load(browser)
        seeded = b"".join(score_record(f"Seed {i}", 9 - i) for i in range(9)) + score_record("Seed 9", -1)
        self.put_file(browser, "Boomvale.sco", seeded)
        self.load(browser, "?D")

    # The tests.

    def open_names_page(self, browser):
        """From the setup screen, as in the headless script: a click on
        Flight SoundFX turns it on, then End and Enter open the names page;
        each screen is checked against the headless run's."""
        self.expect_picture(browser, "setup", "the setup screen")
        browser.click_screen(200, 110)
        self.expect_picture(browser, "setup-clicked", "the setup screen after the click")
        browser.keys(Keys.END, Keys.ENTER)
        self.expect_picture(browser, "names", "the names page")

    def test_setup_screen_equals_the_headless_snapshot(self):
        browser = self.browser()
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        self.shoot(browser, "setup")
        self.expect_clean_console(browser)

    def test_keys_and_clicks_reach_the_game(self):
        browser = self.browser()
        self.load(browser)
        self.open_names_page(browser)
        self.assertEqual(browser.js("return window.scrollY;"), 0, "the page scrolled")
        self.expect_clean_console(browser)

    def test_audio_starts_with_the_first_click_and_sounds_the_tones_asked_for(self):
        browser = self.browser()
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        self.assertEqual(browser.js("return window.boomvale.speaker.state();"), "none",
                         "audio before the player's first click")
        browser.click_screen(200, 110)
        browser.wait_for("window.boomvale.speaker.state() === 'running'", 10,
                         "the audio did not start with the first click")
        browser.wait_for("window.boomvale.tones.length > 0", 10, "no tone after the click")
        # The oscillator plays the last tone asked for...
        browser.wait_for("window.boomvale.speaker.frequency() === window.boomvale.speaker.lastTone().hz",
                         10, "the oscillator does not play the tone asked for")
        # ... and the tones are those of the headless run of the same input.
        tones = browser.js("return window.boomvale.tones;")
        want = speaker_tones(os.path.join(self.expected, "speaker.log"))
        self.assertEqual(tones, want[:len(tones)])
        self.expect_clean_console(browser)

    def test_the_settings_survive_a_reload(self):
        browser = self.browser()
        self.load(browser)
        # The settings: Flight SoundFX on, then a match begins (the settings
        # are saved when the names are given).
        self.open_names_page(browser)
        # Both players human, named A and B.
        for name in ("A", "B"):
            browser.keys(Keys.ENTER)
            time.sleep(0.3)
            browser.keys(name, Keys.ENTER)
            time.sleep(0.3)
        browser.wait_for("window.boomvale.stored >= 1 && !window.boomvale.storing", 20,
                         "the settings were not stored")
        settings = self.read_file(browser, "Boomvale.ini")
        self.assertIsNotNone(settings)
        self.assertRegex(settings, rb"Flight SoundFX\s+Yes")
        browser.driver.refresh()
        browser.wait_for("window.boomvale && window.boomvale.frames > 0", 30)
        self.assertEqual(self.read_file(browser, "Boomvale.ini"), settings)
        # The setup screen shows them as the native program does when it
        # starts with the same file.
        self.expected_with_settings = run_native_with_files({"Boomvale.ini": settings})
        self.expect_picture(browser, "start", "the loaded settings",
                            folder=self.expected_with_settings)
        self.expect_clean_console(browser)

    def test_the_keys_the_game_uses_stay_with_the_game(self):
        browser = self.browser()
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        # A listener after the page's own sees whether the browser's meaning
        # of each key (help, scrolling, leaving the page) was turned off.
        browser.js("window.seen = [];"
                   "window.addEventListener('keydown', e => window.seen.push([e.code, e.defaultPrevented]));")
        keys = [Keys.F1, Keys.TAB, Keys.ARROW_UP, Keys.ARROW_DOWN, Keys.ARROW_LEFT, Keys.ARROW_RIGHT,
                Keys.SPACE, Keys.BACKSPACE, Keys.PAGE_DOWN, Keys.PAGE_UP, Keys.HOME, Keys.END]
        browser.keys(*keys)
        seen = browser.wait_for(f"window.seen.length >= {len(keys)} && window.seen")
        self.assertEqual([code for code, prevented in seen if not prevented], [],
                         "keys left to the browser")
        self.assertEqual(browser.js("return [window.scrollX, window.scrollY];"), [0, 0])
        self.expect_clean_console(browser)

    def test_the_waiting_setup_screen_leaves_the_tab_idle(self):
        browser = self.browser()
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        self.wait_kept(browser)
        time.sleep(0.5)
        state = "return [window.boomvale.frames, window.boomvale.waits, window.boomvale.keeper.stores];"
        before = browser.js(state)
        time.sleep(3)
        after = browser.js(state)
        self.assertEqual(after[0], before[0], "frames sent while nothing changed")
        # The program wakes a few times a second to look around; a loop that
        # polled without waiting would wake hundreds of times.
        self.assertLess(after[1] - before[1], 30, "the waiting program wakes too often")
        # Its waits are recorded, but stored only now and then (the last
        # picture's may still come).
        self.assertLessEqual(after[2] - before[2], 1, "the waiting game's recording is stored too often")
        self.expect_clean_console(browser)

    def test_the_end_shows_the_farewell_and_a_button_to_play_again(self):
        browser = self.browser()
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        # The screen stays on while the game shows, not after its end.
        browser.wait_for("window.boomvale.awake", 10, "the page did not keep the screen on")
        self.quit_game(browser)
        browser.wait_for("window.boomvale.exitCode === 0", 20, "the program did not end")
        browser.wait_for("!window.boomvale.awake", 10, "the screen is kept on after the end")
        self.assertTrue(browser.js("return document.getElementById('again').offsetParent !== null;"),
                        "no button to play again")
        self.assertFalse(browser.js("return document.getElementById('screen').offsetParent !== null;"),
                         "the screen still shows")
        browser.wait_for("document.getElementById('terminal').textContent.includes('Not your game ?')", 10,
                         "the farewell is not on the page")
        # The lines the native program writes (the play time aside).
        text = browser.js("return document.getElementById('terminal').textContent;")
        self.assertRegex(text, r"^\nYou played +\d+ seconds? BoomVale V2\.07\nNot your game \?\n?$")
        self.shoot(browser, "farewell")
        # The score file was saved at the end and stored.
        browser.wait_for("window.boomvale.stored >= 1 && !window.boomvale.storing", 10)
        origin = browser.js("return performance.timeOrigin;")
        browser.driver.find_element("id", "again").click()
        browser.wait_for(f"performance.timeOrigin !== {origin} && window.boomvale && window.boomvale.frames > 0",
                         30, "the button did not start a new game")
        self.expect_picture(browser, "setup", "the setup screen of the new game")
        self.expect_clean_console(browser)

    def test_the_usage_text_of_the_address_question_mark_is_shown(self):
        browser = self.browser()
        browser.open(self.server.url("index.html??"))
        browser.wait_for("window.boomvale && window.boomvale.exitCode === 0", 30, "the program did not end")
        native = subprocess.run([NATIVE, "?"], stdout=subprocess.PIPE, check=True,
                                env={"BOOMVALE_DRIVER": "headless"}).stdout.decode("utf-8")
        lines = [line.strip() for line in native.replace("\r", "\n").split("\n") if line.strip()]
        self.assertGreater(len(lines), 2)
        browser.wait_for("document.getElementById('terminal').textContent.length > 20")
        text = browser.js("return document.getElementById('terminal').textContent;")
        for line in lines:
            self.assertIn(line, text)
        self.assertTrue(browser.js("return document.getElementById('again').offsetParent !== null;"))
        # The end offers the plain game too, which starts without the
        # address's words.
        browser.driver.find_element("id", "play").click()
        browser.wait_for("window.location.search === '' && window.boomvale && window.boomvale.frames > 0", 30,
                         "the plain game did not start")
        self.expect_picture(browser, "setup", "the plain game's setup screen")
        self.expect_clean_console(browser)

    def test_two_tabs_keep_each_others_files(self):
        browser = self.browser()
        self.load(browser)
        first = browser.driver.current_window_handle
        browser.driver.switch_to.new_window("tab")
        self.load(browser)
        second = browser.driver.current_window_handle
        # The second tab ends its game: the score file is saved.
        self.quit_game(browser)
        browser.wait_for("window.boomvale.exitCode === 0 && window.boomvale.stored >= 1 "
                         "&& !window.boomvale.storing", 20)
        scores = self.read_file(browser, "Boomvale.sco")
        self.assertEqual(len(scores), 200)
        # The first tab, loaded before that save, saves its settings.
        browser.driver.switch_to.window(first)
        browser.keys(Keys.END, Keys.ENTER)
        time.sleep(0.5)
        for name in ("A", "B"):
            browser.keys(Keys.ENTER)
            time.sleep(0.3)
            browser.keys(name, Keys.ENTER)
            time.sleep(0.3)
        browser.wait_for("window.boomvale.stored >= 1 && !window.boomvale.storing", 20)
        settings = self.read_file(browser, "Boomvale.ini")
        # A new tab finds both files whole.
        browser.driver.switch_to.window(second)
        browser.driver.close()
        browser.driver.switch_to.window(first)
        browser.driver.switch_to.new_window("tab")
        self.load(browser)
        self.assertEqual(self.read_file(browser, "Boomvale.ini"), settings)
        self.assertEqual(self.read_file(browser, "Boomvale.sco"), scores)

    def test_a_lucky_shot_survives_a_reload(self):
        browser = self.browser()
        self.start_lucky_demonstration(browser)
        # Here every shot is a lucky one, and its table drops the keys that
        # came during the shot: keys come until one is taken.
        time.sleep(20)
        self.shoot(browser, "battle")
        for _ in range(100):
            if browser.js("return window.boomvale.exitCode !== null;"):
                break
            browser.keys("x")
            time.sleep(0.3)
        browser.wait_for("window.boomvale.exitCode === 0 && !window.boomvale.storing", 30,
                         "the demonstration did not end")
        # The end says what ended and offers the game as well as the
        # demonstration again.
        self.assertEqual(browser.js("return [document.getElementById('end-words').textContent,"
                                    " document.getElementById('again').textContent,"
                                    " document.getElementById('play').offsetParent !== null];"),
                         ["The demonstration has ended.", "Watch the demonstration again", True])
        scores = self.read_file(browser, "Boomvale.sco")
        self.assertEqual(len(scores), 200)
        self.assertTrue(has_lucky_shot(scores), f"no lucky shot in the table: {scores}")
        # After a reload the table is there, and the program reads it: what
        # it saves at its end is the same table.
        self.load(browser)
        self.assertEqual(self.read_file(browser, "Boomvale.sco"), scores)
        self.quit_game(browser)
        browser.wait_for("window.boomvale.exitCode === 0 && window.boomvale.stored >= 1 "
                         "&& !window.boomvale.storing", 20)
        self.assertEqual(self.read_file(browser, "Boomvale.sco"), scores)
        self.expect_clean_console(browser)

    def test_the_address_gives_the_arguments(self):
        # No mouse and an aiming error of 25 %: the setup screen shows both
        # as the native program started with M and F25 does.
        expected = run_native_with_files({}, arguments=("M", "F25"))
        browser = self.browser()
        self.load(browser, "?M&F25")
        self.expect_picture(browser, "start", "the setup screen of ?M&F25", folder=expected)
        self.expect_clean_console(browser)

    def test_clicks_land_on_their_pixel_at_twice_the_size_and_a_quick_one_counts(self):
        # A window room for twice the screen: the canvas is scaled by 2.
        browser = self.browser(1500, 1200)
        self.load(browser)
        self.assertEqual(browser.js("return window.boomvale.screen.scale();"), 2)
        self.assertEqual(browser.js("const r = document.querySelector('canvas').getBoundingClientRect();"
                                    "return [r.width, r.height];"), [1280, 960])
        self.expect_picture(browser, "setup", "the setup screen")
        # A click with no time between press and release still lasts long
        # enough for the game to see it.
        browser.click_screen(200, 110, hold=0)
        self.expect_picture(browser, "setup-clicked", "the setup screen after a quick click")
        self.expect_clean_console(browser)

    def test_a_game_recorded_in_the_page_replays_natively(self):
        """?record: the recording saved mid-game replays natively to the
        picture the page shows, and stops where it is cut short; the
        recording offered at the end replays to the same end and files."""
        browser = self.browser()
        self.load(browser, "?record")
        self.expect_picture(browser, "setup", "the setup screen")
        browser.click_screen(200, 110)
        self.expect_picture(browser, "setup-clicked", "the setup screen after the click")
        shown = browser.canvas_rgba()
        browser.driver.find_element("id", "save-recording").click()
        so_far = bytes(browser.js("return Array.from(window.boomvale.recordingBytes(true));"))
        self.assertTrue(so_far.startswith(b"BOOMVALE recording 1\n"))
        code, _, err, folder = replay_natively(so_far)
        self.assertEqual(code, 3, err)
        self.assertIn("cut short", err)
        with open(os.path.join(folder, "present.log"), encoding="ascii") as f:
            frames = len(f.read().splitlines())
        self.assertGreater(frames, 0)
        code, _, err, folder = replay_natively(so_far, snap=str(frames))
        last = read_png_rgba(os.path.join(folder, f"frame-{frames:06d}.png"))
        self.assertEqual(differing_pixels(last, shown), (0, None),
                         "the replay's last frame is not the page's picture")

        self.quit_game(browser)
        browser.wait_for("window.boomvale.exitCode === 0", 20, "the program did not end")
        browser.wait_for("window.boomvale.stored >= 1 && !window.boomvale.storing", 10)
        link = browser.driver.find_element("id", "end-recording")
        self.assertTrue(link.is_displayed(), "no recording is offered at the end")
        self.assertRegex(link.get_attribute("download"), KEPT_NAME)
        self.assertTrue(link.get_attribute("href").startswith("blob:"))
        whole = bytes(browser.js("return Array.from(window.boomvale.recordingBytes(false));"))
        code, out, err, folder = replay_natively(whole)
        self.assertEqual(code, 0, err)
        self.assertIn("Not your game ?", out)
        for name in ("Boomvale.ini", "Boomvale.sco"):
            path = os.path.join(folder, name)
            replayed = None
            if os.path.exists(path):
                with open(path, "rb") as f:
                    replayed = f.read()
            self.assertEqual(replayed, self.read_file(browser, name), f"{name} of the replay")
        self.expect_clean_console(browser)

    def kept_games(self, browser):
        games = browser.js_async(KEPT_GAMES)
        self.assertIsInstance(games, list, games)
        return games

    def wait_kept(self, browser):
        """Waits until the page has opened the kept recordings and begun
        its game's; the game's name."""
        browser.wait_for("window.boomvale.keeper && window.boomvale.keeper.game", 20,
                         "the game's recording was not begun")
        return browser.js("return window.boomvale.keeper.name;")

    def download(self, browser, selector):
        """Clicks the page's download link `selector`: its file's name and
        bytes."""
        browser.driver.find_element("css selector", selector).click()
        browser.wait_for(f"document.querySelector(\"{selector}\").href.startsWith('blob:')", 10,
                         "the link has no file")
        data = browser.js_async("const done = arguments[arguments.length - 1];"
                                "fetch(document.querySelector(arguments[0]).href).then((r) => r.arrayBuffer())"
                                ".then((b) => done(Array.from(new Uint8Array(b))));", selector)
        return browser.js("return document.querySelector(arguments[0]).download;", selector), bytes(data)

    def test_every_game_is_kept_and_the_list_gives_it_to_replay_natively(self):
        """A game played in the plain page is kept: after a reload it is in
        the Recordings list under its start's date and time, and the file
        the list gives replays natively to the game's end and files."""
        browser = self.browser()
        self.load(browser)
        name = self.wait_kept(browser)
        self.assertRegex("boomvale-" + name, KEPT_NAME)
        self.expect_picture(browser, "setup", "the setup screen")
        browser.click_screen(200, 110)
        self.expect_picture(browser, "setup-clicked", "the setup screen after the click")
        self.quit_game(browser)
        browser.wait_for("window.boomvale.exitCode === 0", 20, "the program did not end")
        browser.wait_for("window.boomvale.keeper.stores > 0 && !window.boomvale.keeper.storing", 10)
        whole = bytes(browser.js("return Array.from(window.boomvale.recordingBytes(false));"))
        link = browser.driver.find_element("id", "end-recording")
        self.assertEqual(link.get_attribute("download"), "boomvale-" + name)

        self.load(browser)
        current = self.wait_kept(browser)
        self.assertNotEqual(current, name)
        browser.driver.find_element("css selector", "#recordings summary").click()
        item = f"#recordings-list li[data-name='{name}']"
        browser.wait_for(f"document.querySelector(\"{item}\")", 10, "the game is not in the list")
        names = browser.js("return Array.from(document.querySelectorAll('#recordings-list li'), (li) => li.dataset.name);")
        self.assertEqual(names[:2], [current, name], "not newest first")
        self.assertIn("this game", browser.js(f"return document.querySelector(\"#recordings-list li[data-name='{current}']\").textContent;"))
        shown = browser.js(f"return document.querySelector(\"{item}\").textContent;")
        self.assertIn(name[:10] + " " + name[11:19].replace("-", ":"), shown)
        self.shoot(browser, "recordings")
        file_name, kept = self.download(browser, item + " a")
        self.assertEqual(file_name, "boomvale-" + name)
        self.assertEqual(kept, whole, "the kept recording is not the game's")
        code, out, err, folder = replay_natively(kept)
        self.assertEqual(code, 0, err)
        self.assertIn("Not your game ?", out)
        # The game being played is offered so far, and cannot be removed.
        self.assertEqual(browser.js(f"return document.querySelectorAll(\"#recordings-list li[data-name='{current}'] button\").length;"), 0)
        _, so_far = self.download(browser, f"#recordings-list li[data-name='{current}'] a")
        self.assertTrue(so_far.startswith(b"BOOMVALE recording 1\n"))
        # A kept game is removed by its button.
        browser.driver.find_element("css selector", item + " button").click()
        browser.wait_for(f"!document.querySelector(\"{item}\")", 10, "the game was not removed")
        self.assertNotIn(name, [g[0] for g in self.kept_games(browser)])
        self.expect_clean_console(browser)

    def test_a_tab_gone_mid_game_keeps_its_recording_up_to_two_seconds_before(self):
        """A demonstration (the program never waits for input: only the
        recorder's flushes every 2 s) in a tab that goes without a word (its
        pagehide and visibilitychange never reach the page, as in a crash):
        what is kept holds all that the program wrote up to half a second
        before (time for the browser to commit), and that is at most 2.5 s
        before the end; it replays natively up to its cut."""
        browser = self.browser()
        self.load(browser, "?D")
        name = self.wait_kept(browser)
        time.sleep(7)
        told = browser.js(
            "for (const [target, kind] of [[window, 'pagehide'], [document, 'visibilitychange']])"
            "  target.addEventListener(kind, (e) => e.stopImmediatePropagation(), true);"
            "const now = performance.now(); const told = window.boomvale.keeper.told;"
            "return [now, told.filter(([ms]) => ms <= now - 500)];")
        browser.driver.refresh()
        browser.wait_for("window.boomvale && window.boomvale.frames > 0", 30)
        now, before = told
        self.assertTrue(before, "the program wrote nothing")
        last_ms, last_length = before[-1]
        self.assertLessEqual(now - last_ms, 2500, "the program wrote nothing for more than 2 s")
        kept = {game[0]: game for game in self.kept_games(browser)}
        self.assertIn(name, kept)
        self.assertGreaterEqual(kept[name][2], last_length, "what the program wrote was not all kept")
        data = bytes(browser.js_async(
            "const done = arguments[arguments.length - 1];"
            "import('./recordings.js').then(async (r) => { const kept = await r.openRecordings();"
            " const b = await kept.read(arguments[0]); kept.db.close(); done(Array.from(b)); });", name))
        code, _, err, folder = replay_natively(data)
        self.assertEqual(code, 3, err)
        self.assertIn("cut short", err)
        with open(os.path.join(folder, "present.log"), encoding="ascii") as f:
            self.assertGreater(len(f.read().splitlines()), 100, "the replay showed too little")
        print(f"\nA tab gone unannounced kept {kept[name][2]} bytes; the program had written "
              f"{told[1][-1][1] if told[1] else 0} by {(now - last_ms) / 1000:.2f} s before it went",
              file=sys.stderr)
        # A tab reloaded as usual (its pagehide reaches the page) keeps also
        # what the program had gathered since it last wrote to the file.
        self.load(browser, "?D")
        name = self.wait_kept(browser)
        time.sleep(5)
        written = browser.js("return window.boomvale.recordingBytes(false).length;")
        browser.driver.refresh()
        browser.wait_for("window.boomvale && window.boomvale.frames > 0", 30)
        kept = {game[0]: game for game in self.kept_games(browser)}
        self.assertGreater(kept[name][2], written, "the tab's last part was not kept")

    def test_the_oldest_kept_recordings_go_but_never_a_game_being_played(self):
        browser = self.browser()
        self.load(browser, "?norecord")
        # 25 games of 1 KB, the oldest first.
        old = [[f"2020-01-01_10-{minute:02d}-00.bvr", 1024] for minute in range(25)]
        self.assertTrue(browser.js_async(SEED_RECORDINGS, old))
        self.load(browser)
        current = self.wait_kept(browser)
        browser.wait_for("window.boomvale.keeper.stores > 0 && !window.boomvale.keeper.storing", 10)
        games = self.kept_games(browser)
        self.assertEqual([g[0] for g in games], [current] + [n for n, _ in reversed(old)][:19])
        self.assertTrue(all(g[2] == g[1] for g in games), "a game's bytes are not its size")
        # 20 MB in all: three games of 8 MB (newer than this tab's game, so
        # that it would go first were it not being played) leave room for two.
        big = [[f"2099-01-01_10-0{i}-00.bvr", 8 << 20] for i in range(3)]
        self.assertTrue(browser.js_async(SEED_RECORDINGS, big))
        # A second tab of the same browser begins its game.
        first = browser.driver.current_window_handle
        browser.driver.switch_to.new_window("tab")
        self.load(browser)
        other_name = self.wait_kept(browser)
        browser.wait_for("window.boomvale.keeper.stores > 0 && !window.boomvale.keeper.storing", 10)
        games = self.kept_games(browser)
        names = [g[0] for g in games]
        self.assertIn(current, names, "the first tab's game was removed")
        self.assertIn(other_name, names)
        self.assertEqual([n for n in names if n.startswith("2099")], [big[2][0], big[1][0]])
        self.assertLessEqual(sum(g[1] for g in games), 20 << 20)
        self.assertEqual(next(g for g in games if g[0] == current)[3], True, "the first tab's game is not live")
        # The first tab's game goes on being kept.
        browser.driver.switch_to.window(first)
        stored = browser.js("return window.boomvale.keeper.storedBytes;")
        browser.keys(Keys.ARROW_DOWN)
        browser.wait_for(f"window.boomvale.keeper.storedBytes > {stored}", 10, "the first tab stored no more")
        self.assertIn(current, [g[0] for g in self.kept_games(browser)])
        self.expect_clean_console(browser)

    def test_norecord_records_nothing(self):
        browser = self.browser()
        self.load(browser, "?norecord")
        self.expect_picture(browser, "setup", "the setup screen")
        self.assertEqual(browser.js("return window.boomvale.module.ENV.BOOMVALE_RECORD;"), None)
        self.assertIsNone(browser.js("return window.boomvale.recordingBytes(true);"))
        self.assertIsNone(browser.js("return window.boomvale.keeper;"))
        self.assertFalse(browser.driver.find_element("id", "save-recording").is_displayed())
        browser.driver.find_element("css selector", "#recordings summary").click()
        browser.wait_for("window.boomvale.recordingsShown > 0", 10)
        self.assertIn("not recorded", browser.driver.find_element("id", "recordings-note").text)
        self.assertEqual(self.kept_games(browser), [])
        self.quit_game(browser)
        browser.wait_for("window.boomvale.exitCode === 0", 20, "the program did not end")
        self.assertFalse(browser.driver.find_element("id", "end-recording").is_displayed())
        self.assertEqual(self.kept_games(browser), [])
        self.expect_clean_console(browser)

    def test_without_indexeddb_the_game_plays_and_the_page_says_so(self):
        browser = self.browser()
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "Object.defineProperty(window, 'indexedDB', {value: undefined});"})
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        browser.wait_for("window.boomvale.keeper.problem", 10, "no problem was told")
        note = browser.driver.find_element("id", "recordings-note").get_attribute("textContent")
        self.assertIn("cannot be kept", note)
        browser.click_screen(200, 110)
        self.expect_picture(browser, "setup-clicked", "the setup screen after the click")
        so_far = bytes(browser.js("return Array.from(window.boomvale.recordingBytes(true));"))
        self.assertTrue(so_far.startswith(b"BOOMVALE recording 1\n"))
        self.expect_clean_console(browser)

    def test_a_full_storage_leaves_the_game_playing_and_says_so(self):
        browser = self.browser()
        self.load(browser)
        self.wait_kept(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        # The storage refuses every recording's bytes from now on.
        browser.js("const put = IDBObjectStore.prototype.put;"
                   "IDBObjectStore.prototype.put = function(...args) {"
                   "  if (this.name === 'chunks') throw new DOMException('The storage is full', 'QuotaExceededError');"
                   "  return put.apply(this, args); };")
        browser.click_screen(200, 110)
        self.expect_picture(browser, "setup-clicked", "the setup screen after the click")
        browser.wait_for("window.boomvale.keeper.problem", 10, "the full storage was not told")
        self.assertIn("QuotaExceededError", browser.driver.find_element("id", "recordings-note").get_attribute("textContent"))
        browser.keys(Keys.END, Keys.ENTER)
        self.expect_picture(browser, "names", "the names page")
        self.assertIsNone(browser.js("return window.boomvale.exitCode;"))
        so_far = bytes(browser.js("return Array.from(window.boomvale.recordingBytes(true));"))
        self.assertTrue(so_far.startswith(b"BOOMVALE recording 1\n"))
        self.expect_clean_console(browser)

    def test_alt_enter_and_the_button_switch_to_full_screen(self):
        browser = self.browser()
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        browser.chord(Keys.ALT, Keys.ENTER)
        browser.wait_for("document.fullscreenElement !== null", 10, "Alt+Enter did not go full screen")
        browser.chord(Keys.ALT, Keys.ENTER)
        browser.wait_for("document.fullscreenElement === null", 10, "Alt+Enter did not come back")
        browser.driver.find_element("css selector", "button.boomvale-fullscreen").click()
        browser.wait_for("document.fullscreenElement !== null", 10, "the button did not go full screen")
        # The game saw none of it: the setup screen is as it was.
        self.expect_picture(browser, "setup", "the setup screen after Alt+Enter", box=(0, 0, 639, 400))
        self.expect_clean_console(browser)


    # Phones and tablets: the picture fitted to every window, the game
    # played by touch, and the page's promises around it.

    def phone(self, width=390, height=844):
        browser = Browser(width, height, phone=True)
        self.browsers.append(browser)
        return browser

    def pad(self, browser, name, hold=0.08):
        browser.tap(f'[data-pad="{name}"]', hold)
        time.sleep(0.25)

    def wait_change(self, browser, before, box, what, act=None, timeout=PICTURE_TIMEOUT):
        """Waits until the box of the canvas differs from `before` (acting
        again and again with `act` while it does not); the new picture."""
        deadline = time.monotonic() + timeout
        while True:
            if act:
                act()
            time.sleep(0.3)
            now = browser.canvas_rgba()
            if differs(now, before, box):
                return now
            if time.monotonic() > deadline:
                self.fail(f"{what}: the picture did not change")

    def test_the_picture_lies_inside_the_viewport_at_every_size(self):
        for width, height, phone in WINDOWS:
            with self.subTest(window=f"{width}x{height}"):
                browser = self.phone(width, height) if phone else self.browser(width, height)
                self.load(browser)
                share, outside = browser.viewport_share()
                print(f"\n{width}x{height}{' phone' if phone else ''}: the picture takes "
                      f"{100 * share:.0f} % of the viewport, {outside} pixels outside it", file=sys.stderr)
                self.assertEqual(outside, 0)
                # Nothing scrolls, and the page's controls are inside too.
                self.assertEqual(browser.js("return [document.documentElement.scrollWidth <= innerWidth,"
                                            " document.documentElement.scrollHeight <= innerHeight];"),
                                 [True, True])
                self.assertEqual(browser.viewport_share("#controls")[1], 0)
                if phone:
                    # Upright the game takes the whole width, turned the
                    # whole height.
                    left, top, w, h = browser.element_box("canvas.boomvale-screen")
                    self.assertAlmostEqual(w if width < height else h, min(width, height), delta=1)
                    self.assertTrue(browser.js("return !document.querySelector('.boomvale-touch').hidden;"),
                                    "no touch controls on a touch screen")
                self.shoot(browser, f"window-{width}x{height}")
                browser.close()
                self.browsers.remove(browser)

    def test_a_phone_player_names_two_players_and_plays_by_touch(self):
        browser = self.phone()
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        # A tap on the picture is a left click where the finger is.
        browser.tap_screen(200, 110)
        self.expect_picture(browser, "setup-clicked", "the setup screen after the tap")
        # The pad's arrows move the menu's highlight to its last item, and
        # Fire chooses it, as End and Enter do.
        for _ in range(9):
            self.pad(browser, "power-down")
        self.pad(browser, "fire")
        self.expect_picture(browser, "names", "the names page")
        # Player 1 human, its name typed with the device's keyboard field.
        self.pad(browser, "fire")
        browser.tap("#boomvale-type")
        field = browser.driver.find_element("id", "boomvale-type")
        self.assertEqual(browser.js("return document.activeElement.id;"), "boomvale-type")
        field.send_keys("Zed")
        field.send_keys(Keys.BACKSPACE)
        field.send_keys("ora")
        self.expect_picture(browser, "names-typed", "the name typed in the field")
        self.shoot(browser, "phone-names")
        field.send_keys(Keys.ENTER)
        time.sleep(0.3)
        # Player 2 human too, named B; the match begins.
        self.pad(browser, "fire")
        field.send_keys("B", Keys.ENTER)
        time.sleep(0.5)
        browser.js("document.activeElement.blur();")
        # The battle takes keys once its tanks have landed: power up until
        # the information bar shows it.
        before = browser.canvas_rgba()
        shown = self.wait_change(browser, before, TOP_BAR, "power up", lambda: self.pad(browser, "power-up"),
                                 timeout=60)
        for name in ("angle-left", "weapon-next", "right-button"):
            with self.subTest(pad=name):
                self.pad(browser, name)
                shown = self.wait_change(browser, shown, TOP_BAR, name)
        self.shoot(browser, "phone-battle")
        # The mouse panel goes again, and Fire fires: the shot flies.
        self.pad(browser, "right-button")
        shown = self.wait_change(browser, shown, TOP_BAR, "the mouse panel hidden")
        tones = browser.js("return window.boomvale.tones.length;")
        self.pad(browser, "fire")
        self.wait_change(browser, shown, FIELD, "the shot")
        browser.wait_for(f"window.boomvale.tones.length > {tones}", 10, "the shot made no sound")
        self.expect_clean_console(browser)

    def test_touch_controls_come_with_touch_and_go_with_a_key_unless_chosen(self):
        browser = self.phone()
        self.load(browser)
        shown = "!document.querySelector('.boomvale-touch').hidden"
        self.assertTrue(browser.js(f"return {shown};"), "no touch controls on a touch screen")
        # A held pad button repeats its key, and stops when let go.
        sent = browser.js("return window.boomvale.keysSent;")
        browser.tap('[data-pad="power-down"]', hold=1.5)
        held = browser.js("return window.boomvale.keysSent;") - sent
        self.assertGreaterEqual(held, 3, "a held pad button did not repeat")
        time.sleep(0.5)
        self.assertEqual(browser.js("return window.boomvale.keysSent;") - sent, held, "the key went on")
        # A key of a keyboard hides them; the switch brings them back, and
        # the page keeps that choice.
        browser.keys(Keys.ARROW_UP)
        browser.wait_for(f"!({shown})", 5, "a key did not hide the touch controls")
        browser.tap("#boomvale-touch-toggle")
        browser.wait_for(shown, 5, "the switch did not show them")
        browser.keys(Keys.ARROW_UP)
        time.sleep(0.3)
        self.assertTrue(browser.js(f"return {shown};"), "a key hid the controls the player chose")
        # Switched off, they stay off on this touch screen, also after a
        # reload.
        browser.tap("#boomvale-touch-toggle")
        browser.wait_for(f"!({shown})", 5, "the switch did not hide them")
        self.load(browser)
        browser.tap_screen(320, 240)
        time.sleep(0.3)
        self.assertFalse(browser.js(f"return {shown} || document.getElementById('boomvale-touch-toggle').checked;"),
                         "the choice was not kept")
        self.expect_clean_console(browser)

    def test_a_repeated_click_at_one_point_is_taken(self):
        browser = self.browser()
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        browser.click_screen(200, 110)
        self.expect_picture(browser, "setup-clicked", "Flight SoundFX turned on")
        # Down moves the highlight, and the game's cursor with it, to the
        # next item; a click where the pointer still is turns Flight
        # SoundFX off again and leaves the walls alone.
        browser.keys(Keys.ARROW_DOWN)
        time.sleep(0.5)
        browser.click_screen(200, 110)
        expected = run_native_with_files({}, script="wait 500\nclick 200 110 left\nwait 500\nkey Down\nwait 500\n"
                                                    "click 200 110 left\nwait 500\nsnap start\n")
        self.expect_picture(browser, "start", "the second click at the same point", folder=expected)
        self.expect_clean_console(browser)

    def test_a_held_button_is_let_go_when_the_page_loses_the_player(self):
        # (what happens, the JavaScript that makes it happen)
        cases = [
            ("the window loses the focus", "window.dispatchEvent(new Event('blur'));"),
            ("the page is hidden", "Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                                   "document.dispatchEvent(new Event('visibilitychange'));"),
            ("the pointer is cancelled", "document.querySelector('canvas.boomvale-screen').dispatchEvent("
                                         "new PointerEvent('pointercancel', {pointerId: window.heldId}));"),
        ]
        browser = self.browser()
        self.load(browser)
        self.expect_picture(browser, "setup", "the setup screen")
        browser.js("document.querySelector('canvas.boomvale-screen').addEventListener('pointerdown',"
                   " (e) => { window.heldId = e.pointerId; });")
        for what, happen in cases:
            with self.subTest(what):
                actions = ActionBuilder(browser.driver)
                canvas = browser.driver.find_element("css selector", "canvas.boomvale-screen")
                actions.pointer_action.move_to(canvas, 0, 150)
                actions.pointer_action.pointer_down(MouseButton.RIGHT)
                actions.perform()
                browser.wait_for("window.boomvale.buttons[1]", 5, "the right button was not pressed")
                browser.js(happen)
                self.assertEqual(browser.js("return window.boomvale.buttons;"), [False, False])
                browser.js("delete document.hidden;")
                release = ActionBuilder(browser.driver)
                release.pointer_action.pointer_up(MouseButton.RIGHT)
                release.perform()

    def test_a_lucky_shot_is_kept_by_a_tab_reloaded_before_the_end(self):
        browser = self.browser()
        self.start_lucky_demonstration(browser)
        # The tab is reloaded as soon as the page has stored the table that
        # its first lucky shot wrote, long before the end.
        deadline = time.monotonic() + 90
        while not has_lucky_shot(self.read_file(browser, "Boomvale.sco")):
            self.assertLess(time.monotonic(), deadline, "no lucky shot was written")
            time.sleep(0.2)
        browser.wait_for("window.boomvale.stored >= 1 && !window.boomvale.storing", 20, "the table was not stored")
        scores = self.read_file(browser, "Boomvale.sco")
        self.assertIsNone(browser.js("return window.boomvale.exitCode;"), "the demonstration ended")
        self.load(browser)
        self.assertEqual(self.read_file(browser, "Boomvale.sco"), scores)

    def test_a_file_not_yet_stored_is_stored_when_the_tab_is_hidden_or_left(self):
        browser = self.browser()
        self.load(browser)
        for event in ("pagehide", "visibilitychange"):
            with self.subTest(event):
                data = score_record(event, 1) * 10
                before = browser.js("return window.boomvale.stored || 0;")
                browser.js("window.boomvale.module.FS.writeFile('/boomvale/Boomvale.sco', new Uint8Array(arguments[0]));"
                           "Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                           "window.dispatchEvent(new Event(arguments[1])); document.dispatchEvent(new Event(arguments[1]));"
                           "delete document.hidden;", list(data), event)
                browser.wait_for(f"window.boomvale.stored > {before} && !window.boomvale.storing", 10,
                                 "nothing was stored")
        browser.driver.refresh()
        browser.wait_for("window.boomvale && window.boomvale.frames > 0", 30)
        self.assertEqual(self.read_file(browser, "Boomvale.sco"), score_record("visibilitychange", 1) * 10)

    def test_a_hidden_tab_does_not_store_its_stale_copy_over_a_newer_save(self):
        browser = self.browser()
        self.load(browser)
        self.put_file(browser, "Boomvale.sco", score_record("Old", 1) * 10)
        self.load(browser)
        # Another tab stores a newer table (written straight into the
        # page's IndexedDB, as that tab's save does); then this tab, which
        # loaded the old one and saved nothing, is hidden and left.
        newer = score_record("New", 2) * 10
        self.assertTrue(browser.js_async(
            "const done = arguments[arguments.length - 1]; const open = indexedDB.open('/boomvale');"
            "open.onsuccess = () => { const db = open.result; const t = db.transaction(['FILE_DATA'], 'readwrite');"
            " t.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33188,"
            "  contents: new Uint8Array(arguments[0])}, '/boomvale/Boomvale.sco');"
            " t.oncomplete = () => { db.close(); done(true); }; t.onerror = () => done(false); };"
            "open.onerror = () => done(false);", list(newer)))
        stored = browser.js("return window.boomvale.stored || 0;")
        browser.js("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                   "document.dispatchEvent(new Event('visibilitychange'));"
                   "window.dispatchEvent(new Event('pagehide')); delete document.hidden;")
        time.sleep(1)
        self.assertEqual(browser.js("return window.boomvale.stored || 0;"), stored, "the stale copy was stored")
        self.load(browser)
        self.assertEqual(self.read_file(browser, "Boomvale.sco"), newer)

    def test_the_sound_switch_and_the_hint(self):
        browser = self.browser()
        self.load(browser)
        self.assertTrue(browser.js("return !document.getElementById('sound-hint').hidden;"))
        browser.click_screen(200, 110)
        browser.wait_for("window.boomvale.speaker.state() === 'running'", 10)
        browser.wait_for("document.getElementById('sound-hint').hidden", 5, "the hint stayed")
        browser.driver.find_element("id", "sound-on").click()
        self.assertEqual(browser.js("return window.boomvale.speaker.volume();"), 0)
        browser.driver.find_element("id", "sound-on").click()
        self.assertEqual(browser.js("return window.boomvale.speaker.volume();"), 0.5)
        # The switch keeps the focus, but not the game's keys.
        self.assertEqual(browser.js("return document.activeElement.id;"), "sound-on")
        sent = browser.js("return window.boomvale.keysSent;")
        browser.keys(Keys.ARROW_DOWN)
        browser.wait_for(f"window.boomvale.keysSent > {sent}", 5, "the key stayed with the switch")
