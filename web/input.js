// SPDX-License-Identifier: GPL-2.0-or-later
// Keyboard, pointer, touch and game controller input of a BoomVale page,
// shared by every page that lets a player play (the WebAssembly page, and
// pages that mirror a game from afar and send the input back).
//
// API:
//   const input = attachInput(screen, handlers)
//     screen: the object of createScreenCanvas (its canvas, toScreen and
//       controls block).
//     handlers (each optional):
//       onKey(code, key, modifiers, down)  KeyboardEvent.code and .key, the
//                          modifier bits below, true on a press (repeats
//                          included) and false on a release
//       onPointer(x, y)    the pointer over pixel (x, y) of the 640 x 480 screen
//                          (or a pad's right stick put the cursor there)
//       cursor()           the game's cursor as the page knows it, {x, y},
//                          or null: a pad's right stick moves it from there
//       onButton(bit, down) bit 0 the left button, 1 the right
//       onFullScreen()     Alt+Enter (not passed to onKey)
//       onGesture()        a key press, a click or a tap of the player (starts
//                          the audio; browsers allow it only then)
//       touchControls      false: no touch controls (they are made in the
//                          screen's controls block when it has one)
//   input.detach()         removes the listeners (and the touch controls)
//   input.releaseAll()     releases every key and button the page holds
//   input.touch            the touch controls (touch-controls.js), or null
//   input.pads             the game controllers (gamepad.js)
//   Modifiers: Shift 1, Ctrl 2, Alt 4, AltGraph 8, NumLock 16, as the
//   program's browser key table (platform/browser_keys.h) reads them.
//   The keys the game uses (F1..F10, Tab, the arrows, Space, Backspace,
//   Enter, Esc, the cursor block) do not scroll or leave the page; a right
//   click opens no menu over the screen; a tap on the screen is a left
//   click where the finger is, and no pinch, scroll or double tap of the
//   page reaches the game.
//   Every key and button held is released (onKey(..., false),
//   onButton(bit, false)) when the pointer is cancelled or its capture lost,
//   when the window loses the focus and when the page is hidden: the game
//   never keeps a button down that the player let go elsewhere (a pad's
//   button held on counts again once pressed again).
//
// Each source of input (keyboard, pointer, touch controls, game
// controllers) is a function that adds its listeners and gives back a
// function removing them; all of them press and release through one
// Presses object, which knows what is held.

import { createTouchControls } from './touch-controls.js';
import { attachGamepads } from './gamepad.js';

export const ModShift = 1;
export const ModCtrl = 2;
export const ModAlt = 4;
export const ModAltGraph = 8;
export const ModNumLock = 16;

// The keys whose browser meaning (scrolling, leaving the page, the help
// page, going back) would get in the game's way.
export const GameKeyCodes = new Set([
  'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10',
  'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'Backspace',
  'Enter', 'NumpadEnter', 'Escape', 'PageUp', 'PageDown', 'Home', 'End', 'Insert', 'Delete',
  'Numpad0', 'Numpad1', 'Numpad2', 'Numpad3', 'Numpad4', 'Numpad6', 'Numpad7', 'Numpad8',
  'Numpad9', 'NumpadDecimal', 'Slash', 'Quote',
]);

export function modifiersOf(event) {
  let bits = 0;
  if (event.shiftKey) bits |= ModShift;
  if (event.ctrlKey) bits |= ModCtrl;
  if (event.altKey) bits |= ModAlt;
  if (event.getModifierState && event.getModifierState('AltGraph')) bits |= ModAltGraph;
  if (event.getModifierState && event.getModifierState('NumLock')) bits |= ModNumLock;
  return bits;
}

// The mouse button of a pointer event: 0 left, 1 right, -1 none the game has.
export function buttonBitOf(event) {
  if (event.button === 0) return 0;
  if (event.button === 2) return 1;
  return -1;
}

// What the page holds down, passed on to the handlers: a press of a key or
// button already down is a repeat (keys) or nothing (buttons), a release of
// one not down is nothing, and releaseAll lets go of everything.
export class Presses {
  constructor(handlers) {
    this.handlers = handlers;
    this.keys = new Map();  // code -> {key, modifiers}
    this.buttons = new Set();
  }

  key(code, key, modifiers, down) {
    if (down) {
      this.keys.set(code, { key, modifiers });
    } else {
      const held = this.keys.get(code);
      if (!held) return;
      this.keys.delete(code);
      if (key === undefined) ({ key, modifiers } = held);
    }
    if (this.handlers.onKey) this.handlers.onKey(code, key, modifiers, down);
  }

  button(bit, down) {
    if (down === this.buttons.has(bit)) return;
    if (down) this.buttons.add(bit); else this.buttons.delete(bit);
    if (this.handlers.onButton) this.handlers.onButton(bit, down);
  }

  holds(bit) {
    return this.buttons.has(bit);
  }

  releaseButtons() {
    for (const bit of [...this.buttons]) this.button(bit, false);
  }

  releaseAll() {
    for (const code of [...this.keys.keys()]) this.key(code, undefined, 0, false);
    this.releaseButtons();
  }
}

// The fields whose keys are the page's: those that take text, and lists.
// A switch, a slider or a button the player clicked keeps no keys from the
// game (the game's keys do nothing to them).
const TextInputTypes = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);

