# SPDX-License-Identifier: GPL-2.0-or-later
"""A game controller in the browser page, in headless Chromium: the page's
Gamepad API is a stub (fake_gamepad.py) with a pad of the standard mapping.
The pad's right stick steers the game's cursor onto a setup item and its
click clicks it, the d-pad and the south button open the names page, the
south button keeps the names shown and fires a shot in the battle that
follows; a tab without a pad asks for no animation frames, one with a pad
connected and untouched reads it now and then (not every frame), sends the
game nothing and leaves it asleep, and a
direction held while the window loses the focus stops repeating until it is
pressed again.

Run by tests/web/run, like test_page.py (the same BOOMVALE_SITE and
BOOMVALE_NATIVE).
"""

import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness import Browser, console_errors, differing_pixels, read_png_rgba  # noqa: E402
from fake_gamepad import (FakeGamepad, SOUTH, RIGHT_STICK_CLICK, DOWN, LEFT,  # noqa: E402
                          RIGHT_X, RIGHT_Y)
from test_page import ServedPageTest, PICTURE_TIMEOUT, TOP_BAR, FIELD, differs  # noqa: E402

CURSOR = "[window.boomvale.module._boomvale_cursor_x(), window.boomvale.module._boomvale_cursor_y()]"


def tilt(distance):
    """How far to tilt the stick toward a point `distance` pixels away: all
    the way when far, slightly (a few pixels a second) when near."""
    if distance == 0:
        return 0.0
    size = 1.0 if abs(distance) > 60 else 0.6 if abs(distance) > 12 else 0.36
    return size if distance > 0 else -size


