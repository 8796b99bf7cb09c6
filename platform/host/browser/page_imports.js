// The program's calls into its page (page_imports.h), passed on to the page object that
// page.js gives the module as `page`.
mergeInto(LibraryManager.library, {
  daxoPageWait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitForInput(milliseconds, wakeUp);
    });
  },
  daxoPageHalt: function () {
    return Asyncify.handleSleep(function () {});
  },
  daxoPageFont: function (bytes, capacity) {
    var font = Module.page.font;
    var length = Math.min(font.length, capacity);
    HEAPU8.set(font.subarray(0, length), bytes);
    return font.length;
  },
  daxoPageAdapter: function (name, capacity) {
    var asked = Module.page.adapter || '';
    stringToUTF8(asked, name, capacity);
    return lengthBytesUTF8(asked);
  },
  daxoPageFail: function (message) {
    Module.page.fail(UTF8ToString(message));
  },
  daxoPageDraw: function (x, y, width, height, rgba) {
    Module.page.draw(x, y, width, height, HEAPU8, rgba);
  },
  daxoPageText: function (text) {
    Module.page.text(UTF8ToString(text));
  },
  daxoPageBlinking: function (anything) {
    Module.page.blinking(anything !== 0);
  },
  daxoPageBeep: function () {
    Module.page.beep();
  },
  daxoPageStorageUsable: function () {
    return Module.page.storageUsable() ? 1 : 0;
  },
  daxoPageStore: function (name, bytes, length) {
    return Module.page.store(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
  },
  daxoPageEnd: function (status) {
    Module.page.end(status);
  },
});
