// SPDX-License-Identifier: GPL-2.0-or-later
// The page of a player who joins a hosted game from afar. It shows the
// host's screen, plays its speaker, and sends its keys and mouse to the
// host, through one WebSocket. The host sends records (see
// src/platform/host/host_protocol.h): a hello with the cursor's picture,
// the sixteen shown colours, changed rows as runs of colour indices, the
// cursor's place, the speaker's events with their time, and beside the
// picture the page's admission, the list of pages and whose turn it is. The
// page keeps the screen as colour indices and turns the rows that change
// into RGBA.
//
// The join link's token is taken out of the address bar at once and kept
// in the tab's sessionStorage (never in an address a server logs): the
// page shows it to the host as its first message, and again when it
// rejoins after a lost connection. The tab's own random key lets the host
// give a rejoining page its tank back; the player's name is remembered by
// the browser (localStorage).
//
// For tests and measurements, window.boomvaleRemote holds: connected
// (admitted now), closed, messages (received), bytes (received), frames
// (messages that changed rows), lastKeyAt (performance.now() of the last
// key sent), rowsAfterKeyMs (the time from that key to the next message
// with rows), page (this page's number), role ('player' or 'watcher'),
// seat, awaited (the player the game waits for, 0: anybody), pages (the
// list), cursor (the game's cursor, {x, y}, where it was last shown),
// closeCode and retries.

import { createScreenCanvas, ScreenWidth, ScreenHeight } from './screen-canvas.js';
import { createSpeaker } from './speaker.js';
import { attachInput } from './input.js';

const RecordHello = 0x48;    // 'H'
const RecordPalette = 0x50;  // 'P'
const RecordRows = 0x52;     // 'R'
const RecordCursor = 0x43;   // 'C'
const RecordSpeaker = 0x53;  // 'S'
const EventKey = 0x4b;       // 'K'
const EventMouse = 0x4d;     // 'M'
const EventButton = 0x42;    // 'B'
const EventIdentity = 0x49;  // 'I'
const EventJoin = 0x4a;      // 'J'
const RecordAdmitted = 0x41; // 'A'
const RecordPages = 0x4c;    // 'L'
const RecordTurn = 0x57;     // 'W'
const RoleWatcher = 2;
const PageConnected = 1;
const PageWatcher = 2;
const ProtocolVersion = 2;
const LongestPageName = 48;  // bytes of UTF-8 the host takes
const MostSeats = 10;
const LongestKeyText = 40;   // bytes of KeyboardEvent.code or .key the host takes
// Pointer moves are sent at most this often, so that a fast mouse stays
// far below the host's limit of 200 events a second.
const MouseIntervalMs = 20;
// Speaker events are played this long after the host's time, and the clocks
// are matched again when a message comes later than that.
const SpeakerDelayMs = 40;

const screen = createScreenCanvas(document.getElementById('screen'));
const speaker = createSpeaker();
const indices = new Uint8Array(ScreenWidth * ScreenHeight);
const rgba = new Uint8ClampedArray(ScreenWidth * ScreenHeight * 4);
const colours = new Uint8Array(16 * 3);
let cursor = null;  // {width, height, rgba}
let cursorX = 0;
let cursorY = 0;
let cursorShown = false;
let speakerOffset = null;  // page time minus host time of the speaker's events
let turnPlayers = [];      // the match's players as the host last named them

const state = {
  connected: false, closed: false, messages: 0, bytes: 0, frames: 0,
  lastKeyAt: 0, rowsAfterKeyMs: null,
  page: 0, role: null, seat: 0, awaited: 0, pages: [], cursor: null, closeCode: null, retries: 0,
};
window.boomvaleRemote = state;

const decoder = new TextDecoder();
// A string with its length as one byte: [text, the offset after it].
function readShortString(bytes, at) {
  const length = bytes[at];
  return [decoder.decode(bytes.subarray(at + 1, at + 1 + length)), at + 1 + length];
}

