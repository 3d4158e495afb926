// SPDX-License-Identifier: GPL-2.0-or-later
// Game controllers in a BoomVale page, through the browser's Gamepad API.
// A pad's buttons and sticks press the keys and mouse buttons a keyboard
// and a mouse would (through input.js's Presses), and its right stick
// moves the game's cursor, so the game plays from a pad without knowing
// one is there. The map is the window's (platform/pad_input.*): the same
// keys, repeats, dead zone and cursor speed.
//
// The pads are read only while one is connected: a tab without a pad does
// no work for pads. While a pad is in use, and 10 s after, it is read every
// frame (requestAnimationFrame), so that a press shows in the next frame
// and the cursor glides; a resting pad is read ten times a second (a
// timer), which costs the tab next to nothing where reading every frame
// costs it several percent of a core. The window reads its pads alike. A browser shows a pad to a page only
// once one of its buttons was pressed (the 'gamepadconnected' event); one
// it showed before is there at the start.
//
// Pads with the browser's standard mapping are read in full. Others are
// read as if their buttons were in the standard order, with their first
// two axes as the left stick and no right stick: the further axes of such
// pads mean different things (a trigger resting at -1 would drive the
// cursor for ever).
//
// API:
//   const pads = attachGamepads(presses, options)
//     presses: input.js's Presses (key(code, key, modifiers, down),
//       button(bit, down)).
//     options (each optional):
//       cursor()        the game's cursor as the page knows it, {x, y} in
//                       screen pixels, or null while it does not know it
//       onPointer(x, y) puts the game's cursor on pixel (x, y) of the
//                       640 x 480 screen
//       gesture()       a pad's button or stick was pressed
//       env             the browser's parts (tests fake them): pads() (the
//                       connected pads, as navigator.getGamepads() gives
//                       them), target (where 'gamepadconnected' and
//                       'gamepaddisconnected' arrive), requestFrame(f),
//                       cancelFrame(id), now() (ms), timers
//                       ({setTimeout, clearTimeout})
//   pads.polling()      whether a read of the pads is due
//   pads.releaseAll()   lets go of everything the pads hold; a button or
//                       stick held meanwhile counts again only once it was
//                       let go and pressed again (it was pressed into
//                       another window, or before the page was hidden)
//   pads.detach()       lets go, stops reading, removes the listeners
//   new PadReader(presses, {cursor, onPointer, gesture, timers})
//     .read(pads, nowMs)  takes the pads' state at nowMs; whether any is
//                       connected (the map, without a browser)
//     .busy(nowMs)      whether a pad was in use within RestAfterMs
//     .releaseAll()
//   PadActions, ButtonActions, the constants, axisValue(a), cursorSpeed(v)

import { ModShift } from './input.js';
import { ScreenWidth, ScreenHeight } from './screen-canvas.js';
import { KeyRepeat } from './touch-controls.js';

// A held direction or trigger repeats its key after this delay, then 25
// times a second, as a held key does.
export const RepeatDelayMs = 400;
export const RepeatIntervalMs = 40;
// The sticks' axes are counted from -32767 to 32767 (up and left
// negative), the triggers from 0, as the window's are. Nearer the centre
// than the dead zone a stick is at rest (a worn stick that does not quite
// come back gives nothing); tilted past the threshold it presses its
// direction, and lets it go only back inside the dead zone, so a stick
// held near the threshold does not chatter.
export const AxisLargest = 32767;
export const DeadZone = 8000;
export const PressThreshold = 16384;
// The cursor's speed at full tilt of the right stick: the screen's width
// in a second. Below full tilt it grows with the square of the tilt beyond
// the dead zone, so a slight tilt places the cursor to the pixel.
export const CursorFullSpeed = 640;
// A stall (a slow frame, a busy machine) moves the cursor no further than
// this much time at the stick's tilt would.
export const LongestCursorStepMs = 100;
// A pad is read every frame while it is in use (a button, trigger or stick
// away from its rest) and for RestAfterMs after, then every RestingReadMs.
export const RestingReadMs = 100;
export const RestAfterMs = 10000;
// The places the cursor was last put on, told from the game's own moves
// while the page hears back from the game late (a hosted game).
const SentKept = 32;

