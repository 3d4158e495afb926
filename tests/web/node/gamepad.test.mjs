// SPDX-License-Identifier: GPL-2.0-or-later
// A page's game controllers without a browser (gamepad.js): the map of
// buttons and sticks to keys and mouse buttons, the repeats of held
// directions on a fake clock, the dead zone, a pad gone while held, the
// cursor's speed, letting go when the page loses the player, and reading
// the pads only while one is connected, seldom while it rests.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { Presses, ModShift } from '../../../web/input.js';
import {
  PadReader, attachGamepads, RepeatDelayMs, RepeatIntervalMs, AxisLargest, DeadZone,
  PressThreshold, CursorFullSpeed, RestingReadMs, RestAfterMs,
} from '../../../web/gamepad.js';

// A clock and timers that move only when told.
function fakeTime() {
  let now = 0;
  let next = 1;
  const pending = new Map();  // id -> {at, f}
  return {
    now: () => now,
    timers: {
      setTimeout: (f, ms) => { pending.set(next, { at: now + ms, f }); return next++; },
      clearTimeout: (id) => { pending.delete(id); },
    },
    // Runs the timers due up to now + ms, in order, each at its time.
    advance(ms) {
      const end = now + ms;
      for (;;) {
        let first = null;
        for (const [id, t] of pending) if (t.at <= end && (!first || t.at < first[1].at)) first = [id, t];
        if (!first) break;
        pending.delete(first[0]);
        now = first[1].at;
        first[1].f();
      }
      now = end;
    },
  };
}

// A pad at rest, as navigator.getGamepads() gives one.
function fakePad(index = 0, mapping = 'standard') {
  return {
    index, mapping, connected: true,
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
    axes: [0, 0, 0, 0],
  };
}

function press(pad, i, value = 1) {
  pad.buttons[i] = { pressed: value > 0, value };
}

// A reader feeding a real Presses, and what reached the page's handlers.
// The game's cursor goes where it is put, at once unless `late` (then the
// test moves it).
function setup(options = {}, late = false) {
  const calls = [];
  const time = fakeTime();
  const presses = new Presses({
    onKey: (code, key, modifiers, down) => calls.push(['key', code, key, modifiers, down]),
    onButton: (bit, down) => calls.push(['button', bit, down]),
  });
  const pointer = [];
  const game = { x: 200, y: 240 };
  const onPointer = (x, y) => {
    pointer.push([x, y]);
    if (!late) Object.assign(game, { x, y });
  };
  const reader = new PadReader(presses, { timers: time.timers, onPointer, cursor: () => game, ...options });
  return { calls, time, reader, pointer, presses, game };
}

// Reads the pad every 16 ms for `ms`; the cursor's last place sent.
function tiltFor(reader, time, pad, ms, pointer) {
  for (let t = 0; t < ms; t += 16) {
    time.advance(16);
    reader.read([pad], time.now());
  }
  return pointer.at(-1);
}

const keyCall = (code, key, down, modifiers = 0) => ['key', code, key, modifiers, down];

