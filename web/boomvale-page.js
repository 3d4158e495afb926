// SPDX-License-Identifier: GPL-2.0-or-later
// The WebAssembly page: starts the program (boomvale.js, createBoomvale)
// with the arguments of the page's address (?D, ?F25, ?M, combined with &),
// gives it the canvas, the speaker and the input (touch controls included),
// the saved files from the browser's storage (stored again whenever the tab
// is hidden or left), keeps a phone's screen on while the game shows, and
// shows the text screen when it ends, with buttons
// for the plain game and for the same address again. The controls block
// holds the title, the sound's switch and loudness, and the legend. The word `record` in the address (?record, ?D&record) is
// the page's, not the program's: the game is recorded, and the page offers
// the recording as a file to save, during the game and at its end.
// window.boomvale holds the parts, for tests.
import { createScreenCanvas } from './screen-canvas.js';
import { createSpeaker } from './speaker.js';
import { attachInput } from './input.js';
import { createTerminal } from './terminal.js';
import { mountStorage } from './storage.js';

// The words of the address: "?D&F25" gives D and F25.
function wordsOf(search) {
  return search.replace(/^\?/, '').split(/[&+]/).filter((word) => word.length > 0)
    .map((word) => { try { return decodeURIComponent(word); } catch (e) { return word; } });
}

// The word of the address that asks for a recording.
export const RecordWord = 'record';

// The program's arguments: the words of the address but the page's own.
export function argumentsOf(search) {
  return wordsOf(search).filter((word) => word !== RecordWord);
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

// Where the program writes the recording: the page's memory, not the
// browser's storage (a recording is handed out, not kept).
const RecordingPath = '/boomvale-recording.bvr';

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
  recording: wordsOf(window.location.search).includes(RecordWord),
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
// presses it was sent (for tests).
page.buttons = [false, false];
page.keysSent = 0;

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
  if (page.recording) offerRecording(document.getElementById('end-recording'), false);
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
    module.ccall('boomvale_key', null, ['string', 'string', 'number'], [code, key, modifiers]);
    wake();
  },
  onPointer(x, y) {
    if (!module || page.exitCode !== null) return;
    module._boomvale_pointer(x, y);
    wake();
  },
  onButton(bit, down) {
    if (!module || page.exitCode !== null) return;
    page.buttons[bit] = down;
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

// The saved files go to storage whenever the tab may go away: hidden (a
// phone may end a background tab unasked) or left (closed, reloaded).
let storage = null;
window.addEventListener('pagehide', () => { if (storage) storage.flush(); });
document.addEventListener('visibilitychange', () => { if (document.hidden && storage) storage.flush(); });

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

// Makes `link` a download of the recording, named with the time of saving.
function offerRecording(link, soFar) {
  const bytes = page.recordingBytes(soFar);
  if (!bytes) return false;
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const stamp = new Date().toISOString().replace(/\..*$/, '').replace(/[-:]/g, '').replace('T', '-');
  link.download = `boomvale-${stamp}.bvr`;
  link.textContent = `Save the recording (${Math.ceil(bytes.length / 1024)} KB)`;
  link.hidden = false;
  return true;
}

// While the game runs, a button saves the recording so far.
if (page.recording) {
  const save = document.createElement('button');
  save.type = 'button';
  save.id = 'save-recording';
  save.className = 'boomvale-save';
  save.textContent = 'Save the recording so far';
  const link = document.createElement('a');
  link.hidden = true;
  save.addEventListener('click', () => {
    if (offerRecording(link, true)) link.click();
    screen.canvas.focus();
  });
  // Beside the full-screen button, on its row.
  const row = document.createElement('div');
  screen.fullScreenButton.replaceWith(row);
  row.append(screen.fullScreenButton, ' ', save);
}

const settings = {
  arguments: argumentsOf(window.location.search),
  boomvale: page,
  // The stored files load while the program compiles.
  preInit: [() => { storage = mountStorage(settings); }],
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
