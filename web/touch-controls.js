// SPDX-License-Identifier: GPL-2.0-or-later
// Touch controls of a BoomVale page (made by input.js in the page's
// controls block): a pad for the battle's keys, the right mouse button, and
// a text field that raises the device's keyboard and types into the game.
// Everything they send is a key or a button, as a keyboard and a mouse
// send them; the game knows nothing of them.
//
// API:
//   const touch = createTouchControls(controls, { presses, gesture, onChange, shiftBit })
//     presses: input.js's Presses (key(code, key, modifiers, down),
//       button(bit, down)); gesture(): the player's gesture (starts the
//       audio); onChange(): the controls were shown or hidden (refit).
//     The pad goes first in the controls block, or in place of an element
//     of it marked data-touch-controls; its switch goes last.
//   touch.element          the pad's element
//   touch.field            the text field
//   touch.shown()          whether the pad shows
//   touch.show(on)         shows or hides the pad, and remembers the choice
//   touch.touchUsed()      a finger touched the screen: the pad shows,
//                          unless the player chose otherwise
//   touch.keyboardUsed()   a key was pressed: the pad hides, likewise
//   touch.remove()
//   PadKeys                the pad's buttons and their keys
//   keysForEdit(before, after) the keys that turn the field's text `before`
//                          into `after` (Backspaces, then characters)
//   KeyRepeat              a held pad button's repeats, as a held key's
//                          (also a game controller's, at its own pace)

// The pad: each button presses a key while the finger is on it. Arrows and
// weapons repeat when held, as a held key does.
export const PadKeys = [
  { name: 'angle-left', label: '\u21b6 Angle', title: 'Barrel left (\u2190)', code: 'ArrowLeft', key: 'ArrowLeft', repeat: true },
  { name: 'angle-right', label: 'Angle \u21b7', title: 'Barrel right (\u2192)', code: 'ArrowRight', key: 'ArrowRight', repeat: true },
  { name: 'power-up', label: 'Power +', title: 'More power (\u2191)', code: 'ArrowUp', key: 'ArrowUp', repeat: true },
  { name: 'power-down', label: 'Power \u2212', title: 'Less power (\u2193)', code: 'ArrowDown', key: 'ArrowDown', repeat: true },
  { name: 'weapon-previous', label: '\u25c0 Weapon', title: 'Previous weapon (Shift+Tab)', code: 'Tab', key: 'Tab', shift: true, repeat: true },
  { name: 'weapon-next', label: 'Weapon \u25b6', title: 'Next weapon (Tab)', code: 'Tab', key: 'Tab', repeat: true },
  { name: 'fire', label: 'Fire', title: 'Fire, or choose (Enter)', code: 'Enter', key: 'Enter' },
  { name: 'escape', label: 'Esc', title: 'Leave, or answer no (Esc)', code: 'Escape', key: 'Escape' },
  { name: 'help', label: 'Help', title: 'Help (F1)', code: 'F1', key: 'F1' },
  { name: 'status', label: 'Status', title: 'Game status (Space)', code: 'Space', key: ' ' },
];

// A held key repeats after this long, this often (a keyboard's usual pace).
export const RepeatDelayMs = 400;
export const RepeatEveryMs = 60;
// The field holds this one invisible character, so that the keyboard's
// Backspace always has something to delete (and so reports it).
export const FieldSentinel = '\u200b';
const ChoiceKey = 'boomvale-touch-controls';

// The keys that change the field's text `before` into `after`: one
// Backspace for each character of the player's lost after their common
// start (or for the sentinel, when it alone went), then each character
// added, wherever the caret stood (the sentinel is no character of the
// player's).
export function keysForEdit(before, after) {
  const own = (text) => [...text].filter((ch) => ch !== FieldSentinel);
  const old = own(before);
  const now = own(after);
  const sentinelsLost = [...before].length - old.length - ([...after].length - now.length);
  let same = 0;
  while (same < old.length && same < now.length && old[same] === now[same]) same += 1;
  let backspaces = old.length - same;
  if (sentinelsLost > 0 && now.length === same) backspaces += sentinelsLost;
  const keys = [];
  for (let i = 0; i < backspaces; i++) keys.push({ code: 'Backspace', key: 'Backspace' });
  for (const ch of now.slice(same)) keys.push({ code: '', key: ch });
  return keys;
}

// Repeats `press` while held: once at start, then after RepeatDelayMs
// every RepeatEveryMs until stop (or at the pace {delayMs, everyMs} given).
// `timers` is {setTimeout, clearTimeout}.
export class KeyRepeat {
  constructor(press, timers = globalThis, pace = { delayMs: RepeatDelayMs, everyMs: RepeatEveryMs }) {
    this.press = press;
    this.timers = timers;
    this.pace = pace;
    this.timer = null;
  }

  start() {
    this.stop();
    this.press();
    const again = () => {
      this.press();
      this.timer = this.timers.setTimeout(again, this.pace.everyMs);
    };
    this.timer = this.timers.setTimeout(again, this.pace.delayMs);
  }

  stop() {
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
    this.timer = null;
  }
}

