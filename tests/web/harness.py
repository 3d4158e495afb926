# SPDX-License-Identifier: GPL-2.0-or-later
"""Browser tests of BoomVale's pages: a folder served on loopback, headless
Chromium driven by Selenium, and helpers that read the page's canvas.

Used by the tests of this folder, and by any page test beside them:

    with ServedFolder("build-web/site") as server, Browser() as browser:
        browser.open(server.url("index.html?M"))
        browser.wait_for("window.boomvale && window.boomvale.frames > 0")
        pixels = browser.canvas_rgba()        # 640 * 480 * 4 bytes

ServedFolder(folder, address) serves a folder on 127.0.0.1 or another
                          loopback address (a free port) from a
                          thread; .url(path) gives an address in it.
Browser(width, height, profile=None, phone=False) starts headless Chromium
                          (Debian's chromium and chromium-driver) with a
                          window of that size; a profile folder keeps the
                          page's storage across two Browser objects. A
                          phone is Chromium's mobile emulation: a viewport
                          of exactly that size, three device pixels to a
                          CSS pixel, touch instead of a mouse.
  .driver                 the Selenium WebDriver
  .open(url), .js(code, *args), .js_async(code, *args)
  .wait_for(expression, timeout)   until the JavaScript expression is true
  .canvas_rgba(selector)  the canvas's pixels, RGBA bytes
  .click_screen(x, y, button, hold)  a click on pixel (x, y) of the game's
                          screen, through the canvas's scale
  .touch(x, y, hold)      a finger on the page's point (x, y) (client
                          coordinates) for `hold` seconds (DevTools' touch
                          events, which the page sees as touch pointers)
  .tap_screen(x, y, hold) a touch on pixel (x, y) of the game's screen
  .tap(selector, hold)    a touch in the middle of the page's element
  .viewport_share(selector) the share of the viewport the element covers,
                          and how many of its pixels lie outside it
  .keys(*keys)            key presses sent to the page (Selenium Keys)
  .chord(modifier, key)   a key pressed with a modifier held (Alt+Enter)
  .console_errors()       the page's console messages of level SEVERE
  .screenshot(path)       a PNG of the window
read_png_rgba(path)       a PNG file's pixels as RGBA bytes (python3-pil)
"""

import base64
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton

CHROMIUM = os.environ.get("BOOMVALE_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("BOOMVALE_CHROMEDRIVER", "/usr/bin/chromedriver")
ScreenWidth, ScreenHeight = 640, 480


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # WebAssembly is compiled while it streams in only with its own type.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class ServedFolder:
    """A folder served over HTTP on 127.0.0.1 (or another loopback address),
    on a port the system picks."""

    def __init__(self, folder, address="127.0.0.1"):
        self.folder = os.path.abspath(folder)
        self.address = address
        handler = functools.partial(_QuietHandler, directory=self.folder)
        self.server = http.server.ThreadingHTTPServer((address, 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def url(self, path=""):
        return f"http://{self.address}:{self.server.server_address[1]}/{path}"

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """Headless Chromium under Selenium."""

    def __init__(self, width=1000, height=800, profile=None, phone=False):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", f"--window-size={width},{height}",
                         "--no-first-run", "--no-default-browser-check"):
            options.add_argument(argument)
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="boomvale-chromium-")
        options.add_argument(f"--user-data-dir={self.profile}")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(60)
        if phone:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {
                "enabled": True, "maxTouchPoints": 5})

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.driver:
            self.driver.quit()
            self.driver = None
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        self.driver.get(url)

    def js(self, code, *args):
        return self.driver.execute_script(code, *args)

    def js_async(self, code, *args):
        return self.driver.execute_async_script(code, *args)

    def wait_for(self, expression, timeout=20.0, message=None):
        """Waits until the JavaScript expression is true; its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.js(f"return ({expression});")
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(message or f"timed out waiting for: {expression}")
            time.sleep(0.05)

    def canvas_rgba(self, selector="canvas.boomvale-screen"):
        data = self.js(
            "const c = document.querySelector(arguments[0]);"
            "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "let s = ''; for (let i = 0; i < d.length; i += 32768)"
            "  s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));"
            "return btoa(s);", selector)
        return base64.b64decode(data)

    def click_screen(self, x, y, button="left", selector="canvas.boomvale-screen", hold=0.1):
        """A click on pixel (x, y) of the 640 x 480 screen, through its
        scale, the button held `hold` seconds."""
        canvas = self.driver.find_element("css selector", selector)
        box = self.js("const r = arguments[0].getBoundingClientRect();"
                      "return [r.left, r.top, r.width, r.height];", canvas)
        scale_x, scale_y = box[2] / ScreenWidth, box[3] / ScreenHeight
        # The middle of the screen pixel, relative to the canvas's middle.
        dx = int((x + 0.5) * scale_x - box[2] / 2)
        dy = int((y + 0.5) * scale_y - box[3] / 2)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to(canvas, dx, dy)
        which = MouseButton.LEFT if button == "left" else MouseButton.RIGHT
        actions.pointer_action.pointer_down(which)
        if hold:
            actions.pointer_action.pause(hold)
        actions.pointer_action.pointer_up(which)
        actions.perform()

    def touch(self, x, y, hold=0.1):
        point = [{"x": x, "y": y}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        if hold:
            time.sleep(hold)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def element_box(self, selector):
        return self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];", selector)

    def tap_screen(self, x, y, hold=0.1, selector="canvas.boomvale-screen"):
        left, top, width, height = self.element_box(selector)
        self.touch(left + (x + 0.5) * width / ScreenWidth, top + (y + 0.5) * height / ScreenHeight, hold)

    def tap(self, selector, hold=0.1):
        left, top, width, height = self.element_box(selector)
        self.touch(left + width / 2, top + height / 2, hold)

    def viewport_share(self, selector="canvas.boomvale-screen"):
        """(share of the viewport's area the element covers, its pixels
        outside the viewport)."""
        left, top, width, height = self.element_box(selector)
        view_width, view_height = self.js("return [window.innerWidth, window.innerHeight];")
        inside_width = max(0.0, min(left + width, view_width) - max(left, 0.0))
        inside_height = max(0.0, min(top + height, view_height) - max(top, 0.0))
        inside = inside_width * inside_height
        return inside / (view_width * view_height), round(width * height - inside)

    def keys(self, *keys):
        chain = ActionChains(self.driver)
        for key in keys:
            chain.send_keys(key)
        chain.perform()

    def chord(self, modifier, key):
        """A key pressed while a modifier (Keys.ALT, ...) is held."""
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def console(self):
        return self.driver.get_log("browser")

    def screenshot(self, path):
        self.driver.save_screenshot(path)


def console_errors(entries):
    return [e for e in entries if e.get("level") == "SEVERE"]


def read_png_rgba(path):
    from PIL import Image
    with Image.open(path) as image:
        return image.convert("RGBA").tobytes()


def differing_pixels(a, b):
    """How many pixels of two RGBA images differ, and the first one's place."""
    count, first = 0, None
    for i in range(0, min(len(a), len(b)), 4):
        if a[i:i + 4] != b[i:i + 4]:
            count += 1
            if first is None:
                first = ((i // 4) % ScreenWidth, (i // 4) // ScreenWidth)
    return count, first