test('each button and axis gives its key or mouse button, and lets it go', () => {
  // [what, how the pad is held, what it presses (null: nothing)]
  const K = (code, key = code, modifiers = 0) => [code, key, modifiers];
  const cases = [
    ['south', (p) => press(p, 0), K('Enter')],
    ['east', (p) => press(p, 1), K('Escape')],
    ['west', (p) => press(p, 2), K('Tab')],
    ['north', (p) => press(p, 3), ['button', 1]],
    ['left shoulder', (p) => press(p, 4), K('Tab', 'Tab', ModShift)],
    ['right shoulder', (p) => press(p, 5), K('Tab')],
    ['left trigger', (p) => press(p, 6, 0.8), K('PageDown')],
    ['right trigger', (p) => press(p, 7, 1), K('PageUp')],
    ['back', (p) => press(p, 8), K('F1')],
    ['start', (p) => press(p, 9), K('Space', ' ')],
    ['left stick click', (p) => press(p, 10), null],
    ['right stick click', (p) => press(p, 11), ['button', 0]],
    ['d-pad up', (p) => press(p, 12), K('ArrowUp')],
    ['d-pad down', (p) => press(p, 13), K('ArrowDown')],
    ['d-pad left', (p) => press(p, 14), K('ArrowLeft')],
    ['d-pad right', (p) => press(p, 15), K('ArrowRight')],
    ['left stick up', (p) => { p.axes[1] = -1; }, K('ArrowUp')],
    ['left stick down', (p) => { p.axes[1] = 0.9; }, K('ArrowDown')],
    ['left stick left', (p) => { p.axes[0] = -0.7; }, K('ArrowLeft')],
    ['left stick right', (p) => { p.axes[0] = 1; }, K('ArrowRight')],
    ['home button', (p) => press(p, 16), null],
  ];
  for (const [what, hold, want] of cases) {
    const { calls, reader, time } = setup();
    const pad = fakePad();
    reader.read([pad], time.now());
    hold(pad);
    reader.read([pad], time.now());
    const rest = fakePad();
    reader.read([rest], time.now());
    let expected = [];
    if (want && want[0] === 'button') expected = [['button', want[1], true], ['button', want[1], false]];
    else if (want) expected = [['key', ...want, true], ['key', ...want, false]];
    assert.deepEqual(calls, expected, what);
  }
});

test('a held direction or trigger repeats at the set pace; other buttons do not', () => {
  // [what, how it is held, the key, whether it repeats]
  const cases = [
    ['left stick', (p) => { p.axes[0] = -1; }, 'ArrowLeft', true],
    ['d-pad', (p) => press(p, 13), 'ArrowDown', true],
    ['trigger', (p) => press(p, 7), 'PageUp', true],
    ['south', (p) => press(p, 0), 'Enter', false],
  ];
  for (const [what, hold, code, repeats] of cases) {
    const { calls, reader, time } = setup();
    const pad = fakePad();
    hold(pad);
    reader.read([pad], time.now());
    const downs = () => calls.filter((c) => c[1] === code && c[4]).length;
    assert.equal(downs(), 1, what);
    time.advance(RepeatDelayMs - 1);
    assert.equal(downs(), 1, `${what}: repeated before the delay`);
    time.advance(1);
    assert.equal(downs(), repeats ? 2 : 1, what);
    // 25 a second after the delay.
    time.advance(1000);
    assert.equal(downs(), repeats ? 2 + 1000 / RepeatIntervalMs : 1, what);
    reader.read([fakePad()], time.now());
    time.advance(1000);
    assert.equal(downs(), repeats ? 2 + 1000 / RepeatIntervalMs : 1, `${what}: went on after the release`);
    assert.deepEqual(calls.at(-1).slice(1, 2).concat(calls.at(-1)[4]), [code, false], what);
  }
});

test('the d-pad and the stick hold one direction together', () => {
  const { calls, reader, time } = setup();
  const pad = fakePad();
  press(pad, 14);
  reader.read([pad], time.now());
  pad.axes[0] = -1;
  reader.read([pad], time.now());
  time.advance(RepeatDelayMs + RepeatIntervalMs);
  press(pad, 14, 0);
  reader.read([pad], time.now());
  // Still held by the stick: no release, and the one repeat goes on.
  assert.deepEqual(calls, [keyCall('ArrowLeft', 'ArrowLeft', true), keyCall('ArrowLeft', 'ArrowLeft', true),
    keyCall('ArrowLeft', 'ArrowLeft', true)]);
  time.advance(RepeatIntervalMs);
  assert.equal(calls.length, 4);
  pad.axes[0] = 0;
  reader.read([pad], time.now());
  assert.deepEqual(calls.at(-1), keyCall('ArrowLeft', 'ArrowLeft', false));
});

