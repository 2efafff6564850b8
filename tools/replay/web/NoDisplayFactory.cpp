// The replay harness under node has no page to draw on: its window and
// pictures are the ones that show nothing. These stand in for the engine's
// own factory (KVyk.cpp), which the linker then leaves out of the program.
#include "KVyk.h"
#include "NoDisplay.h"

KWindow *KVyk::createKWindow(Erenderer, bool) { return new NoDisplayWindow(); }

KGraphic *KVyk::createKGraphic() { return new NoDisplayPicture(); }