function readChoice() {
  try { return window.localStorage.getItem(ChoiceKey); } catch (e) { return null; }
}

function writeChoice(value) {
  try { window.localStorage.setItem(ChoiceKey, value); } catch (e) { /* storage blocked */ }
}

function makeButton(className, label, title) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = className;
  button.textContent = label;
  if (title) button.title = title;
  return button;
}

// A button that holds while the finger is on it: `down()` at the touch,
// `up()` when it ends, is cancelled or leaves the button.
function holdButton(button, down, up) {
  let held = null;
  const end = (event) => {
    if (held === null || (event && event.pointerId !== held)) return;
    held = null;
    up();
  };
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (held !== null) return;
    held = event.pointerId;
    try { button.setPointerCapture(event.pointerId); } catch (e) { /* synthetic events */ }
    down();
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, end);
  // Keyboard and assistive activation: a click without a pointer press.
  button.addEventListener('click', (event) => {
    if (event.detail !== 0) return;
    down();
    up();
  });
  button.addEventListener('contextmenu', (event) => event.preventDefault());
  return () => end(null);
}

export function createTouchControls(controls, { presses, gesture = () => {}, onChange = () => {}, shiftBit = 1 }) {
  const element = document.createElement('div');
  element.className = 'boomvale-touch';
  element.hidden = true;

  const pad = document.createElement('div');
  pad.className = 'boomvale-pad';
  const repeats = [];
  for (const entry of PadKeys) {
    const button = makeButton(`boomvale-pad-${entry.name}`, entry.label, entry.title);
    button.dataset.pad = entry.name;
    const modifiers = entry.shift ? shiftBit : 0;
    const press = () => presses.key(entry.code, entry.key, modifiers, true);
    const repeat = new KeyRepeat(press);
    repeats.push(repeat);
    holdButton(button, () => {
      if (entry.repeat) repeat.start(); else press();
    }, () => {
      repeat.stop();
      presses.key(entry.code, entry.key, modifiers, false);
      gesture();
    });
    pad.appendChild(button);
  }

  // The right mouse button: in a battle it shows and hides the mouse panel.
  const right = makeButton('boomvale-pad-right', 'Mouse panel', 'The right mouse button');
  right.dataset.pad = 'right-button';
  holdButton(right, () => presses.button(1, true), () => {
    presses.button(1, false);
    gesture();
  });
  pad.appendChild(right);

  // The device's keyboard: a field off the picture whose typing goes to the
  // game as keys; Enter (or the keyboard's Done or Go) ends a name.
  const form = document.createElement('form');
  form.className = 'boomvale-type';
  const field = document.createElement('input');
  field.type = 'text';
  field.id = 'boomvale-type';
  field.setAttribute('aria-label', 'Type into the game');
  field.autocomplete = 'off';
  field.setAttribute('autocapitalize', 'off');
  field.setAttribute('autocorrect', 'off');
  field.spellcheck = false;
  field.enterKeyHint = 'done';
  field.value = FieldSentinel;
  const typeKey = (code, key) => {
    presses.key(code, key, 0, true);
    presses.key(code, key, 0, false);
  };
  field.addEventListener('input', () => {
    for (const k of keysForEdit(FieldSentinel, field.value)) typeKey(k.code, k.key);
    field.value = FieldSentinel;
    gesture();
  });
  field.addEventListener('keydown', (event) => {
    // Keys that type nothing go to the game as they are; Enter ends the name.
    if (event.key.length === 1 || event.key === 'Unidentified' || event.key === 'Process') return;
    if (event.key === 'Enter') return;  // the form's submit
    if (['Tab', 'Shift', 'Control', 'Alt', 'Meta'].includes(event.key)) return;
    event.preventDefault();
    typeKey(event.code, event.key);
  });
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    typeKey('Enter', 'Enter');
    gesture();
  });
  const label = document.createElement('label');
  label.htmlFor = field.id;
  label.textContent = 'Type (names):';
  form.append(label, field);

  const toggle = document.createElement('label');
  toggle.className = 'boomvale-touch-toggle';
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.id = 'boomvale-touch-toggle';
  toggle.append(box, ' Touch controls');

  element.append(pad, form);
  const place = controls.querySelector('[data-touch-controls]');
  if (place) place.replaceWith(element); else controls.prepend(element);
  controls.appendChild(toggle);

  function show(on, remember = true) {
    if (remember) writeChoice(on ? 'on' : 'off');
    if (element.hidden === !on) return;
    element.hidden = !on;
    box.checked = on;
    onChange();
  }
  box.addEventListener('change', () => show(box.checked));

  const choice = readChoice();
  const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  show(choice ? choice === 'on' : Boolean(coarse || navigator.maxTouchPoints > 0), false);

  return {
    element,
    field,
    shown: () => !element.hidden,
    show,
    touchUsed() {
      if (!readChoice()) show(true, false);
    },
    keyboardUsed() {
      if (!readChoice()) show(false, false);
    },
    remove() {
      for (const repeat of repeats) repeat.stop();
      element.remove();
      toggle.remove();
    },
  };
}
