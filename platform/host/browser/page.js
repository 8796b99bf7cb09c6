// The page of a console program built for the browser: fetches the program and the font,
// starts the program (a new instance for each run) once the page is first shown, gives it the
// screen's keyboard events and its on-screen keys, draws what it shows, says what changed,
// keeps its files in the browser's storage and shows its end.
var STORE_PREFIX = 'daxo-file:';
// A VGA blinks the cursor every 8 frames and blinking cells every 16, at 70 frames a second.
var CURSOR_PHASE_MS = 8000 / 70;
var SHIFT = 1, CTRL = 2, ALT = 4;

var body = document.body;
var canvas = document.getElementById('screen');
var context = canvas.getContext('2d');
var screenPixels = null, screenPixelsAt = 0;
var statusLine = document.getElementById('status');
var runAgain = document.getElementById('run-again');
var bell = document.getElementById('bell');
var steady = document.getElementById('steady');
var fileList = document.getElementById('files');
var mirror = document.getElementById('mirror');
var spoken = document.getElementById('spoken');
var adapterChoice = document.getElementById('adapter');
var keyTokens = body.dataset.keys.split(' ').filter(Boolean);
var screenText = '';

var program = body.dataset.program;
// The program compiled and the font, fetched once for every run (again after a failure): the
// head's loader started them (page_load.js).
var loading = daxoLoading;

var instance = null;    // the running program's module
var running = false;
var wakeProgram = null; // resumes the program's wait
var waitTimer = null;
var bells = 0;
var audio = null;
var blinkWanted = false, blinkTimer = null, blinkFrame = 0;

function setState(state, text) {
  body.dataset.state = state;
  statusLine.textContent = text;
  if (state === 'failed' || state === 'ended') {
    finishPage();
  }
}

// The program's waits.
function waitForInput(milliseconds, wakeUp) {
  wakeProgram = wakeUp;
  if (milliseconds >= 0) {
    waitTimer = setTimeout(wake, milliseconds);
  }
}

function wake() {
  if (waitTimer !== null) {
    clearTimeout(waitTimer);
    waitTimer = null;
  }
  var wakeUp = wakeProgram;
  wakeProgram = null;
  if (wakeUp) {
    wakeUp();
  }
}

// Keys: each event goes to the program, which says whether it is a PC key (Shift, Ctrl and
// Alt go with the key they modify, so the PC never holds one after the screen lost the keys).
function sendKey(pressed, key, code, modifiers) {
  var buffer = instance._daxoKeyBuffer();
  var text = new TextEncoder().encode(key + '\0' + code + '\0');
  if (text.length > 128) {
    return false;
  }
  instance.HEAPU8.set(text, buffer);
  return instance._daxoKey(pressed ? 1 : 0, modifiers) !== 0;
}

function onKey(event, pressed) {
  if (!running || instance === null || !screenTakes(keyTokens, event)) {
    return;
  }
  var modifiers = (event.shiftKey ? SHIFT : 0) | (event.ctrlKey ? CTRL : 0) |
                  (event.altKey ? ALT : 0);
  if (sendKey(pressed, event.key, event.code, modifiers)) {
    event.preventDefault();
    wake();
  }
}

// An on-screen key or a character typed on the system keyboard: pressed and let go.
function pressKey(key) {
  if (!running || instance === null) {
    return;
  }
  var taken = sendKey(true, key, '', 0);
  sendKey(false, key, '', 0);
  if (taken) {
    wake();
  }
}

function showText(text) {
  var change = spokenChanges(screenText, text);
  screenText = text;
  mirror.textContent = text;
  if (change) {
    spoken.textContent = change;
  }
}

// Drawing, the text mirror and the blink.
// The program's whole screen of pixels, seen where it lies in the program's memory (made again
// for a new run, or should that memory be replaced by a larger one): a rectangle of it goes to
// the canvas without a copy of its own.
function draw(x, y, width, height, heap, rgba) {
  if (screenPixels === null || screenPixels.data.buffer !== heap.buffer ||
      screenPixelsAt !== rgba) {
    var size = canvas.width * canvas.height * 4;
    screenPixels = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, size), canvas.width,
                                 canvas.height);
    screenPixelsAt = rgba;
  }
  context.putImageData(screenPixels, 0, 0, x, y, width, height);
  if (!body.dataset.firstFrame) {
    body.dataset.firstFrame = performance.now().toFixed(1);
    finishPageSoon();
  }
}

function setBlinking(anything) {
  blinkWanted = anything;
  updateBlinkTimer();
}