// What each button stands for: a key (repeating or not) or a mouse button.
const key = (code, name, repeat = false, shift = false) => ({ code, key: name, repeat, shift });
export const PadActions = {
  up: key('ArrowUp', 'ArrowUp', true),
  down: key('ArrowDown', 'ArrowDown', true),
  left: key('ArrowLeft', 'ArrowLeft', true),
  right: key('ArrowRight', 'ArrowRight', true),
  enter: key('Enter', 'Enter'),
  escape: key('Escape', 'Escape'),
  tab: key('Tab', 'Tab'),
  'shift-tab': key('Tab', 'Tab', false, true),
  'page-down': key('PageDown', 'PageDown', true),
  'page-up': key('PageUp', 'PageUp', true),
  help: key('F1', 'F1'),
  status: key('Space', ' '),
  'left-button': { button: 0 },
  'right-button': { button: 1 },
};

// The standard mapping's buttons, by index: south, east, west, north, the
// shoulders, the triggers, Back, Start, the sticks' clicks, the d-pad's
// up, down, left and right.
export const ButtonActions = [
  'enter', 'escape', 'tab', 'right-button', 'shift-tab', 'tab', 'page-down', 'page-up',
  'help', 'status', null, 'left-button', 'up', 'down', 'left', 'right',
];
// The triggers are analogue: pressed past the threshold.
const Triggers = new Set([6, 7]);
// The left stick's directions: [control, axis, sign, action].
const StickDirections = [
  ['stick-up', 1, -1, 'up'], ['stick-down', 1, 1, 'down'],
  ['stick-left', 0, -1, 'left'], ['stick-right', 0, 1, 'right'],
];

// An axis of the Gamepad API (-1 to 1) in the window's units.
export function axisValue(axis) {
  if (typeof axis !== 'number' || Number.isNaN(axis)) return 0;
  return Math.round(Math.max(-1, Math.min(1, axis)) * AxisLargest);
}

// The cursor's speed, in screen pixels a second, for a stick at `value`.
export function cursorSpeed(value) {
  const beyond = Math.min(Math.abs(value), AxisLargest) - DeadZone;
  if (beyond <= 0) return 0;
  const range = AxisLargest - DeadZone;
  return CursorFullSpeed * beyond * beyond / (range * range);
}

// Whether a half-axis or a trigger that was `on` is on at `value` (the
// tilt toward it).
function pressedAt(on, value) {
  return on ? value >= DeadZone : value >= PressThreshold;
}

function buttonValue(button) {
  if (typeof button === 'number') return button;
  if (!button) return 0;
  return typeof button.value === 'number' ? button.value : (button.pressed ? 1 : 0);
}

// The controls a pad holds now, control -> action; `held` (the controls it
// held before) gives the sticks' and triggers' hysteresis.
function heldControls(gamepad, held) {
  const now = new Map();
  const buttons = gamepad.buttons || [];
  for (let i = 0; i < ButtonActions.length && i < buttons.length; i++) {
    if (!ButtonActions[i]) continue;
    const control = `button ${i}`;
    const on = Triggers.has(i)
      ? pressedAt(held.has(control), axisValue(buttonValue(buttons[i])))
      : Boolean(typeof buttons[i] === 'number' ? buttons[i] >= 0.5 : buttons[i] && buttons[i].pressed);
    if (on) now.set(control, ButtonActions[i]);
  }
  const axes = gamepad.axes || [];
  for (const [control, axis, sign, action] of StickDirections) {
    if (pressedAt(held.has(control), sign * axisValue(axes[axis]))) now.set(control, action);
  }
  return now;
}

