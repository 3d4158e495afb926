// SPDX-License-Identifier: GPL-2.0-or-later
// The last games played in the page, always kept: the game's recording (a
// file of the program's memory) goes into the browser's IndexedDB as it
// grows, in a database of its own ("boomvale-recordings", apart from the
// game files that storage.js keeps), under the date and time the game
// started, named as the window names its kept files
// ("2026-12-18_03-45-12.bvr", "...-2.bvr" for a second game of one second).
// The newest 20 are kept, at most 20 MB in all: the oldest go when a game
// starts and when the kept ones grow past the bound. A game still being
// played in any tab is never removed: each tab holds a lock
// (navigator.locks) named after its game for as long as it lives.
//
// Two object stores: "games" ({name, started, bytes, ended, touched}, by
// name) and "chunks" (the bytes, by [name, offset]). Each store writes only
// the part the file gained since the last, with the game's record, in one
// transaction that waits on no read and is committed at once (so that a store
// asked for as the tab goes still lands); a failed part is sent again by
// the next store, and a part stored after a missing one is never read as
// the file's: what is read back is always the file up to some point. The
// chunks are joined into one at the game's end and every 128 stores.
//
// Pure parts, without a browser (tested under node):
//   MostRecordings, MostBytes        the bounds (20 games, 20 MB)
//   recordingName(date, attempt)     "2026-12-18_03-45-12.bvr" (local time;
//                                    attempt > 1 adds "-2", ...)
//   newestFirst(games)               games ({name, ...}) newest first, in the
//                                    order of the window's kept files
//   choosePrune(games, {files, bytes, keep})  the names of the games to
//                                    remove: the games in `keep` (a Set of
//                                    names) stay and count first, then the
//                                    newest others while they fit; from the
//                                    first that does not fit on, all go
//                                    (newest first)
//   liveNames(games, heldLocks, nowMs)  the games a tab is playing: those
//                                    whose lock is held (heldLocks, a Set of
//                                    lock names), or without locks those not
//                                    ended and stored in the last 10 minutes
//   hasGrown(length, storedLength)   whether the file holds more than stored
//   storeDue({length, issued, activity, activityAtStore, nowMs, storedAtMs,
//             force})                whether the keeper stores now: when the
//                                    file grew, and something happened that
//                                    the player saw, heard or did since the
//                                    last store (`activity`, a count of the
//                                    page's frames, tones and input, moved),
//                                    or QuietStoreEveryMs passed since it, or
//                                    `force` (the tab is hidden or left, the
//                                    end). A game that waits for a key writes
//                                    its waits once a second: that alone is
//                                    stored twice a minute, not every second
//   joinChunks(offsets, chunks)      the bytes from offset 0 on, as far as
//                                    the chunks follow each other
//   downloadName(name), shownDate(name), sizeText(bytes)  for the page
//   NoRecordWord, RecordWord, isPageWord(word)  the address's words that are
//                                    the page's: `norecord` records nothing
//                                    (as --no-record), `record` shows the
//                                    button that saves the recording so far
//                                    beside the full-screen button
//   recordingOf(words)  -> {on, button}: whether the game is recorded (all
//                                    but with `norecord`, and but the usage
//                                    text of `?`) and whether that button shows
//
// The storage (a browser's):
//   const kept = await openRecordings()  the database; rejects when the
//                                    browser keeps nothing (no IndexedDB,
//                                    private mode, storage blocked)
//   kept.list()        -> [{name, bytes, started, ended, live}] newest first
//   kept.read(name)    -> Uint8Array, the bytes kept
//   kept.remove(name), kept.prune(keep)  (keep: a Set of names that stay)
//   const game = await kept.begin(date)  a new game's record under the first
//                                    free name of `date`; its lock is taken
//                                    and the oldest games are pruned
//   game.name
//   game.store(length, readFrom)     stores what the file gained (when
//                                    length is more than was stored:
//                                    readFrom(offset, length) gives those
//                                    bytes); a promise of whether it stored.
//                                    After a failure (a full storage) the
//                                    next is tried 30 s later
//   game.end(length, readFrom)       the last store, the game marked ended
//                                    and its chunks joined
//   game.issued, game.storedBytes    the length asked to be stored, and the
//                                    length stored for sure
//
// The page's part:
//   const keeper = keepRecording({ date, length, readFrom, activity, onChange })
//     keeps the game started at `date` (its file read through length() and
//     readFrom(offset, end); activity() counts what the player saw, heard
//     and did) as soon as the database is open;
//   keeper.written(force)  the program wrote to the file: stores what it
//                      gained when due (storeDue); `force` when the tab is
//                      hidden or left
//   keeper.ended()     the game has ended: the last store
//   keeper.name        the game's name; keeper.kept the database (null
//                      until open, and when the browser keeps nothing);
//                      keeper.problem a line saying why nothing (more) is
//                      kept, or null
//   keeper.stores, keeper.storing, keeper.storedBytes, and keeper.told (the
//   last [performance.now(), the file's length] of each written())  (for tests)
//   onChange() is called when the database opens or fails, and after each
//   store.

