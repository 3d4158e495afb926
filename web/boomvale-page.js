// SPDX-License-Identifier: GPL-2.0-or-later
// The WebAssembly page: starts the program (boomvale.js, createBoomvale)
// with the arguments of the page's address (?D, ?F25, ?M, combined with &),
// gives it the canvas, the speaker and the input (touch controls included),
// the saved files from the browser's storage (stored again whenever the tab
// is hidden or left), keeps a phone's screen on while the game shows, and
// shows the text screen when it ends, with buttons
// for the plain game and for the same address again. The controls block
// holds the title, the sound's switch and loudness, the legend and the
// kept recordings. Every game is recorded (but the address's usage text)
// and kept in the browser's storage with the last games (recordings.js);
// the Recordings list offers each as a file to save (the game being played
// too, so far), and the end offers the game's. The words `norecord` and
// `record` in the address (?norecord, ?D&record) are the page's, not the
// program's: `norecord` records nothing (as --no-record), `record` puts the
// button that saves the recording so far beside the full-screen button.
// window.boomvale holds the parts, for tests.
import { createScreenCanvas } from './screen-canvas.js';
import { createSpeaker } from './speaker.js';
import { attachInput } from './input.js';
import { createTerminal } from './terminal.js';
import { mountStorage } from './storage.js';
import {
  keepRecording, openRecordings, downloadName, recordingName, shownDate, sizeText, MostRecordings, MostBytes,
  isPageWord, recordingOf, NoRecordWord,
} from './recordings.js';

// The words of the address: "?D&F25" gives D and F25.
function wordsOf(search) {
  return search.replace(/^\?/, '').split(/[&+]/).filter((word) => word.length > 0)
    .map((word) => { try { return decodeURIComponent(word); } catch (e) { return word; } });
}

// The program's arguments: the words of the address but the page's own.
export function argumentsOf(search) {
  return wordsOf(search).filter((word) => !isPageWord(word));
}

// What the end offers: the plain game (when the address asked for more),
// the same address again, and the words above them.
export function endChoices(search) {
  const words = argumentsOf(search);
  const demonstration = words.some((word) => word.toUpperCase() === 'D');
  const usage = words.includes('?');
  const choices = { plain: wordsOf(search).length > 0, again: 'Play again', words: 'The game has ended.' };
  if (demonstration) {
    choices.again = 'Watch the demonstration again';
    choices.words = 'The demonstration has ended.';
  } else if (usage) {
    choices.again = 'Show the options again';
    choices.words = 'The page takes the options as words of its address: index.html?D, index.html?F25&M.';
  } else if (words.length > 0) {
    choices.again = `Play again with ${words.join(' ')}`;
  }
  return choices;
}

// Where the program writes the recording: the page's memory, from which
// recordings.js copies it into the browser's storage as it grows.
const RecordingPath = '/boomvale-recording.bvr';
const recordingAsked = recordingOf(wordsOf(window.location.search));
// The game's start, which names its recording.
const startedAt = new Date();

const screenBox = document.getElementById('screen');
const textBox = document.getElementById('text');
const endBox = document.getElementById('end');
const screen = createScreenCanvas(screenBox);
const speaker = createSpeaker();
const terminal = createTerminal(document.getElementById('terminal'));
const page = {
  screen,
  speaker,
  terminal,
  wake: null,
  frames: 0,
  firstFrameMs: null,
  exitCode: null,
  module: null,
  recording: recordingAsked.on,
  keeper: null,
  showGraphics(graphics) {
    screenBox.hidden = !graphics;
    textBox.hidden = graphics;
  },
  setIcon(rgba, width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
    document.getElementById('icon').href = canvas.toDataURL('image/png');
  },
};
window.boomvale = page;

// The buttons as the program was last told (left, right), and the key
// presses it was sent (for tests); all the input it was sent.
page.buttons = [false, false];
page.keysSent = 0;
page.inputsSent = 0;

