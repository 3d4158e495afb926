// SPDX-License-Identifier: GPL-2.0-or-later
// The kept recordings' rules without a browser (recordings.js): names from
// the game's start as the window names its files, the newest first, what
// the bounds remove (the games being played never), when a store is due,
// and the stored parts read back as the file's bytes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  recordingName, newestFirst, choosePrune, liveNames, hasGrown, joinChunks, downloadName, shownDate,
  sizeText, MostRecordings, MostBytes, LockPrefix, LiveWithoutLocksMs, recordingOf, isPageWord, storeDue,
  QuietStoreEveryMs,
} from '../../../web/recordings.js';

const MB = 1024 * 1024;

test('a game is named by its local start as the window names its kept files', () => {
  const date = new Date(2026, 11, 18, 3, 45, 12);
  assert.equal(recordingName(date), '2026-12-18_03-45-12.bvr');
  assert.equal(recordingName(date, 1), '2026-12-18_03-45-12.bvr');
  assert.equal(recordingName(date, 2), '2026-12-18_03-45-12-2.bvr');
  assert.equal(recordingName(new Date(2027, 0, 2, 23, 5, 9)), '2027-01-02_23-05-09.bvr');
  assert.equal(downloadName('2026-12-18_03-45-12.bvr'), 'boomvale-2026-12-18_03-45-12.bvr');
  assert.equal(shownDate('2026-12-18_03-45-12.bvr'), '2026-12-18 03:45:12');
  assert.equal(shownDate('2026-12-18_03-45-12-2.bvr'), '2026-12-18 03:45:12 (2)');
});

test('the newest come first, a second game of one second after the first, -10 after -9', () => {
  const names = ['2026-12-18_03-45-12.bvr', '2026-12-18_03-45-12-10.bvr', '2025-01-01_00-00-00.bvr',
    '2026-12-18_03-45-12-9.bvr', '2026-12-18_03-45-13.bvr', '2026-12-18_03-45-12-2.bvr'];
  assert.deepEqual(newestFirst(names.map((name) => ({ name }))).map((g) => g.name), [
    '2026-12-18_03-45-13.bvr', '2026-12-18_03-45-12-10.bvr', '2026-12-18_03-45-12-9.bvr',
    '2026-12-18_03-45-12-2.bvr', '2026-12-18_03-45-12.bvr', '2025-01-01_00-00-00.bvr']);
});

// Games a minute apart, the first the oldest.
function games(sizes) {
  return sizes.map((bytes, i) => ({ name: recordingName(new Date(2026, 0, 1, 10, i, 0)), bytes }));
}

test('beyond 20 games the oldest go', () => {
  const all = games(Array(25).fill(1000));
  const victims = choosePrune(all, { keep: new Set() });
  assert.deepEqual(victims, all.slice(0, 5).map((g) => g.name).reverse());
  assert.deepEqual(choosePrune(games(Array(20).fill(1000))), []);
  assert.equal(MostRecordings, 20);
});

test('beyond 20 MB the oldest go, and from the first that does not fit on, all', () => {
  assert.equal(MostBytes, 20 * MB);
  // Newest first: 8, 8, 3 (19 MB), then 2 would make 21: it goes, and the
  // 1 MB older than it too.
  const all = games([1 * MB, 2 * MB, 3 * MB, 8 * MB, 8 * MB]);
  assert.deepEqual(choosePrune(all), [all[1].name, all[0].name]);
  assert.deepEqual(choosePrune(games([10 * MB, 10 * MB])), []);
});

test('the game being played stays, even when it alone is past the bounds', () => {
  const all = games([1000, 1000, 1000, 25 * MB]);
  const current = all[3].name;
  assert.deepEqual(choosePrune(all, { keep: new Set([current]) }), all.slice(0, 3).map((g) => g.name).reverse());
  // An older game being played (another tab's) stays while newer ones go.
  const many = games(Array(22).fill(1000));
  const victims = choosePrune(many, { keep: new Set([many[0].name]) });
  assert.ok(!victims.includes(many[0].name));
  assert.deepEqual(victims, [many[2].name, many[1].name]);
  // Smaller bounds, as a test may give.
  assert.deepEqual(choosePrune(games([5, 5, 5]), { files: 2, bytes: 100, keep: new Set() }), [games([5])[0].name]);
});