// Rows first..last of the RGBA picture from the indices, with the cursor on top.
function renderRows(first, last) {
  if (first > last) return;
  for (let i = first * ScreenWidth, end = (last + 1) * ScreenWidth; i < end; i++) {
    const c = indices[i] * 3;
    const o = i * 4;
    rgba[o] = colours[c];
    rgba[o + 1] = colours[c + 1];
    rgba[o + 2] = colours[c + 2];
    rgba[o + 3] = 255;
  }
  if (cursorShown && cursor) {
    for (let row = 0; row < cursor.height; row++) {
      const y = cursorY + row;
      if (y < first || y > last) continue;
      for (let column = 0; column < cursor.width; column++) {
        const x = cursorX + column;
        const dot = (row * cursor.width + column) * 4;
        if (x >= ScreenWidth || cursor.rgba[dot + 3] === 0) continue;
        const o = (y * ScreenWidth + x) * 4;
        rgba[o] = cursor.rgba[dot];
        rgba[o + 1] = cursor.rgba[dot + 1];
        rgba[o + 2] = cursor.rgba[dot + 2];
      }
    }
  }
  screen.putRows(first, rgba.subarray(first * ScreenWidth * 4, (last + 1) * ScreenWidth * 4));
}

// Applies one message; the rows to draw again as [first, last], or null.
function applyMessage(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 0;
  let first = ScreenHeight;
  let last = -1;
  const touch = (a, b) => {
    first = Math.max(0, Math.min(first, a));
    last = Math.min(ScreenHeight - 1, Math.max(last, b));
  };
  const cursorRows = () => {
    if (cursorShown && cursor) touch(cursorY, cursorY + cursor.height - 1);
  };
  while (at < bytes.length) {
    const kind = bytes[at++];
    if (kind === RecordHello) {
      if (bytes[at] !== ProtocolVersion) throw new Error('this host speaks another version');
      const width = bytes[at + 5];
      const height = bytes[at + 6];
      at += 7;
      cursorRows();
      cursor = { width, height, rgba: bytes.slice(at, at + width * height * 4) };
      at += width * height * 4;
      cursorRows();
    } else if (kind === RecordPalette) {
      colours.set(bytes.subarray(at, at + 48));
      at += 48;
      touch(0, ScreenHeight - 1);
    } else if (kind === RecordRows) {
      const row = view.getUint16(at, true);
      const count = view.getUint16(at + 2, true);
      at += 4;
      let pixel = row * ScreenWidth;
      const end = pixel + count * ScreenWidth;
      while (pixel < end) {
        const byte = bytes[at++];
        let length = (byte >> 4) + 1;
        if (length === 16) {
          let rest = 0;
          let shift = 0;
          let part;
          do {
            part = bytes[at++];
            rest += (part & 0x7f) * 2 ** shift;
            shift += 7;
          } while (part & 0x80);
          length = 16 + rest;
        }
        indices.fill(byte & 15, pixel, Math.min(end, pixel + length));
        pixel += length;
      }
      touch(row, row + count - 1);
      state.frames++;
    } else if (kind === RecordCursor) {
      cursorRows();
      cursorX = view.getUint16(at, true);
      cursorY = view.getUint16(at + 2, true);
      cursorShown = bytes[at + 4] !== 0;
      state.cursor = { x: cursorX, y: cursorY };
      at += 5;
      cursorRows();
    } else if (kind === RecordSpeaker) {
      const ms = view.getUint32(at, true);
      const hz = view.getUint16(at + 4, true);
      at += 6;
      const now = performance.now();
      if (speakerOffset === null || ms + speakerOffset < now) speakerOffset = now + SpeakerDelayMs - ms;
      if (hz > 0) speaker.on(hz, ms + speakerOffset);
      else speaker.off(ms + speakerOffset);
    } else if (kind === RecordAdmitted) {
      state.page = view.getUint16(at, true);
      state.role = bytes[at + 2] === RoleWatcher ? 'watcher' : 'player';
      at += 3;
      admitted();
    } else if (kind === RecordPages) {
      const count = bytes[at++];
      const pages = [];
      for (let i = 0; i < count; i++) {
        const page = view.getUint16(at, true);
        const seat = bytes[at + 2];
        const flags = bytes[at + 3];
        at += 4;
        const [name, next] = readShortString(bytes, at);
        at = next;
        pages.push({ page, seat, name, connected: (flags & PageConnected) !== 0,
          watcher: (flags & PageWatcher) !== 0 });
      }
      state.pages = pages;
      showPeople();
    } else if (kind === RecordTurn) {
      state.awaited = bytes[at++];
      const count = bytes[at++];
      const players = [];
      for (let i = 0; i < count; i++) {
        const human = bytes[at++] !== 0;
        const [name, next] = readShortString(bytes, at);
        at = next;
        players.push({ name, human });
      }
      turnPlayers = players;
      showPeople();
    } else {
      throw new Error(`unknown record ${kind}`);
    }
  }
  return last >= first ? [first, last] : null;
}

