// The desktop's audio device is heard from its first buffer: nothing holds
// it back, so there is nothing to mix unheard meanwhile (a web page's is
// held until the player's first click: SoundHeldContextWeb.cpp).

#include "SoundOutputState.h"

namespace snd {

void startWhileDeviceHeld() {}

void stopWhileDeviceHeld() {}

} // namespace snd