test('the games being played are those whose lock a tab holds, or without locks those stored lately', () => {
  const now = 1e12;
  const all = [
    { name: 'a.bvr', ended: false, touched: now - 1000 },
    { name: 'b.bvr', ended: true, touched: now - 1000 },
    { name: 'c.bvr', ended: false, touched: now - LiveWithoutLocksMs - 1 },
  ];
  assert.deepEqual([...liveNames(all, new Set([`${LockPrefix}c.bvr`, 'another lock']), now)], ['c.bvr']);
  assert.deepEqual([...liveNames(all, null, now)], ['a.bvr']);
});

test('a store is due only when the file grew', () => {
  assert.equal(hasGrown(100, 100), false);
  assert.equal(hasGrown(99, 100), false);
  assert.equal(hasGrown(101, 100), true);
  assert.equal(hasGrown(1, 0), true);
  assert.equal(hasGrown(0, 0), false);
});

test('a store is due when the file grew and the player saw, heard or did something, or now and then', () => {
  const at = { length: 500, issued: 400, activity: 7, activityAtStore: 7, nowMs: 10000, storedAtMs: 9000 };
  // The file grew by a game's waits alone, a second after the last store.
  assert.equal(storeDue(at), false);
  assert.equal(storeDue({ ...at, length: 400 }), false);
  // A frame, a tone or a key since the last store.
  assert.equal(storeDue({ ...at, activity: 8 }), true);
  assert.equal(storeDue({ ...at, activity: 8, length: 400 }), false, 'nothing new in the file');
  // The quiet game's waits, now and then; the first store; the tab going.
  assert.equal(storeDue({ ...at, nowMs: 9000 + QuietStoreEveryMs }), true);
  assert.equal(storeDue({ ...at, nowMs: 8999 + QuietStoreEveryMs }), false);
  assert.equal(storeDue({ ...at, storedAtMs: null, activityAtStore: null }), true);
  assert.equal(storeDue({ ...at, force: true }), true);
  assert.equal(storeDue({ ...at, force: true, length: 400 }), false);
});

test('the stored parts read back as the file, up to the first gap', () => {
  const part = (from, to) => Uint8Array.from({ length: to - from }, (_, i) => (from + i) & 0xff);
  const whole = part(0, 300);
  // In any order, overlapping (a part stored again after a failure).
  assert.deepEqual(joinChunks([200, 0, 100, 50], [part(200, 300), part(0, 100), part(100, 200), part(50, 150)]),
    whole);
  // A part after a missing one is not the file's.
  assert.deepEqual(joinChunks([0, 200], [part(0, 100), part(200, 300)]), part(0, 100));
  assert.deepEqual(joinChunks([100], [part(100, 200)]), new Uint8Array(0));
  assert.deepEqual(joinChunks([], []), new Uint8Array(0));
});

test('sizes are told in bytes, KB or MB', () => {
  assert.equal(sizeText(900), '900 bytes');
  assert.equal(sizeText(1025), '2 KB');
  assert.equal(sizeText(3 * MB + MB / 2), '3.5 MB');
});

test('the page records unless the address says norecord, and the usage text is no game', () => {
  assert.deepEqual(recordingOf([]), { on: true, button: false });
  assert.deepEqual(recordingOf(['D', 'record']), { on: true, button: true });
  assert.deepEqual(recordingOf(['norecord']), { on: false, button: false });
  assert.deepEqual(recordingOf(['record', 'norecord']), { on: false, button: false });
  assert.deepEqual(recordingOf(['?']), { on: false, button: false });
  assert.deepEqual(['D', 'norecord', 'F25', 'record'].filter((word) => !isPageWord(word)), ['D', 'F25']);
});