// The tones the program asked for, in order (for tests).
page.tones = [];
const speakerOn = speaker.on;
speaker.on = (hz, atMs) => {
  page.tones.push(hz);
  speakerOn(hz, atMs);
};

// The first frame the program shows is the end of the page's loading.
const putRows = screen.putRows;
screen.putRows = (firstRow, rgba) => {
  putRows(firstRow, rgba);
  page.frames += 1;
  if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
};

function wake() {
  if (page.wake) page.wake();
}

function ended(code) {
  if (page.exitCode !== null) return;
  page.exitCode = code;
  input.detach();
  page.showGraphics(false);
  if (page.recording) {
    offerRecording(document.getElementById('end-recording'), false);
    if (keeper) keeper.ended();
  }
  const choices = endChoices(window.location.search);
  document.getElementById('end-words').textContent = choices.words;
  document.getElementById('play').hidden = !choices.plain;
  document.getElementById('again').textContent = choices.again;
  endBox.hidden = false;
  document.getElementById('again').focus();
  if (storage) storage.flush();
  if (wakeLock) wakeLock.release();
}

page.ended = ended;

let module = null;
const input = attachInput(screen, {
  onKey(code, key, modifiers, down) {
    if (!down || !module || page.exitCode !== null) return;
    page.keysSent += 1;
    page.inputsSent += 1;
    module.ccall('boomvale_key', null, ['string', 'string', 'number'], [code, key, modifiers]);
    wake();
  },
  onPointer(x, y) {
    if (!module || page.exitCode !== null) return;
    page.inputsSent += 1;
    module._boomvale_pointer(x, y);
    wake();
  },
  // Where the game's cursor is now (a pad's right stick moves it from there).
  cursor: () => (module && page.exitCode === null
    ? { x: module._boomvale_cursor_x(), y: module._boomvale_cursor_y() } : null),
  onButton(bit, down) {
    if (!module || page.exitCode !== null) return;
    page.buttons[bit] = down;
    page.inputsSent += 1;
    module._boomvale_button(bit, down ? 1 : 0);
    wake();
  },
  onFullScreen: () => screen.toggleFullScreen(),
  onGesture: () => {
    speaker.start();
    showSoundHint();
  },
});
page.input = input;

document.getElementById('again').addEventListener('click', () => window.location.reload());
document.getElementById('play').addEventListener('click', () => {
  window.location.href = window.location.pathname;
});

// The sound's switch and loudness, kept for the next visit.
const VolumeKey = 'boomvale-volume';
const soundOn = document.getElementById('sound-on');
const volume = document.getElementById('volume');
const soundHint = document.getElementById('sound-hint');
function remembered(key) {
  try { return window.localStorage.getItem(key); } catch (e) { return null; }
}
function setSound() {
  speaker.setVolume(soundOn.checked ? Number(volume.value) / 100 : 0);
  try { window.localStorage.setItem(VolumeKey, soundOn.checked ? volume.value : `off:${volume.value}`); } catch (e) { /* blocked */ }
}
const savedVolume = remembered(VolumeKey);
if (savedVolume !== null) {
  soundOn.checked = !savedVolume.startsWith('off:');
  volume.value = savedVolume.replace(/^off:/, '');
}
speaker.setVolume(soundOn.checked ? Number(volume.value) / 100 : 0);
soundOn.addEventListener('change', setSound);
volume.addEventListener('input', () => {
  if (!soundOn.checked && Number(volume.value) > 0) soundOn.checked = true;
  setSound();
});
// The hint stays until the audio runs.
function showSoundHint() {
  soundHint.hidden = speaker.state() === 'running';
  if (speaker.context && !hintWatches) {
    hintWatches = true;
    speaker.context.addEventListener('statechange', showSoundHint);
  }
}
let hintWatches = false;