function updateBlinkTimer() {
  var run = blinkWanted && !steady.checked && instance !== null;
  if (run && blinkTimer === null) {
    blinkTimer = setInterval(blinkStep, CURSOR_PHASE_MS);
  } else if (!run && blinkTimer !== null) {
    clearInterval(blinkTimer);
    blinkTimer = null;
    blinkFrame = 0;
    // Left in the visible phase; called later, as this may come from inside the program.
    var shown = instance;
    setTimeout(function () {
      if (shown !== null && shown === instance) {
        shown._daxoBlink(1, 1);
      }
    }, 0);
  }
}

function blinkStep() {
  blinkFrame = (blinkFrame + 1) % 4;
  instance._daxoBlink(blinkFrame < 2 ? 1 : 0, blinkFrame % 2 === 0 ? 1 : 0);
}

function ringBell() {
  bells += 1;
  body.dataset.bells = String(bells);
  bell.textContent = 'Bell (' + bells + ')';
  bell.classList.add('ringing');
  setTimeout(function () { bell.classList.remove('ringing'); }, 300);
  try {
    audio = audio || new AudioContext();
    var tone = audio.createOscillator();
    var volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.15);
  } catch (error) {
    // No sound here: the page still shows the bell.
  }
}

// Files in the browser's storage, as bytes 0-255 in the characters of a string.
function storageUsable() {
  try {
    return window.localStorage !== null && window.localStorage !== undefined;
  } catch (error) {
    return false;
  }
}

function store(name, bytes) {
  try {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) {
      text += String.fromCharCode(bytes[i]);
    }
    window.localStorage.setItem(STORE_PREFIX + name, text);
  } catch (error) {
    return error && (error.name === 'QuotaExceededError' || error.code === 22) ? 1
         : error && error.name === 'SecurityError' ? 2 : 3;
  }
  showFiles();
  return 0;
}

// Printable bytes as they are; line ends and other control bytes by name or in hex.
function visibleBytes(text) {
  var shown = '';
  for (var i = 0; i < text.length; ++i) {
    var code = text.charCodeAt(i);
    shown += code === 13 ? ' CR' : code === 10 ? ' LF'
           : code >= 0x20 && code < 0x7F ? text.charAt(i)
           : ' ' + (code < 16 ? '0' : '') + code.toString(16).toUpperCase() + 'h';
  }
  return shown;
}

function showFiles() {
  fileList.querySelectorAll('a[download]').forEach(function (link) {
    URL.revokeObjectURL(link.href);
  });
  fileList.textContent = '';
  var names = [];
  try {
    for (var i = 0; i < window.localStorage.length; ++i) {
      var key = window.localStorage.key(i);
      if (key.indexOf(STORE_PREFIX) === 0) {
        names.push(key.substring(STORE_PREFIX.length));
      }
    }
  } catch (error) {
    var refused = document.createElement('li');
    refused.textContent = 'The browser keeps no files for this page.';
    fileList.appendChild(refused);
    return;
  }
  names.sort();
  names.forEach(function (name) {
    var text = window.localStorage.getItem(STORE_PREFIX + name);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) {
      bytes[i] = text.charCodeAt(i) & 0xFF;
    }
    var item = document.createElement('li');
    item.dataset.file = name;
    var contents = document.createElement('code');
    contents.textContent = visibleBytes(text);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name;
    link.textContent = 'Download';
    var forget = document.createElement('button');
    forget.type = 'button';
    forget.textContent = 'Delete';
    forget.addEventListener('click', function () {
      window.localStorage.removeItem(STORE_PREFIX + name);
      showFiles();
    });
    item.append(name + ' (' + bytes.length + ' bytes): ', contents, ' ', link, ' ', forget);
    fileList.appendChild(item);
  });
  if (names.length === 0) {
    var none = document.createElement('li');
    none.textContent = 'None yet.';
    fileList.appendChild(none);
  }
}

function end(status) {
  running = false;
  wakeProgram = null;
  body.dataset.status = String(status);
  setState('ended', 'The program ended with status ' + status + '.');
  // The screen keeps the focus: a key typed after the end starts nothing.
  runAgain.hidden = false;
}

function failed(what) {
  running = false;
  loading = null;
  setState('failed', 'The program could not run: ' + what);
  runAgain.hidden = false;
}

