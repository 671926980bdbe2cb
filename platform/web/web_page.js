// The page around the program (loaded before it): the canvas and its scale,
// input as the program's events, Web Audio, the files' storage, the import
// and download buttons, and the page's states. The program calls in through
// web_backend.cpp and web_audio.cpp.
var MurukaPage = (function () {
  'use strict';
  var W = 640, H = 480;
  // TInputEvent::TKind
  var EV_MOVE = 1, EV_DOWN = 2, EV_WHEEL = 3, EV_KEY = 4, EV_TEXT = 5, EV_ACTIVATE = 6, EV_DEACTIVATE = 7,
      EV_REPAINT = 11;

  // What tests read: frames shown, when the first was, whether it ended,
  // and the whole face's fetch (null, 'fetching', 'here' or 'failed').
  var status = (window.murukaPage = { presents: 0, firstPresentMs: null, ended: false,
                                       heaviestFrameMs: 0, failed: null, wholeFace: null });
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
    if (!typed) e.preventDefault();
    push(event(EV_KEY, withMods(e, { key: key })));
  });
  function typedText() {
    if (textField.value) push(event(EV_TEXT, { text: textField.value }));
    textField.value = '';
  }
  textField.addEventListener('input', function (e) { if (!e.isComposing) typedText(); });
  textField.addEventListener('compositionend', typedText);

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
  // The browser's storage opened at once, while the program is fetched:
  // the first opening (in a fresh profile it makes the database) is the
  // slow one, and the program waits for the storage before its first
  // frame. Opened at the version it has, and closed, so that the program's
  // own opening (IDBFS) upgrades it as it always does.
  var STORAGE = '/muruka2';  // the program's DataDir (app/main_web.cpp)
  try {
    var warming = indexedDB.open(STORAGE);
    warming.onsuccess = function () { warming.result.close(); };
  } catch (err) { /* no storage here: the program says so when it opens it */ }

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
      return wakeOnce(function (once) {
        requestAnimationFrame(once);
        // Put away, the page gets no frame: woken at once instead.
        frameWaker = once;
      });
    },
    nextWake: function (withFrame) {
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
      started = true;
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
      try {
        FS.mount(IDBFS, {}, folder);
      } catch (err) {
        notice('This browser keeps no files: progress and stages last until the page closes.', true);
        return 0;
      }
      return new Promise(function (resolve) {
        FS.syncfs(true, function (err) {
          if (!err) {
            resolve(1);
            return;
          }
          // A plain folder in memory then, so that flushes do not fail.
          FS.unmount(folder);
          notice('This browser keeps no files (' + err + '): progress and stages last until the page closes.', true);
          resolve(0);
        });
      });
    },
    filePicked: function (path) {
      picked = path;
      showDownloadName();
    },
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
