// The page around the program (loaded before it): the canvas and its scale,
// input as the program's events, Web Audio, the files' storage, the import,
// download and link buttons, the clipboard, links to a stage, and the page's
// states. The program calls in through web_backend.cpp and web_audio.cpp.
var MurukaPage = (function () {
  'use strict';
  var W = 640, H = 480;
  // TInputEvent::TKind
  var EV_MOVE = 1, EV_DOWN = 2, EV_WHEEL = 3, EV_KEY = 4, EV_TEXT = 5, EV_ACTIVATE = 6, EV_DEACTIVATE = 7,
      EV_REPAINT = 11, EV_PASTE = 12, EV_OPEN = 13;

  // What tests read: frames shown, when the first was, whether it ended,
  // and the whole face's fetch (null, 'fetching', 'here' or 'failed').
  var status = (window.murukaPage = { presents: 0, firstPresentMs: null, ended: false,
                                       heaviestFrameMs: 0, failed: null, wholeFace: null,
                                       language: null, box: "" });
  // The program's own time since the last picture: from each time it was
  // given the processor to each time it gave it back.
  var runningSince = null, frameWork = 0;
  function running() { runningSince = performance.now(); }
  function yielding() {
    if (runningSince !== null) frameWork += performance.now() - runningSince;
    runningSince = null;
  }

  var el = function (id) { return document.getElementById(id); };

  // The build (tools/page/finish_page.py): its files are asked for with it,
  // so that a new build is never mixed with files of an older one kept by
  // the browser or the service worker.
  var buildMeta = document.querySelector('meta[name="muruka-build"]');
  var build = buildMeta ? buildMeta.content : '';
  function ofBuild(url) { return build ? url + '?v=' + encodeURIComponent(build) : url; }
  Module.locateFile = function (path, prefix) { return ofBuild(prefix + path); };
  var canvas = el('canvas'), screen = el('screen'), textField = el('text-input');
  var context2d = canvas.getContext('2d', { alpha: false });
  var picture = context2d.createImageData(W, H);

  // ---- Scale: the largest whole scale that fits, pixels kept sharp ----
  function fit() {
    var w = screen.clientWidth, h = screen.clientHeight;
    var whole = Math.min(Math.floor(w / W), Math.floor(h / H));
    var cw, ch;
    if (whole >= 1) {
      cw = W * whole; ch = H * whole;
    } else if (w * H <= h * W) {
      cw = Math.max(1, w); ch = Math.max(1, Math.floor(w * H / W));
    } else {
      ch = Math.max(1, h); cw = Math.max(1, Math.floor(h * W / H));
    }
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // ---- Events ----
  var queue = [];
  var wakers = [];
  function wake() {
    var w = wakers;
    wakers = [];
    for (var i = 0; i < w.length; i++) w[i]();
  }
  function push(e) {
    queue.push(e);
    wake();
  }
  function event(kind, fields) {
    var e = { kind: kind, x: 0, y: 0, button: 0, clicks: 1, wheel: 0, key: 0,
              shift: 0, alt: 0, ctrl: 0, text: '' };
    for (var k in fields) e[k] = fields[k];
    return e;
  }
  // A page position to the picture pixel under it, kept inside the picture.
  function toPicture(clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((clientX - r.left) * W / r.width);
    var y = Math.floor((clientY - r.top) * H / r.height);
    return { x: Math.min(W - 1, Math.max(0, x)), y: Math.min(H - 1, Math.max(0, y)) };
  }
  function mods(e) { return { shift: e.shiftKey ? 1 : 0, alt: e.altKey ? 1 : 0, ctrl: e.ctrlKey ? 1 : 0 }; }
  function withMods(e, fields) {
    var m = mods(e);
    for (var k in fields) m[k] = fields[k];
    return m;
  }

  screen.addEventListener('mousemove', function (e) {
    var p = toPicture(e.clientX, e.clientY);
    push(event(EV_MOVE, withMods(e, { x: p.x, y: p.y })));
  });
  screen.addEventListener('mousedown', function (e) {
    var button = { 0: 0, 2: 1, 1: 2 }[e.button];
    if (button === undefined) return;
    e.preventDefault();  // no text selection, no scrolling by the middle button
    var p = toPicture(e.clientX, e.clientY);
    push(event(EV_DOWN, withMods(e, { x: p.x, y: p.y, button: button, clicks: Math.max(1, e.detail || 1) })));
    // The name field keeps the keys while a file dialog is open.
    if (textOn) textField.focus({ preventScroll: true });
  });
  screen.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // ---- Touch ----
  // A tap presses where it lands: the pointer moves there first, and the
  // press follows once a picture has been drawn since (the editor finds the
  // cell under the pointer in a frame), so every button and cell answers
  // the first tap; two quick taps on one spot are a double-click. The page
  // neither scrolls, zooms nor selects over the picture.
  var TAP_PRESS_WAIT_MS = 100, TAP_REPEAT_MS = 500, TAP_REPEAT_PIXELS = 16;
  var tapPending = null, lastTap = null;
  function releaseTap() {
    if (!tapPending) return;
    var press = tapPending.press;
    tapPending = null;
    push(press);
  }
  screen.addEventListener('touchstart', function (e) {
    e.preventDefault();  // no mouse events made of it, no zoom, no scroll
    var t = e.changedTouches[0];
    var p = toPicture(t.clientX, t.clientY);
    releaseTap();
    var now = performance.now();
    var again = lastTap && now - lastTap.at <= TAP_REPEAT_MS &&
                Math.abs(p.x - lastTap.x) <= TAP_REPEAT_PIXELS && Math.abs(p.y - lastTap.y) <= TAP_REPEAT_PIXELS;
    var clicks = again ? lastTap.clicks + 1 : 1;
    lastTap = { at: now, x: p.x, y: p.y, clicks: clicks };
    push(event(EV_MOVE, { x: p.x, y: p.y }));
    var pending = (tapPending = { press: event(EV_DOWN, { x: p.x, y: p.y, button: 0, clicks: clicks }),
                                  after: status.presents });
    setTimeout(function () { if (tapPending === pending) releaseTap(); }, TAP_PRESS_WAIT_MS);
    // The name field keeps the keys (the phone's keyboard) while a file dialog is open.
    if (textOn) textField.focus({ preventScroll: true });
  }, { passive: false });
  screen.addEventListener('touchmove', function (e) {
    e.preventDefault();
    var t = e.changedTouches[0];
    var p = toPicture(t.clientX, t.clientY);
    push(event(EV_MOVE, { x: p.x, y: p.y }));
  }, { passive: false });
  screen.addEventListener('touchend', function (e) {
    e.preventDefault();
    if (textOn) textField.focus({ preventScroll: true });
  }, { passive: false });
  // A touch screen shows the button row (page CSS) under the picture.
  if ((window.matchMedia && matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0)
    document.body.classList.add('touch');
  // The button row: each button is the key it names.
  Array.prototype.forEach.call(document.querySelectorAll('#pad button'), function (button) {
    button.addEventListener('click', function () {
      if (status.ended || status.failed || !started) return;
      resumeAudio();
      push(event(EV_KEY, { key: +button.dataset.key, ctrl: button.dataset.ctrl ? 1 : 0,
                           alt: button.dataset.alt ? 1 : 0 }));
    });
  });
  // A wheel's notch comes as one large step; a touchpad's glide as many
  // small ones, gathered into notches.
  var wheelRest = 0;
  screen.addEventListener('wheel', function (e) {
    e.preventDefault();
    if (e.deltaY === 0) return;
    var notches;
    if (e.deltaMode !== 0 || Math.abs(e.deltaY) >= 50) {
      notches = e.deltaY < 0 ? 1 : -1;
      wheelRest = 0;
    } else {
      wheelRest += e.deltaY;
      if (Math.abs(wheelRest) < 100) return;
      notches = wheelRest < 0 ? 1 : -1;
      wheelRest = 0;
    }
    push(event(EV_WHEEL, withMods(e, { wheel: notches })));
  }, { passive: false });
  window.addEventListener('focus', function () { push(event(EV_ACTIVATE, {})); });
  window.addEventListener('blur', function () { push(event(EV_DEACTIVATE, {})); });

  // Keys by their place on the keyboard, as virtual-key codes; the keypad's
  // digits are other keys.
  var named = {
    Enter: 13, NumpadEnter: 13, Escape: 27, Space: 32, Backspace: 8, Tab: 9,
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
    PageUp: 33, PageDown: 34, End: 35, Home: 36, Insert: 45, Delete: 46,
    NumpadAdd: 107, NumpadSubtract: 109, Equal: 187, Minus: 189
  };
  function virtualKey(code) {
    var m;
    if ((m = /^Digit([0-9])$/.exec(code))) return 48 + +m[1];
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
    if ((m = /^F([0-9]{1,2})$/.exec(code)) && +m[1] >= 1 && +m[1] <= 12) return 111 + +m[1];
    return named[code] || 0;
  }
  window.addEventListener('keydown', function (e) {
    if (e.isComposing || e.keyCode === 229) return;  // the input method has it
    if (status.ended || status.failed || !started) return;
    var key = virtualKey(e.code);
    if (!key) return;
    // Esc in full screen is the browser's: it leaves the full screen, and
    // the game goes on.
    if (key === 27 && document.fullscreenElement) return;
    // A character for the name field comes as typed text too.
    var typed = textOn && !e.ctrlKey && !e.altKey && e.key.length === 1;
    // Ctrl+V (Cmd+V on a Mac) is left to the browser, whose paste event
    // brings the text.
    var paste = (e.ctrlKey || e.metaKey) && key === 86;
    if (!typed && !paste) e.preventDefault();
    push(event(EV_KEY, withMods(e, { key: key })));
  });
  function typedText() {
    if (textField.value) push(event(EV_TEXT, { text: textField.value }));
    textField.value = '';
  }
  textField.addEventListener('input', function (e) { if (!e.isComposing) typedText(); });
  textField.addEventListener('compositionend', typedText);
  // A paste (Ctrl+V, the browser's menu) hands the game the clipboard's
  // text as an event; in a dialog's name field it is typed text instead.
  var PasteLimit = 60000;
  document.addEventListener('paste', function (e) {
    if (textOn || status.ended || status.failed || !started) return;
    e.preventDefault();
    var text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
    push(event(EV_PASTE, { text: text.slice(0, PasteLimit) }));
  });

  // ---- Links ----
  // A link ending in #stage=CODE opens that stage in a test play once the
  // game has started, and again whenever the page's link changes to another.
  var StageMarker = '#stage=';
  function openLinkedStage() {
    if (location.hash.indexOf(StageMarker) === 0) push(event(EV_OPEN, { text: location.hash }));
  }
  window.addEventListener('hashchange', function () {
    if (started && !status.ended && !status.failed) openLinkedStage();
  });
  function stageLink(code) { return location.href.split('#')[0] + StageMarker + code; }

  var textOn = false;
  var started = false;

  // The program waits until the first of the wakers `arm` sets up fires;
  // the others then find it running and do nothing.
  function wakeOnce(arm) {
    yielding();
    return new Promise(function (resolve) {
      var done = false;
      arm(function () {
        if (done) return;
        done = true;
        running();
        resolve();
      });
    });
  }

  // A page may be closed or reloaded at any time, with no event the program
  // could wait for: each time it is hidden, the program is woken at once (no
  // animation frame comes to a hidden page) to write what it would write on
  // exit.
  var putAwayWanted = false, frameWaker = null;
  function putAway() {
    if (!started || status.ended || status.failed || document.visibilityState !== 'hidden') return;
    putAwayWanted = true;
    wake();
    if (frameWaker) frameWaker();
  }
  document.addEventListener('visibilitychange', putAway);
  window.addEventListener('pagehide', putAway);

  // ---- Sound ----
  // The sounds are kept as buffers of their own; the audio context, whose
  // making may hold the page up for a long while, is made at the player's
  // first click or key, when the browser lets sound start anyway.
  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  var audio = null, audioWanted = false, waves = [];
  function resumeAudio() {
    if (!audioWanted || status.ended) return;
    if (!audio) {
      try {
        audio = new AudioContextClass();
      } catch (err) {
        audioWanted = false;
        console.warn('No sound in this page: ' + err.message);
        return;
      }
    }
    if (audio.state === 'suspended') audio.resume();
  }
  document.addEventListener('mousedown', resumeAudio, true);
  document.addEventListener('touchstart', resumeAudio, true);
  document.addEventListener('touchend', resumeAudio, true);
  document.addEventListener('keydown', resumeAudio, true);

  // The piece's recording, streamed by the browser's own player.
  var music = null;

  // ---- Files ----
  var picked = null, importFolder = null, imports = [], importing = '';

  function notice(text, isError) {
    var n = el('notice');
    n.textContent = text;
    n.className = isError ? 'error' : '';
  }
  function baseName(path) { return path.slice(path.lastIndexOf('/') + 1); }

  // Keys go on to the game after a button was used.
  function leaveButton(button) { button.blur(); }
  el('import').addEventListener('click', function () {
    leaveButton(this);
    if (status.ended || status.failed) {
      notice('The game has ended: start it again to import.', true);
      return;
    }
    if (!importFolder) {
      notice('The game has not started yet.', true);
      return;
    }
    el('import-file').value = '';
    el('import-file').click();
  });
  el('import-file').addEventListener('change', function () {
    var file = this.files && this.files[0];
    if (!file) return;
    var path = importFolder + '/' + file.name;
    if (FS.analyzePath(path).exists && !window.confirm(file.name + ' is already there. Replace it?')) return;
    file.arrayBuffer().then(function (data) {
      imports.push({ name: file.name, bytes: new Uint8Array(data) });
      notice('Importing ' + file.name + '…');
      wake();
    }, function (err) { notice(file.name + ' cannot be read: ' + err, true); });
  });
  el('download').addEventListener('click', function () {
    leaveButton(this);
    if (!picked) {
      notice('No stage file yet: save or load one in the editor first.', true);
      return;
    }
    var bytes;
    try {
      bytes = FS.readFile(picked);
    } catch (err) {
      notice(baseName(picked) + ' was not saved, so there is nothing to download.', true);
      return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = baseName(picked);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    notice('Downloaded ' + baseName(picked) + '.');
  });
  // The stage in the editor, as the program last gave its code.
  var shareCode = '';
  function copyText(text, done) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      notice('This browser does not let the page copy; copy it by hand: ' + text, true);
      return;
    }
    navigator.clipboard.writeText(text).then(function () {
      status.copied = text;
      notice(done);
    }, function (err) {
      notice('The clipboard refused it (' + (err && err.message) + '); copy it by hand: ' + text, true);
    });
  }
  el('copy-link').addEventListener('click', function () {
    leaveButton(this);
    if (!shareCode) {
      notice('No stage in the editor yet: make one there first.', true);
      return;
    }
    copyText(stageLink(shareCode), 'Copied the link of the stage in the editor.');
  });

  function showDownloadName() {
    el('download').title = picked ? baseName(picked) : 'No stage file saved or loaded yet';
  }
  showDownloadName();

  function showState(id) {
    var states = document.querySelectorAll('.state');
    for (var i = 0; i < states.length; i++) states[i].hidden = states[i].id !== id;
    document.body.classList.toggle('playing', id === 'screen');  // the button row with the game
  }

  // A program that cannot start (a file of the page missing, a browser
  // without WebAssembly) or that stopped says so, instead of loading or
  // standing still for ever.
  function stopped(what) {
    if (status.ended || status.failed) return;
    el('fatal-title').textContent = status.presents ? 'ムルカ２ has stopped.' : 'ムルカ２ cannot start in this page.';
    el('fatal-text').textContent = status.failed = String(what || 'unknown error');
    showState('fatal');
    giveBackLock();
  }
  Module.onAbort = stopped;

  // ---- Offline ----
  // The service worker keeps this build's files for the next visit, with
  // the network or without. Registered once the game is shown, so that it
  // fetches nothing before the first frame.
  status.offline = null;  // 'kept' once this build's files are kept
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext || !build) return;
    // The cache is filled whole or not at all, the page last.
    var seeKept = function () {
      caches.open('muruka2-' + build).then(function (cache) { return cache.match('./'); }).then(function (page) {
        if (page) status.offline = 'kept';
      });
    };
    navigator.serviceWorker.addEventListener('controllerchange', seeKept);
    navigator.serviceWorker.register('service-worker.js').then(function (registration) {
      // This page may be a newer build than the worker that served it: its
      // own worker is fetched now rather than at the browser's leisure
      // (without the network, the worker there stays).
      registration.update().catch(function () {});
      return navigator.serviceWorker.ready;
    }).then(seeKept, function (err) {
      console.warn('The page cannot be kept for offline play: ' + err.message);
    });
  }

  // ---- Storage ----
  // The game's folder lives in the program's memory; the browser keeps one
  // record per file in IndexedDB (the layout the page has always written,
  // so what an earlier page kept is read as it is), shared by every tab of
  // the page. A tab reads them all at start and again whenever another tab
  // wrote some, and writes only the files it changed itself, never removing
  // one. Each write of the small-file helpers flushes twice at least (the
  // new bytes, then the folder): the first flush takes a lock all tabs
  // share and reads the storage's files into the folder, so the helpers'
  // second look at the file they replace (pass.dat, record.dat) merges
  // with what the storage holds now; each flush then saves what the tab
  // changed. The lock is given back when the program next waits for the
  // page, so no two tabs' read-merge-writes ever interleave.
  var STORAGE = '/muruka2';  // the program's DataDir (app/main_web.cpp)
  var DB_VERSION = 21, FILES = 'FILE_DATA';
  var LOCK = 'muruka2-storage';
  var database = null, storageFolder = null;
  // Each file's bytes as this tab last read or wrote them in the storage:
  // one that differs in the folder is this tab's change.
  var known = {};
  var releaseLock = null;
  // Storage work one step at a time, so that a read never crosses a write.
  var storageQueue = Promise.resolve();
  function inTurn(step) {
    var result = storageQueue.then(step);
    storageQueue = result.catch(function () {});
    return result;
  }
  // Other tabs' files taken since the program last looked, and whether the
  // program should read progress and records again (the tab came to the
  // front after they changed).
  var othersChanged = false, othersWanted = false;
  status.storageReads = 0;   // reads of the storage after the first
  status.storageWrites = 0;  // writes that reached the storage
  status.othersTaken = 0;    // times the program took other tabs' progress
  status.storageLocks = 0;   // times this tab took the lock for a write
  status.storageBusy = false;  // waiting for the lock or holding it
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK) : null;

  function request(r) {
    return new Promise(function (resolve, reject) {
      r.onsuccess = function () { resolve(r.result); };
      r.onerror = function (e) {
        e.preventDefault();
        reject(r.error);
      };
    });
  }
  // The first opening (in a fresh profile it makes the database) is slow:
  // begun at once, while the program is fetched. The database is made as
  // the earlier page made it (its index too), so that a tab of it still
  // open finds what it expects.
  var opening = new Promise(function (resolve, reject) {
    var r = indexedDB.open(STORAGE, DB_VERSION);
    r.onupgradeneeded = function () {
      var store = r.result.objectStoreNames.contains(FILES) ? r.transaction.objectStore(FILES)
                                                            : r.result.createObjectStore(FILES);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request(r).then(function (db) {
      // A newer page asking for another version: this one lets it.
      db.onversionchange = function () { db.close(); };
      resolve(db);
    }, reject);
  });
  opening.catch(function () {});

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }
  function isTemporary(path) { return /\/\.muruka-[a-z0-9]+\.tmp$/.test(path); }
  function transactionDone(t) {
    return new Promise(function (resolve, reject) {
      t.oncomplete = resolve;
      t.onabort = function () { reject(t.error || new Error('the storage refused the write')); };
    });
  }

  // Every file the storage holds that differs from what this tab last saw
  // there, into the folder. Their paths.
  function readStorage() {
    var t = database.transaction(FILES, 'readonly');
    var found = [];
    var cursor = t.objectStore(FILES).openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) return;
      found.push({ path: String(c.primaryKey), entry: c.value });
      c.continue();
    };
    return transactionDone(t).then(function () {
      var taken = [];
      found.forEach(function (f) {
        var e = f.entry;
        if (!e || f.path.indexOf(storageFolder + '/') !== 0) return;
        if (FS.isDir(e.mode)) {
          FS.mkdirTree(f.path);
        } else if (FS.isFile(e.mode) && e.contents && !sameBytes(known[f.path], e.contents)) {
          FS.mkdirTree(f.path.slice(0, f.path.lastIndexOf('/')));
          FS.writeFile(f.path, e.contents);
          known[f.path] = new Uint8Array(e.contents);
          taken.push(f.path);
        }
      });
      return taken;
    });
  }
  function tookOthers(paths) {
    if (paths.length) othersChanged = true;
  }

  // The folder's files this tab changed since it last saw them in the
  // storage, saved there, with the folders above them; nothing is removed.
  function writeStorage() {
    var changed = [], folders = {};
    (function walk(folder) {
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          walk(path);
        } else if (FS.isFile(stat.mode) && !isTemporary(path)) {
          var bytes = FS.readFile(path);
          if (sameBytes(known[path], bytes)) return;
          changed.push({ path: path, bytes: bytes, stat: stat });
          for (var up = folder; up !== storageFolder; up = up.slice(0, up.lastIndexOf('/'))) folders[up] = true;
        }
      });
    })(storageFolder);
    if (!changed.length) return Promise.resolve();
    var t = database.transaction(FILES, 'readwrite');
    var store = t.objectStore(FILES);
    var done = transactionDone(t);
    try {
      Object.keys(folders).forEach(function (path) {
        var stat = FS.stat(path);
        store.put({ timestamp: stat.mtime, mode: stat.mode }, path);
      });
      changed.forEach(function (c) {
        store.put({ timestamp: c.stat.mtime, mode: c.stat.mode, contents: c.bytes }, c.path);
      });
    } catch (err) {
      t.abort();
      return done.then(null, function () { throw err; });
    }
    return done.then(function () {
      var paths = changed.map(function (c) {
        known[c.path] = c.bytes;
        return c.path;
      });
      status.storageWrites++;
      if (channel) channel.postMessage({ changed: paths });
    });
  }

  // The lock all tabs share, held until giveBackLock.
  function takeLock() {
    if (!navigator.locks) return Promise.resolve(function () {});
    return new Promise(function (held) {
      navigator.locks.request(LOCK, function () {
        return new Promise(function (release) { held(release); });
      });
    });
  }
  function giveBackLock() {
    if (!releaseLock) return;
    var release = releaseLock;
    releaseLock = null;
    inTurn(function () {
      release();
      status.storageBusy = false;
    });
  }

  // A flush of the folder (fsync): under the lock, the first one of a
  // write reads the storage; each saves what changed.
  function flush(mount, populate, done) {
    inTurn(function () {
      if (releaseLock) return writeStorage();
      status.storageBusy = true;
      return takeLock().then(function (release) {
        releaseLock = release;
        status.storageLocks++;
        return readStorage();
      }).then(function (taken) {
        tookOthers(taken);
        return writeStorage();
      });
    }).then(function () { done(null); }, function (err) {
      console.warn('The browser did not keep the files: ' + (err && err.message || err));
      done(err || new Error('storage'));
    });
  }
  var SharedStorage = {
    mount: function () { return MEMFS.mount.apply(null, arguments); },
    syncfs: flush
  };

  // Another tab saved files: they are read now, so that a dialog lists them.
  function readOthers() {
    if (!database) return;
    inTurn(readStorage).then(function (taken) {
      status.storageReads++;
      tookOthers(taken);
    }, function (err) { console.warn('The browser\'s storage cannot be read: ' + (err && err.message || err)); });
  }
  if (channel) channel.onmessage = readOthers;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState !== 'visible' || !database) return;
    // Back in front: what others kept meanwhile is read (a message may have
    // been missed), and the program takes the progress and records.
    inTurn(readStorage).then(function (taken) {
      status.storageReads++;
      tookOthers(taken);
      if (!othersChanged) return;
      othersWanted = true;
      wake();
    }, function (err) { console.warn('The browser\'s storage cannot be read: ' + (err && err.message || err)); });
  });

  // ---- Faces ----
  // The subset of the face that holds the game's texts (MURUKA_WEB_SUBSET_FILE),
  // fetched at once beside the program, which starts once it is in the
  // file system; the whole face only when a text needs more
  // (web_text_renderer.cpp asks), in the background.
  var SUBSET_FACE = '/fonts/muruka-gothic.ttf';
  function fetchBytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }
  var subset = fetchBytes(ofBuild(SUBSET_FACE.slice(1))).then(function (bytes) { return { bytes: bytes }; },
                                                      function (err) { return { error: err }; });
  Module.preRun = [].concat(Module.preRun || [], function () {
    addRunDependency('subset face');
    subset.then(function (got) {
      if (got.error) {
        stopped(SUBSET_FACE.slice(1) + ' could not be loaded: ' + got.error.message);
        return;
      }
      FS.mkdirTree(SUBSET_FACE.slice(0, SUBSET_FACE.lastIndexOf('/')));
      FS.writeFile(SUBSET_FACE, got.bytes);
      removeRunDependency('subset face');
    });
  });
  var wholeFace = null;
  Module.wantWholeFace = function (path) {
    if (wholeFace) return;
    status.wholeFace = 'fetching';
    wholeFace = fetchBytes(ofBuild(path.slice(1))).then(function (bytes) {
      FS.writeFile(path, bytes);
      status.wholeFace = 'here';
      // An open dialog draws only after an event: the name drawn anew.
      push(event(EV_REPAINT, {}));
    }, function (err) {
      status.wholeFace = 'failed';
      notice('The whole face could not be fetched (' + err.message + '): some characters show as boxes.', true);
      // Asked again after a while, when the network may be back.
      setTimeout(function () { wholeFace = null; }, 10000);
    });
  };
  window.addEventListener('error', function (e) { stopped(e.message); });
  window.addEventListener('unhandledrejection', function (e) { stopped(e.reason); });

  return {
    // ---- Display ----
    present: function (rgba) {
      picture.data.set(HEAPU8.subarray(rgba, rgba + W * H * 4));
      context2d.putImageData(picture, 0, 0);
      yielding();
      if (status.presents > 0) status.heaviestFrameMs = Math.max(status.heaviestFrameMs, frameWork);
      frameWork = 0;
      running();
      if (tapPending && status.presents >= tapPending.after) releaseTap();
      if (status.presents++ === 0) {
        status.firstPresentMs = performance.now();
        showState('screen');
        fit();
        keepOffline();
      }
    },
    nextFrame: function () {
      giveBackLock();
      return wakeOnce(function (once) {
        requestAnimationFrame(once);
        // Put away, the page gets no frame: woken at once instead.
        frameWaker = once;
      });
    },
    nextWake: function (withFrame) {
      giveBackLock();
      return wakeOnce(function (once) {
        wakers.push(once);
        if (withFrame) requestAnimationFrame(once);
      });
    },
    takeEvent: function (fields, text, textSize) {
      var e = queue.shift();
      if (!e) return 0;
      var v = [e.kind, e.x, e.y, e.button, e.clicks, e.wheel, e.key, e.shift, e.alt, e.ctrl];
      for (var i = 0; i < v.length; i++) HEAP32[(fields >> 2) + i] = v[i];
      stringToUTF8(e.text, text, textSize);
      return 1;
    },
    showDisplay: function (switching) {
      if (!started) {
        started = true;
        openLinkedStage();
      }
      if (!switching) return;
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function () {});
      } else if (screen.requestFullscreen) {
        screen.requestFullscreen().catch(function (err) {
          notice('The browser refused the full screen: ' + err.message, true);
        });
      }
    },
    setCursorHidden: function (hidden) { canvas.style.cursor = hidden ? 'none' : 'default'; },
    setTextInput: function (on) {
      textOn = !!on;
      textField.value = '';
      if (textOn) textField.focus({ preventScroll: true });
      else textField.blur();
    },

    // ---- Sound ----
    openAudio: function () {
      if (!AudioContextClass || typeof AudioBuffer !== 'function') return 0;
      audioWanted = true;
      return 1;
    },
    loadWave: function (samples, channels, frames, rate) {
      var buffer = new AudioBuffer({ numberOfChannels: channels, length: frames, sampleRate: rate });
      for (var c = 0; c < channels; c++)
        buffer.copyToChannel(HEAPF32.subarray((samples >> 2) + c * frames, (samples >> 2) + (c + 1) * frames), c);
      waves.push(buffer);
      return waves.length - 1;
    },
    playWave: function (handle) {
      // Plays asked for before sound was allowed would all sound at once later.
      if (!audio || audio.state !== 'running') return;
      var s = audio.createBufferSource();
      s.buffer = waves[handle];
      s.connect(audio.destination);
      s.start();
    },
    musicOpen: function () {
      if (music) return;
      music = new Audio(ofBuild('muruka2.ogg'));
      // Fetched when it is played (or by the service worker once the game
      // is shown), never before the first frame.
      music.preload = 'none';
      music.addEventListener('error', function () {
        console.warn('muruka2.ogg cannot be played: the music stays silent');
      });
    },
    musicRewind: function () {
      music.pause();
      music.currentTime = 0;
    },
    musicPlay: function () {
      // Refused before the player has done anything in the page: silent, as
      // a machine without a synthesiser.
      if (music.paused) music.play().catch(function () {});
    },
    musicStop: function () { music.pause(); },
    musicPlaying: function () { return music && !music.paused && !music.ended ? 1 : 0; },

    // ---- Files ----
    openStorage: function (folder) {
      FS.mkdirTree(folder);
      return opening.then(function (db) {
        FS.mount(SharedStorage, {}, folder);
        database = db;
        storageFolder = folder;
        return inTurn(readStorage);
      }).then(function () { return 1; }, function (err) {
        // A plain folder in memory then, whose flushes keep nothing.
        if (database) FS.unmount(folder);
        database = null;
        notice('This browser keeps no files (' + (err && err.message || err) +
               '): progress and stages last until the page closes.', true);
        return 0;
      });
    },
    takeOthersChanged: function () {
      if (!othersWanted) return 0;
      othersWanted = othersChanged = false;
      status.othersTaken++;
      return 1;
    },
    filePicked: function (path) {
      picked = path;
      showDownloadName();
    },
    setShareCode: function (code) {
      shareCode = code;
      status.shareCode = code;
      el('copy-link').title = code ? stageLink(code) : 'No stage in the editor yet';
    },
    setTextsShown: function (language, box) {
      status.language = language;
      status.box = box;
    },
    setClipboard: function (text) { copyText(text, 'Copied the stage code ' + text + '.'); },
    setImportFolder: function (folder) { importFolder = folder; },
    takeImport: function (name, bytes, size) {
      var next = imports.shift();
      if (!next) return 0;
      var nameSize = lengthBytesUTF8(next.name) + 1;
      var namePtr = _malloc(nameSize);
      stringToUTF8(next.name, namePtr, nameSize);
      var bytesPtr = _malloc(Math.max(1, next.bytes.length));
      HEAPU8.set(next.bytes, bytesPtr);
      HEAP32[name >> 2] = namePtr;
      HEAP32[bytes >> 2] = bytesPtr;
      HEAP32[size >> 2] = next.bytes.length;
      importing = next.name;
      return 1;
    },
    takePutAway: function () {
      var wanted = putAwayWanted;
      putAwayWanted = false;
      return wanted ? 1 : 0;
    },
    putAwayFailed: function (error) { notice('Progress was not saved: ' + error, true); },
    importDone: function (error) {
      if (error) notice(importing + ' was not imported: ' + error, true);
      else notice('Imported ' + importing + ': LOAD it in the editor.');
    },

    // ---- States ----
    showEnded: function () {
      giveBackLock();
      status.ended = true;
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      if (music) music.pause();
      if (audio) audio.suspend();
      showState('ended');
    },
    showFatal: function (title, text) {
      el('fatal-title').textContent = title;
      el('fatal-text').textContent = status.failed = text;
      showState('fatal');
    }
  };
})();