class GamepadPageTest(ServedPageTest):
    def setUp(self):
        self.browser = Browser()
        self.pad = FakeGamepad(self.browser)
        self.browser.open(self.server.url("index.html"))
        self.browser.wait_for("window.boomvale && window.boomvale.frames > 0", 30, "the page showed no frame")

    def tearDown(self):
        self.browser.close()

    def expect_picture(self, snapshot, what):
        want = read_png_rgba(os.path.join(self.expected, snapshot + ".png"))
        deadline = time.monotonic() + PICTURE_TIMEOUT
        while True:
            count, where = differing_pixels(self.browser.canvas_rgba(), want)
            if count == 0:
                return
            if time.monotonic() > deadline:
                self.fail(f"{what}: {count} pixels differ from {snapshot}.png, the first at {where}")
            time.sleep(0.1)

    def wait_change(self, before, box, what, act=None, timeout=PICTURE_TIMEOUT):
        """Waits until the box of the canvas differs from `before` (acting
        with `act` again and again meanwhile); the new picture."""
        deadline = time.monotonic() + timeout
        while True:
            if act:
                act()
            time.sleep(0.3)
            now = self.browser.canvas_rgba()
            if differs(now, before, box):
                return now
            if time.monotonic() > deadline:
                self.fail(f"{what}: the picture did not change")

    def wait_still(self, seconds=1.0, timeout=60):
        """Waits until neither the picture nor the speaker changed for
        `seconds`; the picture."""
        deadline = time.monotonic() + timeout
        state = "[window.boomvale.frames, window.boomvale.tones.length]"
        last, since = self.browser.js(f"return {state};"), time.monotonic()
        while time.monotonic() - since < seconds:
            self.assertLess(time.monotonic(), deadline, "the game never came to rest")
            time.sleep(0.1)
            now = self.browser.js(f"return {state};")
            if now != last:
                last, since = now, time.monotonic()
        return self.browser.canvas_rgba()

    def steer_cursor(self, x, y, timeout=PICTURE_TIMEOUT):
        """Tilts the right stick toward (x, y), as a player watching the
        cursor would, until the game's cursor rests there."""
        deadline = time.monotonic() + timeout
        resting = 0
        while resting < 3:
            self.assertLess(time.monotonic(), deadline, "the cursor did not get there")
            at = self.browser.js(f"return {CURSOR};")
            self.pad.axis(RIGHT_X, tilt(x - at[0]))
            self.pad.axis(RIGHT_Y, tilt(y - at[1]))
            resting = resting + 1 if at == [x, y] else 0
            time.sleep(0.02)

    def keys_sent(self):
        return self.browser.js("return window.boomvale.keysSent;")

    def test_a_pad_clicks_names_the_players_and_fires(self):
        self.expect_picture("setup", "the setup screen")
        self.pad.connect()
        # The right stick brings the cursor onto Flight SoundFX, its click
        # turns it on.
        self.steer_cursor(200, 110)
        self.pad.press(RIGHT_STICK_CLICK)
        self.expect_picture("setup-clicked", "the setup screen after the stick's click")
        # The d-pad moves the highlight to the last item, south chooses it.
        for _ in range(9):
            self.pad.press(DOWN)
        self.pad.press(SOUTH)
        self.expect_picture("names", "the names page")
        # South makes each player human and keeps the name shown; the
        # match begins.
        for _ in range(4):
            self.pad.press(SOUTH, after=0.4)
        # The battle takes keys once its tanks have landed and all is
        # still: the d-pad turns the barrel.
        still = self.wait_still()
        self.pad.press(LEFT)
        self.wait_change(still, TOP_BAR, "the barrel turned")
        still = self.wait_still()
        tones = self.browser.js("return window.boomvale.tones.length;")
        self.pad.press(SOUTH)
        self.wait_change(still, FIELD, "the shot")
        self.browser.wait_for(f"window.boomvale.tones.length > {tones}", 10, "the shot made no sound")
        self.assertEqual(console_errors(self.browser.console()), [])

    def test_no_frames_without_a_pad_and_an_untouched_pad_leaves_the_game_asleep(self):
        self.expect_picture("setup", "the setup screen")
        time.sleep(0.5)
        idle = ("[window.fakeGamepad.frames(), window.fakeGamepad.reads(), window.boomvale.frames,"
                " window.boomvale.waits, window.boomvale.keysSent]")
        before = self.browser.js(f"return {idle};")
        time.sleep(2)
        after = self.browser.js(f"return {idle};")
        self.assertEqual(after[:2], before[:2], "animation frames asked for or pads read without a pad")
        # A pad connected and untouched: read now and then, not every
        # frame; nothing reaches the game and the program sleeps as it did.
        self.pad.connect()
        time.sleep(0.5)
        before = self.browser.js(f"return {idle};")
        time.sleep(3)
        after = self.browser.js(f"return {idle};")
        self.assertEqual(after[0], before[0], "an untouched pad is read every frame")
        self.assertGreater(after[1] - before[1], 5, "the connected pad is not read")
        self.assertEqual(after[2], before[2], "frames sent while nothing changed")
        self.assertEqual(after[4], before[4], "keys sent by an untouched pad")
        self.assertLess(after[3] - before[3], 30, "the waiting program wakes too often")
        # Gone: no more reads.
        self.pad.disconnect()
        time.sleep(0.2)
        before = self.browser.js(f"return {idle};")
        time.sleep(1)
        self.assertEqual(self.browser.js(f"return {idle};")[:2], before[:2], "the pad is read after it left")

    def test_a_held_direction_stops_with_the_focus_and_counts_again_when_pressed_again(self):
        self.expect_picture("setup", "the setup screen")
        self.pad.connect()
        sent = self.keys_sent()
        self.pad.button(DOWN, 1.0)
        time.sleep(1.0)
        self.assertGreater(self.keys_sent() - sent, 3, "the held direction did not repeat")
        self.browser.js("window.dispatchEvent(new Event('blur'));")
        time.sleep(0.1)
        sent = self.keys_sent()
        time.sleep(1.0)
        self.assertEqual(self.keys_sent(), sent, "the direction went on after the focus was lost")
        self.pad.button(DOWN, 0.0)
        time.sleep(0.2)
        self.pad.press(DOWN)
        self.assertEqual(self.keys_sent(), sent + 1, "pressed again, the direction did nothing")


if __name__ == "__main__":
    unittest.main(verbosity=2)