// ---- Who is here, whose turn ----

const words = {
  needLink: 'This page needs the join link: open the link the host gave you.',
  joined: 'Joined: your keys and mouse play along, as at one PC.',
  watching: 'You are watching: nine friends play already. Your keys and mouse do not reach the game.',
  oldLink: 'This link is for an earlier game: the host has started a new one since. Ask the host for the new link.',
  full: 'The game is full: nine friends play and 32 more watch. Try again later.',
  origin: 'The host does not let pages of this address join. If the game is behind a proxy, the host starts it with --host-origin and this address.',
  hostEnded: 'The host has ended the game.',
  brokeRules: 'The host closed this page for a message it could not take.',
  retrying: 'The connection was lost: joining again…',
  lost: 'The game is lost: the host cannot be reached.',
};

const statusLine = document.getElementById('status');
const turnLine = document.getElementById('turn');
const nameField = document.getElementById('name');
const seatField = document.getElementById('seat');
const pageList = document.getElementById('pages');
const retryButton = document.getElementById('retry');

function say(text) {
  statusLine.textContent = text;
}

function playerName(seat) {
  const player = turnPlayers[seat - 1];
  return player && player.name ? player.name : `Player ${seat}`;
}

// The seats to choose from: the match's players once the names page has
// them, the numbers until then.
function showSeats() {
  const count = turnPlayers.length || MostSeats;
  const wanted = String(state.seat || mySeat());
  const options = [['0', 'none (play along)']];
  for (let seat = 1; seat <= count; seat++) {
    const player = turnPlayers[seat - 1];
    if (player && !player.human) continue;
    options.push([String(seat), turnPlayers.length ? `${seat}: ${playerName(seat)}` : `Player ${seat}`]);
  }
  const same = seatField.options.length === options.length &&
    options.every(([value, text], i) => seatField.options[i].value === value && seatField.options[i].text === text);
  if (!same) {
    seatField.replaceChildren(...options.map(([value, text]) => new Option(text, value)));
  }
  seatField.value = wanted;
  if (seatField.value !== wanted) seatField.value = '0';
}

function showPeople() {
  const me = state.pages.find((entry) => entry.page === state.page && entry.connected);
  state.seat = me ? me.seat : 0;
  pageList.replaceChildren(...state.pages.map((entry) => {
    const item = document.createElement('li');
    let text = entry.name || `Page ${entry.page}`;
    if (entry.seat) text += ` - tank ${entry.seat}` + (turnPlayers.length ? ` (${playerName(entry.seat)})` : '');
    if (entry.watcher) text += ' - watching';
    if (!entry.connected) text += ' - away';
    if (entry.page === state.page && entry.connected) text += ' (you)';
    item.textContent = text;
    if (!entry.connected) item.className = 'away';
    else if (entry.page === state.page) item.className = 'me';
    return item;
  }));
  if (state.awaited > 0) {
    const mine = state.seat === state.awaited;
    turnLine.textContent = mine ? 'Your turn' : `${playerName(state.awaited)}'s turn`;
    turnLine.className = mine ? 'yours' : '';
  } else {
    turnLine.textContent = '';
    turnLine.className = '';
  }
  showSeats();
}