// Whether a key event belongs to a field of the page rather than to the game.
export function inPageField(target) {
  if (!target || !target.tagName) return false;
  if (target.tagName === 'TEXTAREA' || target.tagName === 'SELECT' || target.isContentEditable) return true;
  return target.tagName === 'INPUT' && TextInputTypes.has(target.type);
}

// The keyboard: every key to the game, but Alt+Enter (full screen) and the
// keys typed into the page's own fields.
function keyboardSource(presses, handlers, gesture, onTyped) {
  function keyEvent(event, down) {
    if (inPageField(event.target)) return;
    if (down) {
      gesture();
      onTyped();
    }
    if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
      event.preventDefault();
      if (down && !event.repeat && handlers.onFullScreen) handlers.onFullScreen();
      return;
    }
    if (GameKeyCodes.has(event.code)) event.preventDefault();
    presses.key(event.code, event.key, modifiersOf(event), down);
  }
  return listen([
    [window, 'keydown', (event) => keyEvent(event, true)],
    [window, 'keyup', (event) => keyEvent(event, false)],
  ]);
}

// The pointer over the canvas: mouse, pen or finger. Moves that stay on
// one screen pixel are not reported, but a press always reports where it
// is: the game may have moved its cursor since, and the click belongs
// where the player pointed. Only the first finger counts: a second one is
// a pinch, which is the browser's.
function pointerSource(screen, presses, handlers, gesture) {
  const canvas = screen.canvas;
  let lastX = -1;
  let lastY = -1;
  let pointerId = null;

  function report(event, always) {
    if (!handlers.onPointer) return;
    const p = screen.toScreen(event.clientX, event.clientY);
    if (!always && p.x === lastX && p.y === lastY) return;
    lastX = p.x;
    lastY = p.y;
    handlers.onPointer(p.x, p.y);
  }
  function move(event) {
    if (!event.isPrimary && event.pointerType === 'touch') return;
    // A finger only drags while it touches; a mouse hovers.
    if (event.pointerType === 'touch' && pointerId !== event.pointerId) return;
    report(event, false);
  }
  function down(event) {
    const bit = buttonBitOf(event);
    if (bit < 0 || (event.pointerType === 'touch' && !event.isPrimary)) return;
    event.preventDefault();
    gesture();
    canvas.focus({ preventScroll: true });
    pointerId = event.pointerId;
    // The release counts even when it happens outside the canvas.
    if (canvas.setPointerCapture) {
      try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* synthetic events */ }
    }
    report(event, true);
    presses.button(bit, true);
  }
  function up(event) {
    const bit = buttonBitOf(event);
    if (bit < 0 || (event.pointerType === 'touch' && event.pointerId !== pointerId)) return;
    event.preventDefault();
    // A touch counts as the player's gesture only when it ends.
    gesture();
    report(event, false);
    presses.button(bit, false);
    if (!presses.holds(0) && !presses.holds(1)) pointerId = null;
  }
  // The pointer went away without its release (a cancelled touch, a lost
  // capture): its buttons do not stay held.
  function lost(event) {
    if (pointerId === null || event.pointerId !== pointerId) return;
    pointerId = null;
    presses.releaseButtons();
  }
  return listen([
    [canvas, 'pointermove', move], [canvas, 'pointerdown', down], [canvas, 'pointerup', up],
    [canvas, 'pointercancel', lost], [canvas, 'lostpointercapture', lost],
    [canvas, 'contextmenu', (event) => event.preventDefault()],
    // A double tap or a long press selects nothing and zooms nothing.
    [canvas, 'dblclick', (event) => event.preventDefault()],
  ]);
}

// Adds [target, type, listener] entries; the function that removes them.
function listen(entries) {
  for (const [target, type, listener] of entries) target.addEventListener(type, listener, { passive: false });
  return () => {
    for (const [target, type, listener] of entries) target.removeEventListener(type, listener);
  };
}

export function attachInput(screen, handlers = {}) {
  const presses = new Presses(handlers);
  const gesture = () => { if (handlers.onGesture) handlers.onGesture(); };
  let touch = null;
  if (handlers.touchControls !== false && screen.controls) {
    touch = createTouchControls(screen.controls, { presses, gesture, onChange: () => screen.fit() });
  }
  const sources = [
    keyboardSource(presses, handlers, gesture, () => { if (touch) touch.keyboardUsed(); }),
    pointerSource(screen, presses, handlers, gesture),
  ];
  if (touch) {
    sources.push(listen([[screen.canvas, 'pointerdown', (event) => {
      if (event.pointerType === 'touch') touch.touchUsed();
    }]]));
  }
  const pads = attachGamepads(presses, { cursor: handlers.cursor, onPointer: handlers.onPointer, gesture });
  sources.push(() => pads.detach());
  const releaseAll = () => {
    pads.releaseAll();
    presses.releaseAll();
  };
  sources.push(listen([
    [window, 'blur', releaseAll],
    [document, 'visibilitychange', () => { if (document.hidden) releaseAll(); }],
  ]));
  return {
    detach() {
      releaseAll();
      for (const remove of sources.splice(0)) remove();
      if (touch) touch.remove();
    },
    releaseAll,
    touch,
    pads,
  };
}
