// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker as a WebAudio square wave, shared by every page that plays
// BoomVale's sound.
//
// API:
//   const speaker = createSpeaker()
//   speaker.on(hz, atMs)   the speaker sounds hz from atMs on
//   speaker.off(atMs)      silence from atMs on
//     atMs is a time of performance.now(); a time already past counts as
//     now. Events keep their order and their distances.
//   speaker.start()        starts the audio; call it from the player's keys
//                          and clicks (browsers let a page sound only after
//                          one; it does nothing once the audio runs). Until
//                          then the speaker is silent.
//   speaker.setVolume(level) the loudness, 0 (silent) to 1 (full; 0.5 at first)
//   speaker.volume()       the loudness set
//   speaker.state()        'none' before start, else the AudioContext's state
//   speaker.frequency()    the oscillator's frequency now (0 before start)
//   speaker.lastTone()     {hz, atMs} of the last on() (null before one)
//   speaker.context, speaker.oscillator  for tests (null before start)

// The square wave is loud: at full loudness a fifth of full scale, at the
// first loudness a tenth.
const LoudestGain = 0.2;
export const FirstVolume = 0.5;
// Events are scheduled this far ahead, so that a tone and its end that the
// program asked for in one go keep their length.
const LeadSeconds = 0.03;

export function createSpeaker() {
  let context = null;
  let oscillator = null;
  let gain = null;
  let lastScheduled = 0;
  let last = null;
  let sounding = 0;  // the frequency asked for last, 0 for silence
  let level = FirstVolume;

  // The audio time at which an event of the page's clock takes place.
  function audioTime(atMs) {
    const ahead = Math.max(0, atMs - performance.now()) / 1000;
    const t = Math.max(lastScheduled, context.currentTime + LeadSeconds + ahead);
    lastScheduled = t;
    return t;
  }

  function schedule(hz, atMs) {
    if (!context) return;
    const t = audioTime(atMs);
    if (hz > 0) {
      oscillator.frequency.setValueAtTime(hz, t);
      gain.gain.setValueAtTime(LoudestGain * level, t);
    } else {
      gain.gain.setValueAtTime(0, t);
    }
  }

  function start() {
    if (context) {
      if (context.state === 'suspended') context.resume().catch(() => {});
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    // Not every key counts as the player's gesture (Esc does not): the
    // audio waits for one that does.
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    context = new Context();
    oscillator = context.createOscillator();
    oscillator.type = 'square';
    gain = context.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(context.destination);
    oscillator.start();
    if (context.state === 'suspended') context.resume().catch(() => {});
    // A tone that sounds at this moment is heard from now on.
    if (sounding > 0) schedule(sounding, performance.now());
  }

  return {
    on(hz, atMs) {
      sounding = hz;
      last = { hz, atMs };
      schedule(hz, atMs);
    },
    off(atMs) {
      sounding = 0;
      schedule(0, atMs);
    },
    start,
    setVolume(newLevel) {
      level = Math.min(1, Math.max(0, Number(newLevel) || 0));
      // A tone that sounds now changes its loudness at once.
      if (gain && sounding > 0) gain.gain.setValueAtTime(LoudestGain * level, context.currentTime);
    },
    volume: () => level,
    state: () => (context ? context.state : 'none'),
    frequency: () => (oscillator ? oscillator.frequency.value : 0),
    lastTone: () => last,
    get context() { return context; },
    get oscillator() { return oscillator; },
  };
}