// A phone's screen stays on while the game shows (it would dim during the
// computer players' turns and the demonstration), never after its end.
// The browser lets go of the lock whenever the page is hidden: it is asked
// for again when the page shows.
let wakeLock = null;
page.awake = false;
async function keepAwake() {
  if (!navigator.wakeLock || wakeLock || document.hidden || page.exitCode !== null) return;
  try {
    wakeLock = await navigator.wakeLock.request('screen');
  } catch (error) {
    return;  // not allowed here: the screen may dim
  }
  page.awake = true;
  wakeLock.addEventListener('release', () => {
    wakeLock = null;
    page.awake = false;
  });
  if (page.exitCode !== null) wakeLock.release();
}
document.addEventListener('visibilitychange', () => { if (!document.hidden) keepAwake(); });
keepAwake();

// The saved files and the recording go to storage whenever the tab may go
// away: hidden (a phone may end a background tab unasked) or left (closed,
// reloaded). The program writes out what it gathered, which the keeper
// stores (told by the recorder).
let storage = null;
function storeAll() {
  if (storage) storage.flush();
  if (!keeper) return;
  if (module && page.exitCode === null) module._boomvale_flush_recording();
  keeper.written(true);
}
window.addEventListener('pagehide', storeAll);
document.addEventListener('visibilitychange', () => { if (document.hidden) storeAll(); });

// The recording's bytes as they stand (null before the program made the
// file); `soFar` first has the program write out what it gathered.
page.recordingBytes = (soFar) => {
  if (!module) return null;
  if (soFar && page.exitCode === null) module._boomvale_flush_recording();
  try {
    return module.FS.readFile(RecordingPath);
  } catch (error) {
    return null;
  }
};

// The name of this game's recording (its start's date and time).
function gameName() {
  return keeper ? keeper.name : recordingName(startedAt);
}

// Makes `link` a download of `bytes` named after the game `name`.
function offerBytes(link, bytes, name) {
  if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = downloadName(name);
}

// Makes `link` a download of this game's recording.
function offerRecording(link, soFar) {
  const bytes = page.recordingBytes(soFar);
  if (!bytes) return false;
  offerBytes(link, bytes, gameName());
  link.textContent = `Save the recording (${sizeText(bytes.length)})`;
  if (keeper && keeper.game) link.title = 'Also kept in this browser with the last games (Recordings)';
  link.hidden = false;
  return true;
}

// While the game runs, a button saves the recording so far: beside the
// full-screen button with the word `record`, else in the Recordings list.
const saveButton = document.createElement('button');
saveButton.type = 'button';
saveButton.id = 'save-recording';
saveButton.className = 'boomvale-save';
saveButton.textContent = 'Save the recording so far';
saveButton.hidden = !page.recording;
const saveLink = document.createElement('a');
saveLink.hidden = true;
saveButton.addEventListener('click', () => {
  if (offerRecording(saveLink, true)) saveLink.click();
  screen.canvas.focus();
});
if (recordingAsked.button) {
  const row = document.createElement('div');
  screen.fullScreenButton.replaceWith(row);
  row.append(screen.fullScreenButton, ' ', saveButton);
}