export class PadReader {
  constructor(presses, { cursor, onPointer, gesture, timers = globalThis } = {}) {
    this.presses = presses;
    this.cursor = cursor;
    this.onPointer = onPointer;
    this.gesture = gesture;
    this.timers = timers;
    this.pads = new Map();     // index -> {controls: control -> action, rightX, rightY, cursorSpent}
    // action -> the pads' controls that hold it; a control held through
    // releaseAll is in none until pressed again.
    this.holders = new Map();
    this.repeats = new Map();  // action -> its KeyRepeat
    this.lastMs = null;        // the last read
    this.usedMs = null;        // the last read that found a pad in use
    this.moving = false;       // the cursor moved at the last read
    this.x = ScreenWidth / 2;  // the cursor, to a fraction of a pixel
    this.y = ScreenHeight / 2;
    this.sent = [];            // the places the cursor was put on lately
  }

  read(pads, nowMs) {
    const connected = new Set();
    for (const gamepad of pads) {
      if (!gamepad || gamepad.connected === false) continue;
      connected.add(gamepad.index);
      if (!this.pads.has(gamepad.index)) {
        this.pads.set(gamepad.index, { controls: new Map(), rightX: 0, rightY: 0, cursorSpent: false });
      }
      this.update(gamepad.index, this.pads.get(gamepad.index), gamepad);
    }
    for (const [index, pad] of this.pads) {
      if (connected.has(index)) continue;
      // Gone while held: what it held is let go.
      for (const [control, action] of pad.controls) this.letGo(action, `${index} ${control}`);
      this.pads.delete(index);
    }
    this.moveCursor(nowMs);
    for (const pad of this.pads.values()) {
      if (pad.controls.size > 0 || tilted(pad)) this.usedMs = nowMs;
    }
    return this.pads.size > 0;
  }

  busy(nowMs) {
    return this.usedMs !== null && nowMs - this.usedMs < RestAfterMs;
  }

  update(index, pad, gamepad) {
    const now = heldControls(gamepad, pad.controls);
    for (const [control, action] of now) {
      if (pad.controls.has(control)) continue;
      pad.controls.set(control, action);
      this.hold(action, `${index} ${control}`);
    }
    for (const [control, action] of pad.controls) {
      if (now.has(control)) continue;
      pad.controls.delete(control);
      this.letGo(action, `${index} ${control}`);
    }
    const standard = gamepad.mapping === 'standard';
    const axes = gamepad.axes || [];
    pad.rightX = standard ? axisValue(axes[2]) : 0;
    pad.rightY = standard ? axisValue(axes[3]) : 0;
    if (!tilted(pad)) pad.cursorSpent = false;
  }

  hold(action, holder) {
    if (!this.holders.has(action)) this.holders.set(action, new Set());
    const holders = this.holders.get(action);
    const first = holders.size === 0;
    holders.add(holder);
    if (this.gesture) this.gesture();
    const what = PadActions[action];
    if (what.button !== undefined) {
      this.presses.button(what.button, true);
    } else if (!what.repeat) {
      this.press(what, true);
    } else if (first) {
      // The d-pad and the stick (and other pads) hold one direction
      // together: it repeats once, from the first press.
      this.repeatOf(action).start();
    }
  }

  letGo(action, holder) {
    const holders = this.holders.get(action);
    if (!holders || !holders.delete(holder) || holders.size > 0) return;
    this.holders.delete(action);
    this.release(action);
  }

  release(action) {
    const what = PadActions[action];
    if (this.repeats.has(action)) this.repeats.get(action).stop();
    if (what.button !== undefined) this.presses.button(what.button, false);
    else this.press(what, false);
  }

  press(what, down) {
    this.presses.key(what.code, what.key, what.shift ? ModShift : 0, down);
  }

  repeatOf(action) {
    if (!this.repeats.has(action)) {
      const press = () => this.press(PadActions[action], true);
      this.repeats.set(action, new KeyRepeat(press, this.timers,
        { delayMs: RepeatDelayMs, everyMs: RepeatIntervalMs }));
    }
    return this.repeats.get(action);
  }

  releaseAll() {
    for (const pad of this.pads.values()) pad.cursorSpent = tilted(pad);
    for (const action of [...this.holders.keys()]) {
      this.holders.delete(action);
      this.release(action);
    }
    for (const repeat of this.repeats.values()) repeat.stop();
  }