// ---- The connection ----

// The join link's token: out of the address bar at once, into this tab's
// storage, where a reload or a rejoin finds it.
function takeToken() {
  const params = new URLSearchParams(location.search);
  const fromLink = params.get('join');
  if (fromLink) {
    sessionStorage.setItem('boomvale-join', fromLink);
    history.replaceState(null, '', '/remote.html');
  }
  return fromLink || sessionStorage.getItem('boomvale-join');
}

function tabKey() {
  let key = sessionStorage.getItem('boomvale-page-key');
  if (!key) {
    const bytes = crypto.getRandomValues(new Uint8Array(16));
    key = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
    sessionStorage.setItem('boomvale-page-key', key);
  }
  return key;
}

const encoder = new TextEncoder();

// The name as UTF-8 of at most LongestPageName bytes, cut between characters.
function nameBytes(name) {
  let bytes = encoder.encode(name);
  let characters = Array.from(name);
  while (bytes.length > LongestPageName) {
    characters = characters.slice(0, -1);
    bytes = encoder.encode(characters.join(''));
  }
  return bytes;
}

function joinMessage(token, key, name, seat) {
  const parts = [encoder.encode(token), encoder.encode(key), nameBytes(name)];
  const message = new Uint8Array(2 + parts.reduce((sum, part) => sum + 1 + part.length, 0) + 1);
  message[0] = EventJoin;
  message[1] = ProtocolVersion;
  let at = 2;
  for (const part of parts) {
    message[at++] = part.length;
    message.set(part, at);
    at += part.length;
  }
  message[at] = seat;
  return message;
}

function identityMessage(seat, name) {
  const bytes = nameBytes(name);
  const message = new Uint8Array(3 + bytes.length);
  message[0] = EventIdentity;
  message[1] = seat;
  message[2] = bytes.length;
  message.set(bytes, 3);
  return message;
}

// A lost connection is tried again, sooner at first, for at least this long.
const RejoinForMs = 60000;
const RejoinDelaysMs = [250, 500, 1000, 2000, 4000];

const token = takeToken();
const key = tabKey();
let socket = null;
let lostSince = null;
let retryTimer = null;
let attempt = 0;  // rejoins since the connection was lost

function wantedSeat() {
  return Number(sessionStorage.getItem('boomvale-seat') || 0);
}

function mySeat() {
  return state.connected ? state.seat : wantedSeat();
}

function connect() {
  clearTimeout(retryTimer);
  retryButton.hidden = true;
  const url = `${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}/socket`;
  const opened = { value: false };
  socket = new WebSocket(url);
  socket.binaryType = 'arraybuffer';
  socket.addEventListener('open', () => {
    opened.value = true;
    socket.send(joinMessage(token, key, nameField.value.trim(), wantedSeat()));
  });
  socket.addEventListener('message', (event) => {
    const bytes = new Uint8Array(event.data);
    state.messages++;
    state.bytes += bytes.length;
    const framesBefore = state.frames;
    const rows = applyMessage(bytes);
    if (rows) renderRows(rows[0], rows[1]);
    if (state.frames > framesBefore && state.lastKeyAt && state.rowsAfterKeyMs === null) {
      state.rowsAfterKeyMs = performance.now() - state.lastKeyAt;
    }
  });
  socket.addEventListener('close', (event) => closed(event.code, opened.value));
}

function admitted() {
  state.connected = true;
  state.closed = false;
  lostSince = null;
  attempt = 0;
  say(state.role === 'watcher' ? words.watching : words.joined);
  document.getElementById('identity').querySelector('label:last-child').hidden = state.role === 'watcher';
}

function giveUp(text, offerRetry) {
  state.closed = true;
  say(text);
  turnLine.textContent = '';
  retryButton.hidden = !offerRetry;
}

