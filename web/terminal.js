// SPDX-License-Identifier: GPL-2.0-or-later
// The text screen the program returns to at its end (the usage text, the
// farewell), as a block of text on the page. Bytes arrive one at a time as
// the program writes them (UTF-8); carriage return, line feed and backspace
// move the cursor as on the PC, so the typewriter's strokes come out right.
//
// API: const terminal = createTerminal(preElement); terminal.write(byte);
//      terminal.text() -> what the screen shows.

export function createTerminal(element) {
  const decoder = new TextDecoder('utf-8');
  const lines = [[]];
  let row = 0;
  let column = 0;
  let scheduled = false;

  function show() {
    scheduled = false;
    element.textContent = lines.map((line) => line.join('')).join('\n');
  }

  function put(character) {
    if (character === '\r') {
      column = 0;
    } else if (character === '\n') {
      row += 1;
      if (row === lines.length) lines.push([]);
    } else if (character === '\b') {
      column = Math.max(0, column - 1);
    } else if (character === '\x07') {
      // The bell: the speaker has its own sound.
    } else {
      const line = lines[row];
      while (line.length < column) line.push(' ');
      line[column] = character;
      column += 1;
    }
  }

  return {
    write(byte) {
      for (const character of decoder.decode(new Uint8Array([byte]), { stream: true })) put(character);
      if (!scheduled) {
        scheduled = true;
        requestAnimationFrame(show);
      }
    },
    text() {
      show();
      return element.textContent;
    },
  };
}
