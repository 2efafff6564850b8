// The page's display has no colour tables of its own to set or read, no
// modes to switch, and so nothing to put back should the game die: no
// guardian.
#include "../WsInternal.h"

namespace ws {

bool crtcGammaRead(float[256], float[256], float[256]) { return false; }
bool crtcGammaWrite(const float[256], const float[256], const float[256]) { return false; }

void guardDisplay() {}
void keepDisplayGuarded() {}
void displayRestored() {}

}  // namespace ws
