// SPDX-License-Identifier: GPL-2.0-or-later
// The game's two files, Boomvale.ini and Boomvale.sco, kept in the browser's
// IndexedDB through Emscripten's IDBFS, so the settings and the lucky shots
// survive a reload.
//
// const storage = mountStorage(Module) (from the module's preInit or
//   preRun): mounts IDBFS as the program's current folder and loads the
//   stored files before the program starts.
// storage.flush(): stores each game file whose bytes differ from those last
//   stored (the page calls it when it is hidden or left, so that nothing
//   the program wrote is lost with the tab).
// After every save (the game writes a temporary file and renames it over
// the target) that one file is stored, whole, in one IndexedDB transaction,
// under a lock all tabs of the page share: two tabs never mix their writes,
// and a tab stores only the file it saved, so it never deletes or
// overwrites the other file with a stale copy. The last save wins.
// A browser without IndexedDB (storage switched off) gets the folder in the
// page's memory: the game plays, its files last as long as the tab, and one
// line on the console says so.

export const Folder = '/boomvale';
export const GameFiles = ['Boomvale.ini', 'Boomvale.sco'];
const LockName = 'boomvale-files';

export function mountStorage(Module) {
  const FS = Module.FS;
  const IDBFS = FS.filesystems.IDBFS;
  // IDBFS would stop the program at its first use.
  if (!(globalThis.indexedDB || globalThis.mozIndexedDB || globalThis.webkitIndexedDB)) {
    console.warn('BoomVale: this browser keeps no files (no IndexedDB): '
      + 'the settings and lucky shots last only as long as this tab');
    FS.mkdir(Folder);
    FS.chdir(Folder);
    return { flush() {} };
  }
  // A whole-folder push (IDBFS's syncfs, which fsync calls too) would write
  // this tab's view of the folder over the stored one, deleting what another
  // tab stored meanwhile and storing half-written temporary files: pushes
  // are left out, each saved file is stored by itself (store, below).
  const syncfs = IDBFS.syncfs;
  IDBFS.syncfs = (mount, populate, callback) => {
    if (populate) syncfs(mount, populate, callback); else callback(null);
  };
  FS.mkdir(Folder);
  FS.mount(IDBFS, {}, Folder);
  FS.chdir(Folder);
  Module.addRunDependency('boomvale-files');
  // The bytes of each file as loaded or last handed to store, to see what changed.
  const storedBytes = new Map();
  function bytesOf(path) {
    try { return FS.readFile(path); } catch (error) { return null; }
  }

  const pending = [];
  let loaded = false;
  FS.syncfs(true, (error) => {
    if (error) console.warn('BoomVale: the saved files could not be loaded', error);
    loaded = true;
    // What was loaded is what is stored: a flush does not store it again
    // over what another tab stored meanwhile.
    for (const name of GameFiles) storedBytes.set(`${Folder}/${name}`, bytesOf(`${Folder}/${name}`));
    Module.removeRunDependency('boomvale-files');
    pending.splice(0).forEach(store);
  });

  // Stores one file of the folder in IndexedDB.
  function storeNow(path, done) {
    const mount = FS.lookupPath(Folder).node.mount;
    IDBFS.getDB(mount.mountpoint, (error, db) => {
      if (error) return done(error);
      IDBFS.loadLocalEntry(path, (readError, entry) => {
        if (readError) return done(readError);
        const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
        transaction.onerror = (event) => { done(transaction.error); event.preventDefault(); };
        transaction.oncomplete = () => done(null);
        IDBFS.storeRemoteEntry(files, path, entry, () => {});
      });
    });
  }

  function store(path) {
    if (!loaded) { if (!pending.includes(path)) pending.push(path); return; }
    storedBytes.set(path, bytesOf(path));
    Module.boomvale.storing = (Module.boomvale.storing || 0) + 1;
    const finish = (error) => {
      if (error) console.warn('BoomVale: could not store', path, error);
      Module.boomvale.storing -= 1;
      Module.boomvale.stored = (Module.boomvale.stored || 0) + 1;
    };
    if (navigator.locks) {
      navigator.locks.request(LockName, () => new Promise((resolve) => {
        storeNow(path, (error) => { finish(error); resolve(); });
      }));
    } else {
      storeNow(path, finish);
    }
  }

  // The program's renames reach FS.rename; a rename onto a game file is a save.
  const rename = FS.rename;
  FS.rename = (oldPath, newPath) => {
    rename(oldPath, newPath);
    const target = FS.lookupPath(newPath).path;
    if (GameFiles.some((name) => target === `${Folder}/${name}`)) store(target);
  };

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return a === b;
    return a.every((byte, i) => byte === b[i]);
  }

  return {
    flush() {
      for (const name of GameFiles) {
        const path = `${Folder}/${name}`;
        const bytes = bytesOf(path);
        if (bytes && !sameBytes(bytes, storedBytes.get(path))) store(path);
      }
    },
  };
}