async function closed(code, opened) {
  state.connected = false;
  state.closeCode = code;
  input.releaseAll?.();
  if (code === 1001) return giveUp(words.hostEnded, false);
  if (code === 4001) return giveUp(words.oldLink, false);
  if (code === 4002) return giveUp(words.full, true);
  if (code === 4004) return giveUp(words.brokeRules, true);
  if (!opened && await originRefused()) return giveUp(words.origin, false);
  if (lostSince === null) lostSince = performance.now();
  if (performance.now() - lostSince >= RejoinForMs) return giveUp(words.lost, true);
  say(words.retrying);
  const delay = RejoinDelaysMs[Math.min(attempt, RejoinDelaysMs.length - 1)];
  attempt++;
  state.retries++;
  retryTimer = setTimeout(connect, delay);
}

// A socket that never opened: the host is gone, or it refuses this page's
// address (a proxy it was not told of). It says which.
async function originRefused() {
  try {
    const response = await fetch('/status', { cache: 'no-store', headers: { 'X-Page-Origin': location.origin } });
    return (await response.text()).startsWith('origin refused');
  } catch (error) {
    return false;
  }
}

retryButton.addEventListener('click', () => {
  lostSince = null;
  attempt = 0;
  say('Joining the game…');
  connect();
});

function send(bytes) {
  if (state.connected && state.role === 'player' && socket.readyState === WebSocket.OPEN) socket.send(bytes);
}

// The name and tank the player chose, for the host and for the next visit.
nameField.value = localStorage.getItem('boomvale-name') || '';
nameField.addEventListener('change', () => {
  localStorage.setItem('boomvale-name', nameField.value.trim());
  if (state.connected) socket.send(identityMessage(state.seat, nameField.value.trim()));
});
seatField.addEventListener('change', () => {
  const seat = Number(seatField.value);
  sessionStorage.setItem('boomvale-seat', String(seat));
  send(identityMessage(seat, nameField.value.trim()));
  seatField.blur();
});
// Typing a name or choosing a tank is not play.
for (const field of [nameField, seatField]) {
  for (const type of ['keydown', 'keyup']) field.addEventListener(type, (event) => event.stopPropagation());
}

let pendingMouse = null;
let mouseTimer = null;
function flushMouse() {
  mouseTimer = null;
  if (!pendingMouse) return;
  const message = new Uint8Array(5);
  const view = new DataView(message.buffer);
  message[0] = EventMouse;
  view.setUint16(1, pendingMouse.x, true);
  view.setUint16(3, pendingMouse.y, true);
  pendingMouse = null;
  send(message);
  mouseTimer = setTimeout(flushMouse, MouseIntervalMs);
}

const input = attachInput(screen, {
  onKey(code, key, modifiers, down) {
    if (!down) return;
    const codeBytes = encoder.encode(code);
    const keyBytes = encoder.encode(key);
    if (codeBytes.length > LongestKeyText || keyBytes.length > LongestKeyText) return;
    const message = new Uint8Array(4 + codeBytes.length + keyBytes.length);
    message[0] = EventKey;
    message[1] = modifiers & 0x1f;
    message[2] = codeBytes.length;
    message.set(codeBytes, 3);
    message[3 + codeBytes.length] = keyBytes.length;
    message.set(keyBytes, 4 + codeBytes.length);
    state.lastKeyAt = performance.now();
    state.rowsAfterKeyMs = null;
    send(message);
  },
  onPointer(x, y) {
    pendingMouse = { x, y };
    if (!mouseTimer) flushMouse();
  },
  // A pad's right stick moves the cursor from where the host last showed
  // it (the host does not tell where a hidden cursor goes).
  cursor: () => (cursorShown ? state.cursor : null),
  onButton(bit, down) {
    // The button's place goes first, so the click lands where it was made.
    if (pendingMouse) {
      clearTimeout(mouseTimer);
      flushMouse();
    }
    send(new Uint8Array([EventButton, bit, down ? 1 : 0]));
  },
  onFullScreen() { screen.toggleFullScreen(); },
  onGesture() { speaker.start(); },
});

showPeople();
if (token) {
  connect();
} else {
  giveUp(words.needLink, false);
}