  // The right sticks move the cursor by their tilt over the time since the
  // last read. The motion starts from the game's cursor, and follows it
  // whenever the game puts it elsewhere (a place it was not sent to): a
  // menu that moves it to its highlight, the limits of a panel, the mouse.
  moveCursor(nowMs) {
    const elapsed = this.lastMs === null ? 0 : Math.max(0, Math.min(nowMs - this.lastMs, LongestCursorStepMs));
    this.lastMs = nowMs;
    let dx = 0;
    let dy = 0;
    let moving = false;
    for (const pad of this.pads.values()) {
      if (pad.cursorSpent || !tilted(pad)) continue;
      moving = true;
      dx += Math.sign(pad.rightX) * cursorSpeed(pad.rightX) * elapsed / 1000;
      dy += Math.sign(pad.rightY) * cursorSpeed(pad.rightY) * elapsed / 1000;
    }
    if (!moving) {
      this.moving = false;
      return;
    }
    if (!this.moving) this.sent = [];
    this.moving = true;
    const game = this.cursor ? this.cursor() : null;
    if (game && !this.sent.some((p) => p.x === game.x && p.y === game.y)) {
      this.x = game.x;
      this.y = game.y;
      this.remember(game.x, game.y);
    }
    this.x = Math.max(0, Math.min(ScreenWidth - 1, this.x + dx));
    this.y = Math.max(0, Math.min(ScreenHeight - 1, this.y + dy));
    const x = Math.round(this.x);
    const y = Math.round(this.y);
    const last = this.sent[this.sent.length - 1];
    if (last && last.x === x && last.y === y) return;
    this.remember(x, y);
    if (this.onPointer) this.onPointer(x, y);
  }

  remember(x, y) {
    this.sent.push({ x, y });
    if (this.sent.length > SentKept) this.sent.shift();
  }
}

// Whether a pad's right stick is tilted beyond the dead zone.
function tilted(pad) {
  return Math.abs(pad.rightX) > DeadZone || Math.abs(pad.rightY) > DeadZone;
}

// The connected pads; none where the page may not have them (a browser
// without the API, a frame the permissions policy keeps from pads).
function browserPads() {
  try {
    if (typeof navigator.getGamepads !== 'function') return [];
    return Array.from(navigator.getGamepads() || []).filter((pad) => pad && pad.connected !== false);
  } catch (error) {
    return [];
  }
}

function browserEnv() {
  return {
    pads: browserPads,
    target: globalThis,
    requestFrame: (f) => globalThis.requestAnimationFrame(f),
    cancelFrame: (id) => globalThis.cancelAnimationFrame(id),
    now: () => performance.now(),
    timers: globalThis,
  };
}

export function attachGamepads(presses, options = {}) {
  const env = { ...browserEnv(), ...(options.env || {}) };
  const reader = new PadReader(presses, { ...options, timers: env.timers });
  let next = null;  // the next read: {frame} or {timer}
  // A read asks for the next only while a pad is connected.
  function poll() {
    next = null;
    const now = env.now();
    if (!reader.read(env.pads(), now)) return;
    next = reader.busy(now) ? { frame: env.requestFrame(poll) } : { timer: env.timers.setTimeout(poll, RestingReadMs) };
  }
  function cancel() {
    if (next && 'frame' in next) env.cancelFrame(next.frame);
    else if (next) env.timers.clearTimeout(next.timer);
    next = null;
  }
  // A pad that came or went is read at once.
  const look = () => {
    cancel();
    poll();
  };
  env.target.addEventListener('gamepadconnected', look);
  env.target.addEventListener('gamepaddisconnected', look);
  look();
  return {
    polling: () => next !== null,
    releaseAll: () => reader.releaseAll(),
    detach() {
      env.target.removeEventListener('gamepadconnected', look);
      env.target.removeEventListener('gamepaddisconnected', look);
      cancel();
      reader.releaseAll();
    },
  };
}
