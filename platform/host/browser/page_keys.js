// Which keys the screen takes: the browser keeps its own (zoom, reload, its bars and menus)
// whatever the program reads, and of the rest the screen takes only what the page says its
// program reads (body data-keys), so that every other key stays the browser's too.

// The browser's keys that no page takes, as the page lists them.
var BROWSER_KEYS_TEXT = 'Ctrl+plus, Ctrl+minus and Ctrl+0 (zoom), F5 and Ctrl+R (reload), ' +
    'F11, F12, Ctrl+L, Alt+D, Ctrl+F, Ctrl+P, Ctrl+S, Ctrl+D, Ctrl+J, Alt+Left, Alt+Right and ' +
    'Tab';
var ZOOM_CODES = ['Equal', 'Minus', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0'];
var ZOOM_KEYS = ['+', '-', '=', '_', '0'];
var BROWSER_CTRL_LETTERS = 'rlfpsdj';
// What the tokens of data-keys stand for on the page.
var KEY_WORDS = {
  all: 'every key of the PC',
  characters: 'the typing keys (letters, digits, punctuation, space)',
  Esc: 'Esc',
};

function isBrowserKey(event) {
  var key = event.key, ctrl = event.ctrlKey || event.metaKey;
  if (key === 'F5' || key === 'F11' || key === 'F12' || key === 'Tab') {
    return true;
  }
  if (ctrl && (ZOOM_KEYS.indexOf(key) >= 0 || ZOOM_CODES.indexOf(event.code) >= 0)) {
    return true;
  }
  if (ctrl && key.length === 1 && BROWSER_CTRL_LETTERS.indexOf(key.toLowerCase()) >= 0) {
    return true;
  }
  return event.altKey && !event.ctrlKey &&
         (key === 'ArrowLeft' || key === 'ArrowRight' || key.toLowerCase() === 'd');
}

// One token of data-keys: "all", "characters" (a printable key without Ctrl or Alt), a key's
// name as the browser gives it ("F1": with any modifier, "Enter", "Backspace", "Esc": without
// Ctrl or Alt) or "Ctrl+" a letter or Break.
function tokenTakes(token, event) {
  var key = event.key, plain = !event.ctrlKey && !event.altKey;
  if (token === 'all') {
    return true;
  }
  if (token === 'characters') {
    return plain && Array.from(key).length === 1;
  }
  if (token === 'Esc') {
    return plain && key === 'Escape';
  }
  if (token === 'Ctrl+Break') {
    return key === 'Cancel' || (event.ctrlKey && key === 'Pause');
  }
  if (token.indexOf('Ctrl+') === 0) {
    return event.ctrlKey && !event.altKey && key.toLowerCase() === token.substring(5).toLowerCase();
  }
  if (/^F[0-9]+$/.test(token)) {
    return key === token;
  }
  return plain && key === token;
}

// Modifiers and lock keys alone go to the PC (it keeps them out of its waits) while the key
// they come with decides for itself.
var STATE_KEYS = ['Shift', 'Control', 'Alt', 'AltGraph', 'CapsLock', 'NumLock', 'ScrollLock'];

function screenTakes(tokens, event) {
  if (event.metaKey || isBrowserKey(event)) {
    return false;
  }
  if (STATE_KEYS.indexOf(event.key) >= 0) {
    return true;
  }
  return tokens.some(function (token) { return tokenTakes(token, event); });
}

function keysText(tokens) {
  return tokens.map(function (token) { return KEY_WORDS[token] || token; }).join(', ');
}

// The on-screen keys (body data-touch-keys, browser key names) and the system keyboard, raised
// by a tap on the screen or the Keyboard button: what is typed there goes to the PC as keys.
// A sentinel character stays in the typing field, so that the keyboard's Backspace has
// something to delete and is seen.
var TYPING_SENTINEL = ' ';
var TOUCH_LABELS = {Backspace: '\u2190 Backspace', Enter: 'Enter \u21b5', Escape: 'Esc'};

// The keys go before the bar's last control (the full-screen button).
function makeTouchKeys(bar, names, press) {
  names.forEach(function (name) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = TOUCH_LABELS[name] || name;
    button.dataset.key = name;
    // The screen keeps the focus (and so its keys) while its on-screen keys are used.
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () { press(name); });
    bar.insertBefore(button, bar.lastElementChild);
  });
}

// Named keys of a keyboard typed into the field (F1, Enter, the arrows...) go to `forward` as
// the screen's own keyboard events do; characters and Backspace come as the field's input.
function watchTyping(field, press, forward) {
  function reset() {
    field.value = TYPING_SENTINEL;
    field.setSelectionRange(1, 1);
  }
  function named(event) {
    return event.key.length > 1 && ['Backspace', 'Unidentified', 'Process'].indexOf(event.key) < 0;
  }
  field.addEventListener('focus', reset);
  field.addEventListener('keydown', function (event) {
    if (named(event)) {
      forward(event, true);
    }
  });
  field.addEventListener('keyup', function (event) {
    if (named(event)) {
      forward(event, false);
    }
  });
  field.addEventListener('input', function (event) {
    var typed = field.value.substring(TYPING_SENTINEL.length);
    if (event.inputType === 'deleteContentBackward' || field.value.length === 0) {
      press('Backspace');
    } else if (event.inputType === 'insertLineBreak') {
      press('Enter');
    } else {
      Array.from(typed).forEach(press);
    }
    reset();
  });
  reset();
}
