// The fade drawn in the game's frame, where the display's tables cannot be
// set or seen. The engine fades out in 1001 steps with no timer, so on a
// real display the fade lasts as long as 1001 table updates take; here each
// step is given that share of a table fade measured on a real X11 display,
// whatever this machine's speed, and the frame on display is shown again,
// dimmed, as the steps go by.
#include <time.h>

#include "AppServices.h"
#include "WsInternal.h"

namespace ws {

namespace {
// 1001 CRTC table updates on Xorg with the dummy driver take 120 to 130 ms
// (bench_display_fade prints it).
const uint64_t kTableFadeUs = 125000;
const uint64_t kStepUs = kTableFadeUs / 1001;
// The dimmed frame is shown again at most this often, like the game's frames.
const uint64_t kShowEveryUs = 13000;

float gLevel = 1.0f;
bool gRising = false;
float gRiseFrom = 0;
uint64_t gRiseStart = 0;  // 0: starts with the next frame presented
// The fade-out under way: when it began and how many steps it has taken.
uint64_t gFadeStart = 0, gLastShown = 0;
float gLastShownLevel = 1.0f;
uint32_t gSteps = 0;

void sleepUntil(uint64_t us) {
  for (uint64_t now = appsvc::microseconds(); now < us; now = appsvc::microseconds()) {
    const uint64_t wait = us - now;
    timespec ts = {(time_t)(wait / 1000000), (long)(wait % 1000000) * 1000};
    nanosleep(&ts, nullptr);
  }
}

float clamped(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
}  // namespace

float drawnIntensity() {
  if (!gRising) return clamped(gLevel);
  const uint64_t now = appsvc::microseconds();
  if (!gRiseStart) gRiseStart = now;
  const uint64_t elapsed = now - gRiseStart;
  if (elapsed >= kTableFadeUs) {
    gRising = false;
    return clamped(gLevel);
  }
  return clamped(gRiseFrom + (gLevel - gRiseFrom) * (float)elapsed / (float)kTableFadeUs);
}

void drawFade(Context *context, float intensity) {
  if (intensity >= gLevel + 0.01f) {
    // Back up at once on a real display: here the frames that follow
    // brighten over a fade's time, so the player sees it come back.
    gRiseFrom = drawnIntensity();
    gRising = true;
    gRiseStart = 0;
    gLevel = intensity;
    return;
  }
  // Every fade-out begins at full brightness.
  if (intensity >= 0.9995f || gRising) gSteps = 0;
  gRising = false;
  gLevel = intensity;
  // Only a frame on display can be seen fading: with none (the full screen
  // not entered yet) the steps take no time.
  SDL_Window *shown;
  int w, h;
  if (!context || currentContext() != context || !context->frame || !drawsToPicture(context, &shown, &w, &h))
    return;
  const uint64_t now = appsvc::microseconds();
  if (gSteps == 0) gFadeStart = now;
  gSteps++;
  // A frame that takes longer to show than a step is made up by the steps
  // that follow: the fade keeps its length, showing fewer frames.
  // The end of a fade to black is always shown, however late.
  const bool black = intensity < 0.01f && gLastShownLevel >= 0.01f;
  if (now - gLastShown >= kShowEveryUs || black) {
    presentPicture(context);
    gLastShown = appsvc::microseconds();
    gLastShownLevel = intensity;
  }
  sleepUntil(gFadeStart + gSteps * kStepUs);
}

}  // namespace ws
