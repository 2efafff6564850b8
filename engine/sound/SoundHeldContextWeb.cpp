// The page's audio device while the browser holds it back. A browser keeps
// a page's audio context suspended until the player's first click or key,
// and SDL's device asks for no sound until then. Left so, every sound the
// game played meanwhile would wait, stay "playing", and start together at
// the first click. Instead, while the context is suspended, a page timer
// mixes and drops the device's buffers in real time, as the silent output
// does: sounds played before the click end when they would have on the
// desktop, unheard, and only what plays from the click on is heard. Once
// the context runs, the device's own buffers take over and the timer only
// watches (a context suspended again is covered the same way).

#include <emscripten.h>

#include "PageMixTimer.h"
#include "SoundOutputState.h"

namespace snd {

namespace {

// SDL keeps the device's context at Module.SDL2.audioContext.
EM_JS(int, audioContextHeld, (), {
  var sdl = Module["SDL2"], context = sdl && sdl.audioContext;
  return context && context.state !== "running" && context.state !== "closed" ? 1 : 0;
});

bool held() { return audioContextHeld() != 0; }

PageMixTimer gTimer(held);

} // namespace

void startWhileDeviceHeld() { gTimer.start(); }

void stopWhileDeviceHeld() { gTimer.stop(); }

} // namespace snd
