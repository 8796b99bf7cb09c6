// Fetches the program (compiling it as it comes) and the font: in the page's head, while the
// page is still read, so that neither waits for the page's scripts; page.js takes what this
// started, and starts it again after a failure. A page opened from a file fetches nothing.
function daxoLoad(program) {
  function checked(response) {
    if (!response.ok) {
      throw new Error(response.url.split('/').pop() + ': ' + response.status + ' ' +
                      response.statusText);
    }
    return response;
  }
  function bytes(response) { return checked(response).arrayBuffer(); }
  var compiled = fetch(program).then(checked).then(function (response) {
    // Streaming needs the server to name the type application/wasm; else the bytes again.
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response).catch(function () {
      return fetch(program).then(bytes).then(WebAssembly.compile);
    }) : response.arrayBuffer().then(WebAssembly.compile);
  });
  var font = fetch('default8x16.psf').then(bytes).then(function (data) {
    return new Uint8Array(data);
  });
  // A failure is shown once page.js looks: not reported as unhandled meanwhile.
  compiled.catch(function () {});
  font.catch(function () {});
  return {compiled: compiled, font: font};
}
var daxoLoading = window.location.protocol === 'file:' ? null
                : daxoLoad(document.currentScript.dataset.program + '.wasm');
// Until the program's first frame the browser lays out only the title and the screen (page.css),
// so that its first rendering is done sooner and the program's frame follows it sooner; the
// rest of the page comes with that frame, or with a failure. Should the page's script never
// run, the rest comes a little later all the same.
document.documentElement.classList.add('starting');
setTimeout(daxoShowPage, 2000);
function daxoShowPage() {
  document.documentElement.classList.remove('starting');
}
