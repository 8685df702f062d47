// What the program needs from the page before it loads, and a message in
// place of the picture when it cannot run at all.
"use strict";
// The stage (the canvas, the prompt, the frame rate) goes: it is fixed over
// the whole window, and would cover the message.
function orbivaneMessage(text) {
  var message = document.getElementById("message");
  message.textContent = text;
  message.hidden = false;
  document.getElementById("stage").hidden = true;
}
var Module = {
  canvas: document.getElementById("canvas"),
  onAbort: function () {
    orbivaneMessage("Orbivane could not start in this browser.");
  },
  // The program's main runs next, and with it every handler of the page.
  postRun: function () {
    orbivane.running = true;
  },
};
if (typeof WebAssembly !== "object") {
  orbivaneMessage("Orbivane needs WebAssembly, which this browser does not offer.");
}
// For the page's tests: the host's counters and the view, as an object.
var orbivane = {
  running: false,
  state: function () {
    return JSON.parse(UTF8ToString(Module._orbivane_state()));
  },
};
