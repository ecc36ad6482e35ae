// The functions the page's script gives the WebAssembly module (see
// js_imports.h): declared here so that the link knows them as imports.
mergeInto(LibraryManager.library, {
  web_pause: function () {},
  web_picture: function (pixels, palette) {},
  web_console: function (text, length) {},
  web_stopped: function (programEnded) {},
  web_midi_message: function (bytes, length) {},
  web_midi_render: function (left, right, frames) {},
});