test('a stick in the dead zone gives nothing, and one near the threshold does not chatter', () => {
  const toUnit = (v) => v / AxisLargest;
  const { calls, reader, time, pointer } = setup();
  const pad = fakePad();
  // Resting, worn sticks: nothing at all, in any direction, for a second.
  for (const value of [toUnit(DeadZone), -toUnit(DeadZone), 0.1, -0.2]) {
    pad.axes = [value, value, value, value];
    for (let t = 0; t < 60; t++) {
      reader.read([pad], time.now());
      time.advance(17);
    }
  }
  assert.deepEqual(calls, []);
  assert.deepEqual(pointer, []);
  // The left stick: pressed only past the threshold, let go only inside
  // the dead zone.
  const steps = [
    [toUnit(PressThreshold - 100), 0],
    [toUnit(PressThreshold + 100), 1],
    [toUnit(DeadZone + 500), 1],
    [toUnit(PressThreshold + 100), 1],
    [toUnit(DeadZone - 500), 2],
  ];
  pad.axes = [0, 0, 0, 0];
  for (const [value, count] of steps) {
    pad.axes[0] = value;
    reader.read([pad], time.now());
    assert.equal(calls.length, count, `at ${value}`);
  }
});

test('a pad gone while it holds lets go of everything, and its repeats stop', () => {
  const { calls, reader, time } = setup();
  const pad = fakePad();
  press(pad, 15);
  press(pad, 3);
  reader.read([pad], time.now());
  time.advance(RepeatDelayMs);
  assert.equal(reader.read([], time.now()), false, 'no pad is connected');
  const after = calls.length;
  time.advance(2000);
  assert.equal(calls.length, after, 'the direction went on repeating');
  assert.deepEqual(calls.slice(-2).sort(), [['button', 1, false], keyCall('ArrowRight', 'ArrowRight', false)]);
});

test('a button held through the page losing the player counts again only once pressed again', () => {
  const { calls, reader, time, presses } = setup();
  const pad = fakePad();
  pad.axes[1] = 1;
  press(pad, 0);
  press(pad, 11);
  reader.read([pad], time.now());
  reader.releaseAll();
  presses.releaseAll();
  const after = calls.length;
  assert.deepEqual(calls.slice(3).sort(), [['button', 0, false], keyCall('ArrowDown', 'ArrowDown', false),
    keyCall('Enter', 'Enter', false)]);
  // Held on: no press, no repeat.
  for (let t = 0; t < 60; t++) {
    time.advance(17);
    reader.read([pad], time.now());
  }
  assert.equal(calls.length, after);
  // South let go and pressed again presses; the stick, still held, does not.
  press(pad, 0, 0);
  reader.read([pad], time.now());
  press(pad, 0);
  reader.read([pad], time.now());
  assert.deepEqual(calls.slice(after), [keyCall('Enter', 'Enter', true)]);
  // The stick back to rest and down again presses.
  pad.axes[1] = 0;
  reader.read([pad], time.now());
  pad.axes[1] = 1;
  reader.read([pad], time.now());
  assert.deepEqual(calls.at(-1), keyCall('ArrowDown', 'ArrowDown', true));
});

test('a right stick held through the page losing the player moves the cursor only once tilted again', () => {
  const { reader, time, pointer } = setup();
  const pad = fakePad();
  pad.axes[2] = 1;
  tiltFor(reader, time, pad, 100, pointer);
  const moved = pointer.length;
  assert.ok(moved > 0);
  reader.releaseAll();
  tiltFor(reader, time, pad, 500, pointer);
  assert.equal(pointer.length, moved, 'the cursor moved on');
  pad.axes[2] = 0;
  tiltFor(reader, time, pad, 32, pointer);
  pad.axes[2] = 1;
  tiltFor(reader, time, pad, 100, pointer);
  assert.ok(pointer.length > moved, 'tilted again, the stick did nothing');
});

