# SPDX-License-Identifier: GPL-2.0-or-later
"""A game controller for page tests and measurements: the page's
navigator.getGamepads() is replaced before its scripts run (DevTools'
Page.addScriptToEvaluateOnNewDocument), and the test connects a pad of the
standard mapping, presses its buttons and tilts its sticks. The page's
requestAnimationFrame calls are counted, so that a test sees whether it
polls.

    pad = FakeGamepad(browser)       # before browser.open(...)
    browser.open(url)
    pad.connect()                    # as 'gamepadconnected' after a press
    pad.press(0)                     # south: down for `hold` seconds, up
    pad.button(12, 1.0); pad.button(12, 0.0)
    pad.axis(2, 1.0)                 # the right stick full right
    pad.frames()                     # requestAnimationFrame calls so far
    pad.reads()                      # navigator.getGamepads() calls so far
    pad.disconnect()
"""

import time

# Runs in the page before its own scripts.
STUB = r"""
(() => {
  let pad = null;
  let frames = 0;
  let reads = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => { frames += 1; return request(f); };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: function getGamepads() { reads += 1; return [pad, null, null, null]; },
  });
  const button = (value) => ({ pressed: value > 0, touched: value > 0, value });
  const announce = (type) => {
    const event = new Event(type);
    event.gamepad = pad;
    window.dispatchEvent(event);
  };
  window.fakeGamepad = {
    frames: () => frames,
    reads: () => reads,
    connect() {
      pad = { index: 0, id: 'Test pad (STANDARD GAMEPAD)', connected: true, mapping: 'standard',
              timestamp: performance.now(), buttons: Array.from({ length: 17 }, () => button(0)),
              axes: [0, 0, 0, 0] };
      announce('gamepadconnected');
    },
    disconnect() {
      if (!pad) return;
      pad.connected = false;
      const gone = pad;
      pad = null;
      const event = new Event('gamepaddisconnected');
      event.gamepad = gone;
      window.dispatchEvent(event);
    },
    button(index, value) {
      pad.buttons[index] = button(value);
      pad.timestamp = performance.now();
    },
    axis(index, value) {
      pad.axes[index] = value;
      pad.timestamp = performance.now();
    },
  };
})();
"""

# The standard mapping's buttons the tests use.
SOUTH, EAST, WEST, NORTH = 0, 1, 2, 3
RIGHT_STICK_CLICK = 11
UP, DOWN, LEFT, RIGHT = 12, 13, 14, 15
RIGHT_X, RIGHT_Y = 2, 3


class FakeGamepad:
    def __init__(self, browser):
        self.browser = browser
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": STUB})

    def connect(self):
        self.browser.js("window.fakeGamepad.connect();")

    def disconnect(self):
        self.browser.js("window.fakeGamepad.disconnect();")

    def button(self, index, value):
        self.browser.js("window.fakeGamepad.button(arguments[0], arguments[1]);", index, value)

    def axis(self, index, value):
        self.browser.js("window.fakeGamepad.axis(arguments[0], arguments[1]);", index, value)

    def press(self, index, hold=0.1, after=0.2):
        """A button down for `hold` seconds (shorter than a repeat's delay),
        then up, and a pause."""
        self.button(index, 1.0)
        time.sleep(hold)
        self.button(index, 0.0)
        time.sleep(after)

    def frames(self):
        return self.browser.js("return window.fakeGamepad.frames();")

    def reads(self):
        """navigator.getGamepads() calls so far."""
        return self.browser.js("return window.fakeGamepad.reads();")
