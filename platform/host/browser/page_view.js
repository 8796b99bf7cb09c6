// The screen's size on the page: in whole multiples of its 720x400 pixels where one fits (each
// pixel of the PC a square of device pixels, drawn sharp), or fitting the room it has; below
// one device pixel a pixel it is scaled smoothly, never by dropping whole rows and columns.
// In full screen it fills the screen the same ways.
var SCREEN_WIDTH = 720, SCREEN_HEIGHT = 400;

// The CSS size and rendering for `room` CSS pixels across (and `height` down, or 0 for any), at
// `ratio` device pixels a CSS pixel, in `mode` "integer" or "fit".
function screenSize(room, height, ratio, mode) {
  var across = room * ratio / SCREEN_WIDTH;
  var fits = height > 0 ? Math.min(across, height * ratio / SCREEN_HEIGHT) : across;
  var scale = mode === 'integer' && fits >= 1 ? Math.floor(fits) : fits;
  var whole = Math.abs(scale - Math.round(scale)) < 1e-6 && scale >= 1;
  return {
    width: SCREEN_WIDTH * scale / ratio,
    height: SCREEN_HEIGHT * scale / ratio,
    rendering: whole ? 'pixelated' : 'auto',
  };
}

// `frame` holds the screen and, under it, `keyBar` (which keeps its room in full screen).
function watchScreenSize(frame, canvas, keyBar, modeChoice, fullScreenButton) {
  function layout() {
    var full = document.fullscreenElement === frame;
    var room = full ? window.innerWidth : frame.clientWidth;
    var height = full ? Math.max(1, window.innerHeight - keyBar.offsetHeight) : 0;
    var size = screenSize(room, height, window.devicePixelRatio || 1, modeChoice.value);
    // As wide as the room: left to the style, so that a scroll bar coming or going needs no
    // new layout.
    var asWide = !full && size.rendering === 'auto';
    canvas.style.width = asWide ? '100%' : size.width + 'px';
    canvas.style.height = asWide ? 'auto' : size.height + 'px';
    canvas.style.imageRendering = size.rendering;
    canvas.dataset.rendering = size.rendering;
  }
  new ResizeObserver(layout).observe(frame);
  window.addEventListener('resize', layout);
  modeChoice.addEventListener('change', function () {
    try {
      window.localStorage.setItem('daxo-scale', modeChoice.value);
    } catch (error) {
      // The choice holds for this visit only.
    }
    layout();
  });
  try {
    var kept = window.localStorage.getItem('daxo-scale');
    if (kept === 'fit' || kept === 'integer') {
      modeChoice.value = kept;
    }
  } catch (error) {
    // No storage: the page's default.
  }
  if (!frame.requestFullscreen) {
    fullScreenButton.hidden = true;
  }
  fullScreenButton.addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      frame.requestFullscreen().then(function () { canvas.focus(); }, function () {});
    }
  });
  document.addEventListener('fullscreenchange', function () {
    fullScreenButton.textContent = document.fullscreenElement ? 'Leave full screen'
                                                              : 'Full screen';
    layout();
  });
  // The first layout comes from the observer, when the page is laid out anyway: asked for
  // here, it would lay the page out before the program could start.
}