test('the right stick moves the cursor at the set speed, from where the game has it', () => {
  const half = (PressThreshold) / AxisLargest;
  const beyond = (Math.round(half * AxisLargest) - DeadZone) / (AxisLargest - DeadZone);
  // [tilt x, tilt y, ms, expected dx, dy]
  const cases = [
    [1, 0, 496, CursorFullSpeed * 0.496, 0],
    [-1, 0, 96, -CursorFullSpeed * 0.096, 0],
    [0, 1, 304, 0, CursorFullSpeed * 0.304],
    [half, 0, 992, CursorFullSpeed * beyond * beyond * 0.992, 0],
    [-half, -half, 992, -CursorFullSpeed * beyond * beyond * 0.992, -CursorFullSpeed * beyond * beyond * 0.992],
  ];
  for (const [x, y, ms, dx, dy] of cases) {
    const { reader, time, pointer } = setup();
    const pad = fakePad();
    reader.read([pad], time.now());
    pad.axes[2] = x;
    pad.axes[3] = y;
    const last = tiltFor(reader, time, pad, ms, pointer);
    assert.ok(Math.abs(last[0] - (200 + dx)) <= 1 && Math.abs(last[1] - (240 + dy)) <= 1,
      `tilt ${x},${y} for ${ms} ms: ${last}, not ${200 + dx},${240 + dy}`);
  }
});

test('the cursor follows the game when it moves it, but not the game\'s late echo of it', () => {
  const { reader, time, pointer, game } = setup({}, true);
  const pad = fakePad();
  pad.axes[2] = 1;
  // A hosted game answers late: the page knows the first places sent only.
  tiltFor(reader, time, pad, 160, pointer);
  Object.assign(game, { x: pointer[0][0], y: pointer[0][1] });
  const before = pointer.at(-1)[0];
  tiltFor(reader, time, pad, 160, pointer);
  assert.ok(pointer.at(-1)[0] > before + 90, `the cursor went back to the late echo: ${pointer.at(-1)}`);
  Object.assign(game, { x: pointer.at(-3)[0], y: pointer.at(-3)[1] });
  tiltFor(reader, time, pad, 16, pointer);
  assert.ok(pointer.at(-1)[0] > pointer.at(-2)[0], `the cursor went back to the late echo: ${pointer.at(-1)}`);
  // The game puts the cursor elsewhere (a menu's highlight): the stick
  // moves it on from there.
  Object.assign(game, { x: 10, y: 400 });
  tiltFor(reader, time, pad, 16, pointer);
  assert.deepEqual(pointer.at(-1), [10 + Math.round(CursorFullSpeed * 0.016), 400]);
  // At the screen's edge it stays on the screen.
  for (let i = 0; i < 100; i++) {
    tiltFor(reader, time, pad, 16, pointer);
    Object.assign(game, { x: pointer.at(-1)[0], y: pointer.at(-1)[1] });
  }
  assert.deepEqual(pointer.at(-1), [639, 400]);
});

test('a pad without the standard mapping has no right stick', () => {
  const { calls, reader, time, pointer } = setup();
  const pad = fakePad(0, '');
  pad.axes = [0, 0, 1, 1, 1, 1];
  press(pad, 0);
  tiltFor(reader, time, pad, 500, pointer);
  assert.deepEqual(pointer, []);
  assert.deepEqual(calls, [keyCall('Enter', 'Enter', true)]);
});

// The browser's side of attachGamepads, faked: its pads, its events, its
// animation frames and timers, and how often the pads were read.
function fakeBrowser() {
  const time = fakeTime();
  const listeners = {};
  const browser = {
    list: [],
    frames: new Map(),
    reads: 0,
    framesAsked: 0,
    env: {
      pads: () => { browser.reads += 1; return browser.list; },
      target: {
        addEventListener: (type, f) => { listeners[type] = f; },
        removeEventListener: (type) => { delete listeners[type]; },
      },
      requestFrame: (f) => { browser.framesAsked += 1; browser.frames.set(browser.framesAsked, f); return browser.framesAsked; },
      cancelFrame: (id) => { browser.frames.delete(id); },
      now: time.now,
      timers: time.timers,
    },
    fire: (type) => listeners[type](),
    // `ms` of the browser's life: a frame every 16 ms, timers when due.
    run(ms) {
      for (let t = 0; t < ms; t += 16) {
        time.advance(16);
        const due = [...browser.frames.values()];
        browser.frames.clear();
        for (const f of due) f();
      }
    },
    // The reads in the next `ms`.
    readsIn(ms) {
      const before = browser.reads;
      browser.run(ms);
      return browser.reads - before;
    },
  };
  return browser;
}

