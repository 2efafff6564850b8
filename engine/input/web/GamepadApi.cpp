// Looking at the browser's gamepads (the Gamepad API) from our own few
// lines of script rather than Emscripten's html5 calls: those reach for
// `navigator` unguarded, which node (where the tools run the engine) lacks,
// and they cut the id text to 63 bytes, where a browser's can be longer.
// One look is kept in the page's module until the next one.
#include <emscripten.h>

#include <cstring>

#include "input/web/BrowserGamepads.h"

namespace hidreg {

namespace {

EM_JS(int, takeLook, (), {
  var pads = typeof navigator === "object" && navigator.getGamepads ? navigator.getGamepads() : null;
  Module["quarvelGamepads"] = pads ? Array.prototype.slice.call(pads) : [];
  return pads ? 1 : 0;
});

EM_JS(int, placeCount, (), { return (Module["quarvelGamepads"] || []).length; });

// The gamepad in a place: its numbers of axes and buttons (0 when the place
// is empty or the gamepad no longer connected) and its time.
EM_JS(int, padShape, (int place, int *axes, int *buttons, double *milliseconds), {
  var pad = (Module["quarvelGamepads"] || [])[place];
  if (!pad || pad.connected === false) return 0;
  HEAP32[axes >> 2] = pad.axes ? pad.axes.length : 0;
  HEAP32[buttons >> 2] = pad.buttons ? pad.buttons.length : 0;
  HEAPF64[milliseconds >> 3] = +pad.timestamp || 0;
  return 1;
});

// Its id text, cut (between characters) to fit `size` bytes with its end.
EM_JS(void, padId, (int place, char *out, int size), {
  stringToUTF8(String(Module["quarvelGamepads"][place].id || ""), out, size);
});

// Its axes and its buttons' held states, as many as asked for.
EM_JS(void, padValues, (int place, double *axes, int axisCount, int *buttons, int buttonCount), {
  var pad = Module["quarvelGamepads"][place];
  for (var i = 0; i < axisCount; i++) HEAPF64[(axes >> 3) + i] = +pad.axes[i] || 0;
  for (var i = 0; i < buttonCount; i++) {
    var b = pad.buttons[i];
    HEAP32[(buttons >> 2) + i] = (typeof b === "object" && b !== null ? b.pressed : b === 1) ? 1 : 0;
  }
});

// The shape of the gamepad in `place`, false when there is none there.
bool shapeAt(int place, int &axes, int &buttons, double &milliseconds) {
  return place >= 0 && place < placeCount() && padShape(place, &axes, &buttons, &milliseconds);
}

// A product name the engine keeps is 255 bytes at most; longer is cut.
std::string idAt(int place) {
  char id[256];
  padId(place, id, sizeof id);
  return id;
}

}  // namespace

bool lookAtGamepads() { return takeLook() != 0; }

int gamepadPlaces() { return placeCount(); }

bool gamepadIdAt(int place, std::string &id) {
  int axes = 0, buttons = 0;
  double milliseconds = 0;
  if (!shapeAt(place, axes, buttons, milliseconds)) return false;
  id = idAt(place);
  return true;
}

bool gamepadAt(int place, GamepadState &state) {
  int axes = 0, buttons = 0;
  double milliseconds = 0;
  if (!shapeAt(place, axes, buttons, milliseconds)) return false;
  // Only what the registry describes is read.
  axes = axes < kMostAxes ? axes : kMostAxes;
  buttons = buttons < kMostButtons ? buttons : kMostButtons;
  std::vector<double> axisValues((size_t)axes);
  std::vector<int> held((size_t)buttons);
  padValues(place, axisValues.data(), axes, held.data(), buttons);
  state.id = idAt(place);
  state.axes = std::move(axisValues);
  state.buttons.assign(held.begin(), held.end());
  state.milliseconds = milliseconds;
  return true;
}

}  // namespace hidreg
