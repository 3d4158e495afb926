// SPDX-License-Identifier: GPL-2.0-or-later
// The page's input without a browser: what the page holds and lets go of
// (input.js's Presses), the keys a typed field sends, and a held pad
// button's repeats (touch-controls.js).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Presses, buttonBitOf, inPageField, ModShift } from '../../../web/input.js';
import {
  keysForEdit, KeyRepeat, FieldSentinel, RepeatDelayMs, RepeatEveryMs,
} from '../../../web/touch-controls.js';

function recorder() {
  const calls = [];
  return {
    calls,
    onKey: (code, key, modifiers, down) => calls.push(['key', code, key, modifiers, down]),
    onButton: (bit, down) => calls.push(['button', bit, down]),
  };
}

test('every key and button held is let go once, and only those', () => {
  const handlers = recorder();
  const presses = new Presses(handlers);
  presses.key('ArrowLeft', 'ArrowLeft', 0, true);
  presses.key('ArrowLeft', 'ArrowLeft', 0, true);  // a repeat is passed on
  presses.key('Tab', 'Tab', ModShift, true);
  presses.key('KeyX', 'x', 0, false);              // never pressed: nothing
  presses.button(1, true);
  presses.button(1, true);                         // already down: nothing
  presses.button(0, false);                        // not down: nothing
  presses.releaseAll();
  presses.releaseAll();                            // nothing is held any more
  assert.deepEqual(handlers.calls, [
    ['key', 'ArrowLeft', 'ArrowLeft', 0, true],
    ['key', 'ArrowLeft', 'ArrowLeft', 0, true],
    ['key', 'Tab', 'Tab', ModShift, true],
    ['button', 1, true],
    ['key', 'ArrowLeft', 'ArrowLeft', 0, false],
    ['key', 'Tab', 'Tab', ModShift, false],
    ['button', 1, false],
  ]);
});

test('releasing the buttons keeps the keys', () => {
  const handlers = recorder();
  const presses = new Presses(handlers);
  presses.key('ArrowUp', 'ArrowUp', 0, true);
  presses.button(0, true);
  presses.releaseButtons();
  assert.deepEqual(handlers.calls.slice(2), [['button', 0, false]]);
  assert.equal(presses.holds(0), false);
  presses.key('ArrowUp', 'ArrowUp', 0, false);
  assert.deepEqual(handlers.calls.at(-1), ['key', 'ArrowUp', 'ArrowUp', 0, false]);
});

test('the mouse buttons the game has', () => {
  assert.deepEqual([0, 1, 2, 3, 4].map((button) => buttonBitOf({ button })), [0, -1, 1, -1, -1]);
});

test('what is typed into the field becomes keys', () => {
  const s = FieldSentinel;
  // [text after the edit, keys as code/key]
  const cases = [
    [`${s}a`, [['', 'a']]],
    [`${s}Bo é`, [['', 'B'], ['', 'o'], ['', ' '], ['', 'é']]],
    ['', [['Backspace', 'Backspace']]],
    [s, []],
    ['xy', [['', 'x'], ['', 'y']]],                 // the sentinel replaced
    [`a${s}`, [['', 'a']]],                         // typed before it
    [`${s}${s}`, []],
    [`${s}░`, [['', '░']]],
  ];
  for (const [after, want] of cases) {
    assert.deepEqual(keysForEdit(s, after).map((k) => [k.code, k.key]), want, JSON.stringify(after));
  }
});

test('a held pad button repeats as a held key does, and stops when let go', () => {
  const timers = [];
  const fake = {
    setTimeout: (f, ms) => { timers.push({ f, ms }); return timers.length; },
    clearTimeout: (id) => { timers[id - 1].cleared = true; },
  };
  let presses = 0;
  const repeat = new KeyRepeat(() => { presses += 1; }, fake);
  repeat.start();
  assert.equal(presses, 1);
  assert.equal(timers[0].ms, RepeatDelayMs);
  timers[0].f();
  assert.equal(presses, 2);
  assert.equal(timers[1].ms, RepeatEveryMs);
  timers[1].f();
  assert.equal(presses, 3);
  repeat.stop();
  assert.ok(timers[2].cleared, 'the next repeat was not cancelled');
  repeat.stop();
  assert.equal(timers.filter((t) => !t.cleared).length, 2);
});

test('keys typed into the page\'s text fields are theirs, other keys the game\'s', () => {
  const cases = [
    [{ tagName: 'INPUT', type: 'text' }, true],
    [{ tagName: 'INPUT', type: 'search' }, true],
    [{ tagName: 'TEXTAREA' }, true],
    [{ tagName: 'SELECT' }, true],
    [{ tagName: 'DIV', isContentEditable: true }, true],
    [{ tagName: 'INPUT', type: 'checkbox' }, false],
    [{ tagName: 'INPUT', type: 'range' }, false],
    [{ tagName: 'BUTTON' }, false],
    [{ tagName: 'CANVAS' }, false],
    [null, false],
  ];
  for (const [target, field] of cases) assert.equal(inPageField(target), field, JSON.stringify(target));
});