test('the pads are read only while one is connected, and seldom while resting', () => {
  const browser = fakeBrowser();
  const calls = [];
  const presses = new Presses({ onKey: (code, key, modifiers, down) => calls.push([code, down]) });
  const pads = attachGamepads(presses, { env: browser.env });
  assert.equal(browser.readsIn(2000), 0, 'read without a pad');
  assert.equal(browser.framesAsked, 0, 'frames asked for without a pad');
  assert.equal(pads.polling(), false);
  // A pad is connected: resting (its worn sticks a little off the
  // middle), it is read RestingReadMs apart.
  const pad = fakePad();
  pad.axes = [0.1, -0.15, 0.2, -0.1];
  browser.list = [pad];
  browser.fire('gamepadconnected');
  const idle = browser.readsIn(1008);
  assert.ok(Math.abs(idle - 1000 / RestingReadMs) <= 1, `${idle} reads in a second untouched`);
  assert.equal(browser.framesAsked, 0);
  // Pressed: seen at the next read, then read every frame while held and
  // for RestAfterMs after.
  press(pad, 0);
  browser.run(RestingReadMs);
  assert.deepEqual(calls, [['Enter', true]]);
  assert.ok(browser.readsIn(496) >= 30, 'a held pad is not read every frame');
  press(pad, 0, 0);
  browser.run(16);
  assert.deepEqual(calls.at(-1), ['Enter', false]);
  assert.ok(browser.readsIn(RestAfterMs - 100) >= (RestAfterMs - 100) / 16 - 2, 'slow again at once');
  browser.run(200);
  assert.ok(browser.readsIn(1008) <= 1000 / RestingReadMs + 1, 'not slow again after a while');
  // Unplugged while held: let go, and no more reads.
  press(pad, 14);
  browser.run(RestingReadMs);
  browser.list = [];
  browser.fire('gamepaddisconnected');
  assert.deepEqual(calls.at(-1), ['ArrowLeft', false]);
  assert.equal(browser.readsIn(2000), 0, 'read after the pad went');
  assert.equal(pads.polling(), false);
  // A pad the browser showed before the page loaded is read at once.
  const again = fakeBrowser();
  again.list = [fakePad()];
  const other = attachGamepads(new Presses({}), { env: again.env });
  assert.equal(again.reads, 1);
  assert.equal(other.polling(), true);
  other.detach();
  assert.equal(other.polling(), false);
  assert.equal(again.readsIn(1000), 0, 'read after detach');
});

test('the map\'s constants are the window\'s', () => {
  const header = readFileSync(new URL('../../../src/platform/pad_input.h', import.meta.url), 'utf8');
  const constant = (name) => Number(new RegExp(`constexpr \\w+ ${name} = (\\d+);`).exec(header)[1]);
  assert.equal(RepeatDelayMs * 1000, constant('PadRepeatDelayUs'));
  assert.equal(RepeatIntervalMs * 1000, constant('PadRepeatIntervalUs'));
  assert.equal(DeadZone, constant('PadDeadZone'));
  assert.equal(PressThreshold, constant('PadPressThreshold'));
  assert.equal(CursorFullSpeed, constant('PadCursorFullSpeed'));
  assert.equal(RestingReadMs * 1000, constant('PadRestingReadUs'));
  assert.equal(RestAfterMs * 1000, constant('PadRestAfterUs'));
});
