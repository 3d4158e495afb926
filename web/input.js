// Keyboard and pointer input of a BoomVale page, shared by every page that
// lets a player play (the WebAssembly page, and pages that mirror a game
// from afar and send the input back).
//
// API:
//   const input = attachInput(screen, handlers)
//     screen: the object of createScreenCanvas (its canvas and toScreen).
//     handlers (each optional):
//       onKey(code, key, modifiers, down)  KeyboardEvent.code and .key, the
//                          modifier bits below, true on a press (repeats
//                          included) and false on a release
//       onPointer(x, y)    the pointer over pixel (x, y) of the 640 x 480 screen
//       onButton(bit, down) bit 0 the left button, 1 the right
//       onFullScreen()     Alt+Enter (not passed to onKey)
//       onGesture()        a key press or a click of the player (starts the
//                          audio; browsers allow it only then)
//   input.detach()         removes the listeners
//   Modifiers: Shift 1, Ctrl 2, Alt 4, AltGraph 8, NumLock 16, as the
//   program's browser key table (platform/browser_keys.h) reads them.
//   The keys the game uses (F1..F10, Tab, the arrows, Space, Backspace,
//   Enter, Esc, the cursor block) do not scroll or leave the page; a right
//   click opens no menu over the screen.

export const ModShift = 1;
export const ModCtrl = 2;
export const ModAlt = 4;
export const ModAltGraph = 8;
export const ModNumLock = 16;

// The keys whose browser meaning (scrolling, leaving the page, the help
// page, going back) would get in the game's way.
export const GameKeyCodes = new Set([
  'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10',
  'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'Backspace',
  'Enter', 'NumpadEnter', 'Escape', 'PageUp', 'PageDown', 'Home', 'End', 'Insert', 'Delete',
  'Numpad0', 'Numpad1', 'Numpad2', 'Numpad3', 'Numpad4', 'Numpad6', 'Numpad7', 'Numpad8',
  'Numpad9', 'NumpadDecimal', 'Slash', 'Quote',
]);

export function modifiersOf(event) {
  let bits = 0;
  if (event.shiftKey) bits |= ModShift;
  if (event.ctrlKey) bits |= ModCtrl;
  if (event.altKey) bits |= ModAlt;
  if (event.getModifierState && event.getModifierState('AltGraph')) bits |= ModAltGraph;
  if (event.getModifierState && event.getModifierState('NumLock')) bits |= ModNumLock;
  return bits;
}

export function attachInput(screen, handlers = {}) {
  const canvas = screen.canvas;
  function gesture() {
    if (handlers.onGesture) handlers.onGesture();
  }

  function keyEvent(event, down) {
    // Text typed into the page's own fields is theirs.
    const target = event.target;
    if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA')) return;
    if (down) gesture();
    const modifiers = modifiersOf(event);
    if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
      event.preventDefault();
      if (down && !event.repeat && handlers.onFullScreen) handlers.onFullScreen();
      return;
    }
    if (GameKeyCodes.has(event.code)) event.preventDefault();
    if (handlers.onKey) handlers.onKey(event.code, event.key, modifiers, down);
  }
  const keyDown = (event) => keyEvent(event, true);
  const keyUp = (event) => keyEvent(event, false);

  // Only a change of place is reported: the game may have put its cursor
  // elsewhere since (a menu moves it), and a click where the pointer
  // already was must not take it back.
  let lastX = -1;
  let lastY = -1;
  function pointerMove(event) {
    if (!handlers.onPointer) return;
    const p = screen.toScreen(event.clientX, event.clientY);
    if (p.x === lastX && p.y === lastY) return;
    lastX = p.x;
    lastY = p.y;
    handlers.onPointer(p.x, p.y);
  }
  function pointerButton(event, down) {
    const bit = event.button === 0 ? 0 : event.button === 2 ? 1 : -1;
    if (bit < 0) return;
    event.preventDefault();
    if (down) {
      gesture();
      canvas.focus();
      // The release counts even when it happens outside the canvas.
      if (canvas.setPointerCapture) {
        try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* synthetic events */ }
      }
    }
    pointerMove(event);
    if (handlers.onButton) handlers.onButton(bit, down);
  }
  const pointerDown = (event) => pointerButton(event, true);
  const pointerUp = (event) => pointerButton(event, false);
  const contextMenu = (event) => event.preventDefault();

  const listeners = [
    [window, 'keydown', keyDown], [window, 'keyup', keyUp],
    [canvas, 'pointermove', pointerMove], [canvas, 'pointerdown', pointerDown],
    [canvas, 'pointerup', pointerUp], [canvas, 'contextmenu', contextMenu],
  ];
  for (const [target, type, listener] of listeners) target.addEventListener(type, listener);
  return {
    detach() {
      for (const [target, type, listener] of listeners) target.removeEventListener(type, listener);
    },
  };
}
