// A player mostly leaves a page by closing its tab or reloading it, not by
// Escape: nothing after that point runs the end of main. The page then
// saves the best score here, as closing the desktop's window would.
#include <emscripten.h>

#include "Game.h"

extern "C" EMSCRIPTEN_KEEPALIVE void quarvelSaveOnLeave() { saveScores(); }