// The kept recordings, newest first: the date and time of each game (a
// link that saves it), its size, and a button that removes it (but the
// games being played). Filled when opened, and again at the end.
const recordingsBox = document.getElementById('recordings');
const recordingsNote = document.getElementById('recordings-note');
const recordingsList = document.getElementById('recordings-list');
if (!recordingAsked.button) recordingsList.before(saveButton);
let listed = null;  // the database, for the list (norecord: opened when shown)
async function recordingsDatabase() {
  if (keeper) return keeper.kept;
  if (!listed) listed = openRecordings().catch(() => null);
  return listed;
}
function showRecordingsNote() {
  const bound = `the last ${MostRecordings} games played here are kept in this browser, `
    + `${MostBytes / (1024 * 1024)} MB at most; replay one with boomvale --replay FILE`;
  if (keeper && keeper.problem) recordingsNote.textContent = keeper.problem.replace(/^BoomVale: /, '');
  else if (!page.recording) recordingsNote.textContent = `This game is not recorded (${NoRecordWord}); ${bound}.`;
  else recordingsNote.textContent = bound.charAt(0).toUpperCase() + bound.slice(1) + '.';
}
async function showRecordings() {
  showRecordingsNote();
  if (!recordingsBox.open) return;
  const kept = await recordingsDatabase();
  let games = [];
  try {
    if (kept) games = await kept.list();
  } catch (error) {
    console.warn('BoomVale: the kept recordings cannot be listed', error);
  }
  const items = games.map((game) => {
    const item = document.createElement('li');
    const link = document.createElement('a');
    const current = keeper && keeper.game && game.name === keeper.name;
    link.href = '#';
    link.textContent = shownDate(game.name);
    link.download = downloadName(game.name);
    link.addEventListener('click', (event) => {
      if (link.dataset.ready) { delete link.dataset.ready; return; }  // the bytes' own click
      event.preventDefault();
      const bytes = current ? Promise.resolve(page.recordingBytes(true)) : kept.read(game.name);
      bytes.then((data) => {
        if (!data) return;
        offerBytes(link, data, game.name);
        link.dataset.ready = '1';
        link.click();
      }).catch((error) => console.warn('BoomVale: the recording cannot be read', error));
    });
    const size = document.createElement('span');
    size.textContent = !current ? sizeText(game.bytes)
      : `this game, ${sizeText(game.bytes)}${page.exitCode === null ? ' so far' : ''}`;
    item.append(link, ' ', size);
    if (!game.live) {
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Remove';
      remove.setAttribute('aria-label', `Remove the recording of ${shownDate(game.name)}`);
      remove.addEventListener('click', () => kept.remove(game.name).then(showRecordings, showRecordings));
      item.append(' ', remove);
    }
    item.dataset.name = game.name;
    return item;
  });
  recordingsList.replaceChildren(...items);
  page.recordingsShown = (page.recordingsShown || 0) + 1;
}
recordingsBox.addEventListener('toggle', () => { showRecordings(); });
page.showRecordings = showRecordings;

// The recording's length and a part of it, from the program's memory.
function recordingLength() {
  try { return settings.FS.stat(RecordingPath).size; } catch (error) { return 0; }
}
function recordingPart(offset, end) {
  const bytes = new Uint8Array(end - offset);
  const stream = settings.FS.open(RecordingPath, 'r');
  try {
    settings.FS.read(stream, bytes, 0, bytes.length, offset);
  } finally {
    settings.FS.close(stream);
  }
  return bytes;
}

let keeper = null;
let keeperShown = false;
showRecordingsNote();

const settings = {
  arguments: argumentsOf(window.location.search),
  boomvale: page,
  // The stored files load, and the kept recordings' database opens, while
  // the program compiles.
  preInit: [() => {
    storage = mountStorage(settings);
    if (page.recording) {
      keeper = keepRecording({
        date: startedAt,
        length: recordingLength,
        readFrom: recordingPart,
        // What the player saw, heard and did.
        activity: () => page.frames + page.tones.length + page.inputsSent,
        onChange: () => {
          page.keeper = keeper;
          showRecordingsNote();
          // The list shows the game once it is kept, and its size at the end.
          if ((keeper.game && !keeperShown) || keeper.hasEnded) {
            keeperShown = true;
            showRecordings();
          }
        },
      });
      page.keeper = keeper;
      page.recordingWritten = () => keeper.written();
    }
  }],
  preRun: [(m) => {
    if (page.recording) m.ENV.BOOMVALE_RECORD = RecordingPath;
    m.FS.init(null, (byte) => { if (byte !== null) terminal.write(byte); }, (byte) => {
      if (byte !== null) terminal.write(byte);
    });
  }],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onExit: ended,
};
createBoomvale(settings).then((m) => {
  module = m;
  page.module = m;
}).catch((error) => {
  // The program ends by leaving main; anything else is a failure to show.
  if (page.exitCode === null) {
    console.error('BoomVale stopped:', error);
    terminal.write(0x0a);
    for (const byte of new TextEncoder().encode(`BoomVale stopped: ${error}`)) terminal.write(byte);
    ended(-1);
  }
});