export const MostRecordings = 20;
export const MostBytes = 20 * 1024 * 1024;
export const DatabaseName = 'boomvale-recordings';
export const LockPrefix = 'boomvale-recording ';
// Without locks, a game not ended and stored this recently is taken as
// being played (a game that only waits is stored every QuietStoreEveryMs).
export const LiveWithoutLocksMs = 10 * 60 * 1000;
// What was written while nothing happened (a game waiting for a key) is
// stored this often.
export const QuietStoreEveryMs = 30 * 1000;
// The chunks of a game are joined into one after this many stores.
export const JoinEvery = 128;
// After a failed store (a full storage), the next is tried no sooner.
export const RetryAfterFailureMs = 30 * 1000;

export const NoRecordWord = 'norecord';
export const RecordWord = 'record';

export function isPageWord(word) {
  return word === NoRecordWord || word === RecordWord;
}

export function recordingOf(words) {
  const on = !words.includes(NoRecordWord) && !words.includes('?');
  return { on, button: on && words.includes(RecordWord) };
}

const Games = 'games';
const Chunks = 'chunks';

function two(n) { return String(n).padStart(2, '0'); }

export function recordingName(date, attempt = 1) {
  const stamp = `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`
    + `_${two(date.getHours())}-${two(date.getMinutes())}-${two(date.getSeconds())}`;
  return `${stamp}${attempt > 1 ? `-${attempt}` : ''}.bvr`;
}

// As the window's ListKeptRecordings: by the date and time, and a second
// game of one second ("-2") newer than the first, "-10" newer than "-9".
export function newestFirst(games) {
  const key = (name) => [name.slice(0, 19), name.length];
  return [...games].sort((a, b) => {
    const [ka, kb] = [key(a.name), key(b.name)];
    if (ka[0] !== kb[0]) return ka[0] > kb[0] ? -1 : 1;
    if (ka[1] !== kb[1]) return kb[1] - ka[1];
    return a.name === b.name ? 0 : (a.name > b.name ? -1 : 1);
  });
}

export function choosePrune(games, { files = MostRecordings, bytes = MostBytes, keep = new Set() } = {}) {
  const sorted = newestFirst(games);
  let count = 0;
  let total = 0;
  for (const game of sorted) {
    if (keep.has(game.name)) {
      count += 1;
      total += game.bytes || 0;
    }
  }
  const victims = [];
  let full = false;
  for (const game of sorted) {
    if (keep.has(game.name)) continue;
    full = full || count >= files || total + (game.bytes || 0) > bytes;
    if (full) {
      victims.push(game.name);
    } else {
      count += 1;
      total += game.bytes || 0;
    }
  }
  return victims;
}

