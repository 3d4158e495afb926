// SPDX-License-Identifier: GPL-2.0-or-later
// The headless program under node behaves as the native one: it reads its
// BOOMVALE_ settings from the process's environment, and its standard
// streams count as terminals only when they are (Emscripten's raw node file
// system calls them all terminals, and the program would colour its text
// into files and pipes).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  for (const name of Object.keys(process.env)) {
    if (name.startsWith('BOOMVALE_')) ENV[name] = process.env[name];
  }
  const tty = require('tty');
  const createStandardStreams = FS.createStandardStreams;
  FS.createStandardStreams = function() {
    createStandardStreams();
    for (let fd = 0; fd < 3; ++fd) {
      if (FS.streams[fd]) FS.streams[fd].tty = tty.isatty(fd);
    }
  };
});
