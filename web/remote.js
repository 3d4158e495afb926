// The page of a player who joins a hosted game from afar. It shows the
// host's screen, plays its speaker, and sends its keys and mouse to the
// host, through one WebSocket. The host sends records (see
// src/platform/host/host_protocol.h): a hello with the cursor's picture,
// the sixteen shown colours, changed rows as runs of colour indices, the
// cursor's place and the speaker's events with their time. The page keeps
// the screen as colour indices and turns the rows that change into RGBA.
//
// For tests and measurements, window.boomvaleRemote holds: connected,
// closed, messages (received), bytes (received), frames (messages that
// changed rows), lastKeyAt (performance.now() of the last key sent) and
// rowsAfterKeyMs (the time from that key to the next message with rows).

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
const ProtocolVersion = 1;
const LongestKeyText = 40;   // bytes of KeyboardEvent.code or .key the host takes
// Pointer moves are sent at most this often, so that a fast mouse stays
// far below the host's limit of 200 events a second.
const MouseIntervalMs = 20;
// Speaker events are played this long after the host's time, and the clocks
// are matched again when a message comes later than that.
const SpeakerDelayMs = 40;

const status = document.getElementById('status');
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

const state = {
  connected: false, closed: false, messages: 0, bytes: 0, frames: 0,
  lastKeyAt: 0, rowsAfterKeyMs: null,
};
window.boomvaleRemote = state;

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
    } else {
      throw new Error(`unknown record ${kind}`);
    }
  }
  return last >= first ? [first, last] : null;
}

const socketUrl = `${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}/socket${location.search}`;
const socket = new WebSocket(socketUrl);
socket.binaryType = 'arraybuffer';

socket.addEventListener('open', () => {
  state.connected = true;
  status.textContent = 'Joined: your keys and mouse play along, as at one PC.';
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
socket.addEventListener('close', () => {
  state.connected = false;
  state.closed = true;
  status.textContent = 'The game has ended, or the connection was lost. Open the link again to rejoin.';
});

function send(bytes) {
  if (socket.readyState === WebSocket.OPEN) socket.send(bytes);
}

const encoder = new TextEncoder();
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

attachInput(screen, {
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
  onButton(bit, down) {
    // The button's place goes first, so the click lands where it was made.
    if (pendingMouse) {
      clearTimeout(mouseTimer);
      flushMouse();
    }
    send(new Uint8Array([EventButton, bit, down ? 1 : 0]));
  },
  onFullScreen() { screen.toggleFullScreen(); },
  onFirstGesture() { speaker.start(); },
});
