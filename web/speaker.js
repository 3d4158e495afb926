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
//   speaker.state()        'none' before start, else the AudioContext's state
//   speaker.frequency()    the oscillator's frequency now (0 before start)
//   speaker.lastTone()     {hz, atMs} of the last on() (null before one)
//   speaker.context, speaker.oscillator  for tests (null before start)

// The square wave is loud: a tenth of full scale.
const Volume = 0.1;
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
      gain.gain.setValueAtTime(Volume, t);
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
    state: () => (context ? context.state : 'none'),
    frequency: () => (oscillator ? oscillator.frequency.value : 0),
    lastTone: () => last,
    get context() { return context; },
    get oscillator() { return oscillator; },
  };
}