export function liveNames(games, heldLocks, nowMs) {
  const live = new Set();
  for (const game of games) {
    const playing = heldLocks ? heldLocks.has(LockPrefix + game.name)
      : !game.ended && nowMs - (game.touched || 0) < LiveWithoutLocksMs;
    if (playing) live.add(game.name);
  }
  return live;
}

export function hasGrown(length, storedLength) {
  return length > storedLength;
}

export function storeDue({ length, issued, activity, activityAtStore, nowMs, storedAtMs, force = false }) {
  if (!hasGrown(length, issued)) return false;
  return force || activity !== activityAtStore || storedAtMs === null || nowMs - storedAtMs >= QuietStoreEveryMs;
}

export function joinChunks(offsets, chunks) {
  const order = offsets.map((offset, i) => i).sort((a, b) => offsets[a] - offsets[b]);
  let total = 0;
  const parts = [];
  for (const i of order) {
    const offset = offsets[i];
    const chunk = chunks[i];
    if (offset > total) break;  // a gap: what follows is no part of the file
    if (offset + chunk.length <= total) continue;
    parts.push(chunk.subarray(total - offset));
    total = offset + chunk.length;
  }
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

export function downloadName(name) {
  return `boomvale-${name}`;
}

// "2026-12-18 03:45:12", and " (2)" for a second game of that second.
export function shownDate(name) {
  const attempt = /^.{19}-(\d+)\.bvr$/.exec(name);
  return `${name.slice(0, 10)} ${name.slice(11, 19).replace(/-/g, ':')}${attempt ? ` (${attempt[1]})` : ''}`;
}

export function sizeText(bytes) {
  if (bytes < 1024) return `${bytes} bytes`;
  if (bytes < 1024 * 1024) return `${Math.ceil(bytes / 1024)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

// ---- the browser's storage ----

function chunkRange(name) {
  return IDBKeyRange.bound([name, 0], [name, Infinity]);
}

function requested(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function finished(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error || new Error('aborted'));
  });
}

// The names of the locks held or asked for by any tab of the page, or null
// without navigator.locks (a page served over plain HTTP to another machine).
async function heldLocks() {
  if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.query) return null;
  try {
    const state = await navigator.locks.query();
    return new Set([...(state.held || []), ...(state.pending || [])].map((lock) => lock.name));
  } catch (error) {
    return null;
  }
}

export function openRecordings() {
  return new Promise((resolve, reject) => {
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      reject(new Error('this browser has no IndexedDB'));
      return;
    }
    let request;
    try {
      request = indexedDB.open(DatabaseName, 1);
    } catch (error) {
      reject(error);
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(Games)) db.createObjectStore(Games, { keyPath: 'name' });
      if (!db.objectStoreNames.contains(Chunks)) db.createObjectStore(Chunks);
    };
    request.onsuccess = () => resolve(new Recordings(request.result));
    request.onerror = () => reject(request.error || new Error('IndexedDB cannot be opened'));
    request.onblocked = () => reject(new Error('another tab holds an older version of the recordings'));
  });
}

class Recordings {
  constructor(db) {
    this.db = db;
    // Another version of the page (a newer one in another tab) may take over.
    db.onversionchange = () => db.close();
  }

  async list() {
    const transaction = this.db.transaction([Games], 'readonly');
    const games = await requested(transaction.objectStore(Games).getAll());
    const live = liveNames(games, await heldLocks(), Date.now());
    return newestFirst(games).map((game) => ({ ...game, live: live.has(game.name) }));
  }

  async read(name) {
    const transaction = this.db.transaction([Chunks], 'readonly');
    const chunks = transaction.objectStore(Chunks);
    const [keys, values] = await Promise.all([
      requested(chunks.getAllKeys(chunkRange(name))), requested(chunks.getAll(chunkRange(name)))]);
    return joinChunks(keys.map((key) => key[1]), values);
  }

  remove(name) {
    const transaction = this.db.transaction([Games, Chunks], 'readwrite');
    transaction.objectStore(Games).delete(name);
    transaction.objectStore(Chunks).delete(chunkRange(name));
    return finished(transaction);
  }

  // Removes the oldest games beyond the bounds; the games of `keep` and
  // those any tab is playing stay. The names removed.
  async prune(keep = new Set()) {
    const held = await heldLocks();
    const transaction = this.db.transaction([Games, Chunks], 'readwrite');
    const games = transaction.objectStore(Games);
    const victims = [];
    games.getAll().onsuccess = (event) => {
      const all = event.target.result;
      const stay = new Set([...keep, ...liveNames(all, held, Date.now())]);
      for (const name of choosePrune(all, { keep: stay })) {
        victims.push(name);
        games.delete(name);
        transaction.objectStore(Chunks).delete(chunkRange(name));
      }
    };
    await finished(transaction);
    return victims;
  }

  // A new game's record, under the first name of `date` that no game has
  // (one transaction: two tabs starting in one second get two names).
  async begin(date) {
    const transaction = this.db.transaction([Games], 'readwrite');
    const games = transaction.objectStore(Games);
    let record = null;
    games.getAllKeys().onsuccess = (event) => {
      const taken = new Set(event.target.result);
      let attempt = 1;
      while (taken.has(recordingName(date, attempt))) attempt += 1;
      record = { name: recordingName(date, attempt), started: date.getTime(), bytes: 0, ended: false,
        touched: Date.now() };
      games.add(record);
    };
    await finished(transaction);
    const game = new KeptGame(this, record);
    if (typeof navigator !== 'undefined' && navigator.locks) {
      // Held until the tab goes: no other tab prunes this game meanwhile.
      navigator.locks.request(LockPrefix + record.name, () => new Promise(() => {})).catch(() => {});
    }
    await this.prune(new Set([record.name])).catch((error) => {
      console.warn('BoomVale: the oldest recordings could not be removed', error);
    });
    return game;
  }
}

class KeptGame {
  constructor(kept, record) {
    this.kept = kept;
    this.name = record.name;
    this.record = record;
    this.issued = 0;        // the length asked to be stored
    this.storedBytes = 0;   // the length stored for sure, from 0 on without a gap
    this.stores = 0;
    this.failedAtMs = null;
  }

  // Stores what the file gained since the last store, with the game's
  // record, in one transaction that only writes (committed at once, so that
  // a store asked for as the tab goes reaches the disk). A store that fails
  // is sent again from its start by the next; a part that follows a failed
  // one is never read as the file's (joinChunks stops at the gap).
  store(length, readFrom, { ended = false, force = false } = {}) {
    const grown = hasGrown(length, this.issued);
    if (!grown && !ended) return Promise.resolve(false);
    if (!force && !ended && this.failedAtMs !== null && Date.now() - this.failedAtMs < RetryAfterFailureMs) {
      return Promise.resolve(false);
    }
    const offset = this.issued;
    let end = this.record.bytes;
    let over = false;   // the kept games are past a bound
    let transaction;
    try {
      const bytes = grown ? readFrom(offset, length) : null;
      if (grown) end = offset + bytes.length;
      const record = { ...this.record, bytes: end, ended: this.record.ended || ended, touched: Date.now() };
      transaction = this.kept.db.transaction([Games, Chunks], 'readwrite');
      if (grown) transaction.objectStore(Chunks).put(bytes, [this.name, offset]);
      const games = transaction.objectStore(Games);
      games.put(record);
      games.getAll().onsuccess = (event) => {
        const list = event.target.result;
        over = list.length > MostRecordings || list.reduce((sum, game) => sum + (game.bytes || 0), 0) > MostBytes;
      };
      if (transaction.commit) transaction.commit();
      this.record = record;
      this.issued = end;
    } catch (error) {
      // Refused at once (a storage that is full or gone).
      if (transaction) try { transaction.abort(); } catch (ignored) { /* done already */ }
      this.failedAtMs = Date.now();
      return Promise.reject(error);
    }
    return finished(transaction).then(() => {
      if (offset <= this.storedBytes) this.storedBytes = Math.max(this.storedBytes, end);
      this.stores += 1;
      this.failedAtMs = null;
      if (over) this.kept.prune(new Set([this.name])).catch(() => {});
      if (this.stores % JoinEvery === 0 || this.record.ended) return this.join().then(() => true, () => true);
      return true;
    }, (error) => {
      this.issued = Math.min(this.issued, offset);
      this.failedAtMs = Date.now();
      throw error;
    });
  }

  // The chunks of the game joined into one.
  join() {
    const transaction = this.kept.db.transaction([Chunks], 'readwrite');
    const chunks = transaction.objectStore(Chunks);
    const range = chunkRange(this.name);
    chunks.getAllKeys(range).onsuccess = (keys) => {
      const offsets = keys.target.result.map((key) => key[1]);
      if (offsets.length < 2) return;
      chunks.getAll(range).onsuccess = (values) => {
        const bytes = joinChunks(offsets, values.target.result);
        chunks.delete(range);
        chunks.put(bytes, [this.name, 0]);
      };
    };
    return finished(transaction);
  }

  end(length, readFrom) {
    return this.store(length, readFrom, { ended: true });
  }
}

// ---- the page's part ----

function describe(error) {
  return error && error.name ? `${error.name}${error.message ? `: ${error.message}` : ''}` : String(error);
}

export function keepRecording({ date, length, readFrom, activity = () => 0, onChange = () => {} }) {
  const keeper = {
    name: recordingName(date),
    kept: null,
    game: null,
    problem: null,
    stores: 0,
    storing: 0,
    storedBytes: 0,
    hasEnded: false,
    told: [],
    // Called from within the program: it never throws.
    written(force = false) {
      try {
        const now = length();
        const nowMs = performance.now();
        keeper.told.push([nowMs, now]);
        if (keeper.told.length > 200) keeper.told.splice(0, 100);
        const game = keeper.game;
        if (!game) return;
        const happened = activity();
        if (!storeDue({ length: now, issued: game.issued, activity: happened, activityAtStore, nowMs,
          storedAtMs, force })) return;
        activityAtStore = happened;
        storedAtMs = nowMs;
        track(() => game.store(now, readFrom));
      } catch (error) {
        failed(error);
      }
    },
    ended() {
      keeper.hasEnded = true;
      if (keeper.game) track(() => keeper.game.end(length(), readFrom));
    },
  };
  let activityAtStore = null;
  let storedAtMs = null;
  let storeFailed = false;
  function failed(error) {
    if (keeper.problem) return;
    storeFailed = true;
    keeper.problem = `BoomVale: this game's recording could not be stored (${describe(error)}); `
      + 'save it from the page before leaving';
    console.warn(keeper.problem);
  }
  function track(store) {
    let storing;
    try {
      storing = store();
    } catch (error) {
      storing = Promise.reject(error);
    }
    keeper.storing += 1;
    storing.then((stored) => {
      if (!stored) return;
      keeper.stores += 1;
      if (storeFailed) {  // the storage has room again
        storeFailed = false;
        keeper.problem = null;
      }
    }, failed).finally(() => {
      keeper.storing -= 1;
      keeper.storedBytes = keeper.game.storedBytes;
      onChange();
    });
  }
  openRecordings().then(async (kept) => {
    keeper.kept = kept;
    keeper.game = await kept.begin(date);
    keeper.name = keeper.game.name;
    onChange();
    // What the program wrote meanwhile.
    if (keeper.hasEnded) keeper.ended(); else keeper.written();
  }).catch((error) => {
    keeper.game = null;
    keeper.problem = `BoomVale: games cannot be kept in this browser's storage (${describe(error)}); `
      + 'this one can still be saved from the page';
    console.warn(keeper.problem);
    onChange();
  });
  return keeper;
}