function start() {
  // The last run's instance is dropped with its timers; it sleeps for good.
  if (blinkTimer !== null) {
    clearInterval(blinkTimer);
    blinkTimer = null;
  }
  if (waitTimer !== null) {
    clearTimeout(waitTimer);
    waitTimer = null;
  }
  blinkWanted = false;
  blinkFrame = 0;
  instance = null;
  running = false;
  wakeProgram = null;
  runAgain.hidden = true;
  delete body.dataset.status;
  screenText = '';
  setState('loading', 'Loading…');
  var page = {
    waitForInput: waitForInput,
    draw: draw,
    text: showText,
    blinking: setBlinking,
    beep: ringBell,
    storageUsable: storageUsable,
    store: store,
    end: end,
    fail: failed,
    font: null,
    adapter: adapterAsked(),
  };
  if (window.location.protocol === 'file:') {
    // Running again cannot help here.
    setState('failed', 'The program could not run: a page opened from a file cannot fetch ' +
             'its program. Serve its folder, for example with python3 -m http.server --bind ' +
             '127.0.0.1 -d FOLDER 8000, and open http://127.0.0.1:8000/' + program + '.html');
    return;
  }
  loading = loading || daxoLoad(program + '.wasm');
  Promise.all([loading.compiled, loading.font, firstShown()]).then(function (ready) {
    page.font = ready[1];
    running = true;
    setState('running', 'Running.');
    canvas.focus();
    return window[body.dataset.factory]({
      page: page,
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(ready[0], imports).then(function (made) {
          receive(made, ready[0]);
        }, function (error) { failed(String(error)); });
        return {};
      },
      onAbort: function (what) { failed(String(what)); },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
    }).then(function (module) {
      // The program runs from here on its own; it is reached again through its key and blink
      // calls.
      instance = module;
      updateBlinkTimer();
    });
  }).catch(function (error) { failed(String(error)); });
}

// The PC's clock starts with the program: not before the page is first shown.
function firstShown() {
  return new Promise(function (resolve) {
    if (document.visibilityState === 'visible') {
      resolve();
      return;
    }
    document.addEventListener('visibilitychange', function shown() {
      if (document.visibilityState === 'visible') {
        document.removeEventListener('visibilitychange', shown);
        resolve();
      }
    });
  });
}

function adapterAsked() {
  return new URLSearchParams(window.location.search).get('adapter');
}

function copyText() {
  var copied = document.getElementById('copied');
  navigator.clipboard.writeText(mirror.textContent).then(function () {
    copied.textContent = 'Copied.';
  }, function () {
    copied.textContent = 'The browser refused: select the text and copy it.';
  });
}

// The screen's own handlers and its size, then the program; the rest of the page, which is not
// laid out before the program's first frame (page_load.js), only once that frame is shown.
canvas.addEventListener('keydown', function (event) { onKey(event, true); });
canvas.addEventListener('keyup', function (event) { onKey(event, false); });
canvas.addEventListener('mousedown', function () { canvas.focus(); });
var typing = document.getElementById('typing');
// A tap on the screen raises the system keyboard, through the typing field.
canvas.addEventListener('touchend', function (event) {
  event.preventDefault();
  typing.focus();
});
watchScreenSize(document.getElementById('frame'), canvas,
                document.getElementById('touch-keys'), document.getElementById('scale'),
                document.getElementById('full-screen'));
runAgain.addEventListener('click', start);
steady.checked = window.matchMedia('(prefers-reduced-motion: reduce)').matches;
steady.addEventListener('change', updateBlinkTimer);
var pageFinished = false;
start();

// After the first frame has been painted (or at once when the program cannot run or ended).
function finishPageSoon() {
  requestAnimationFrame(function () { setTimeout(finishPage, 0); });
}

function finishPage() {
  if (pageFinished) {
    return;
  }
  pageFinished = true;
  makeTouchKeys(document.getElementById('touch-keys'),
                body.dataset.touchKeys.split(' ').filter(Boolean), pressKey);
  watchTyping(typing, pressKey, onKey);
  document.getElementById('keys-taken').textContent = keysText(keyTokens);
  document.getElementById('browser-keys').textContent = BROWSER_KEYS_TEXT;
  document.getElementById('keys').hidden = false;
  adapterChoice.value = adapterAsked() || body.dataset.adapter;
  adapterChoice.addEventListener('change', function () {
    var address = new URL(window.location.href);
    address.searchParams.set('adapter', adapterChoice.value);
    window.location.assign(address.href);
  });
  document.getElementById('copy').addEventListener('click', copyText);
  // Another tab of the same site stored a file: the list follows.
  window.addEventListener('storage', function (event) {
    if (event.key === null || event.key.indexOf(STORE_PREFIX) === 0) {
      showFiles();
    }
  });
  showFiles();
  daxoShowPage();
}
