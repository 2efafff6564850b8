#ifndef CRTCTABLES_H
#define CRTCTABLES_H

// The gamma tables the X server holds for each CRTC of the screen, read and
// written over a connection of the test's own (as `xrandr --gamma` would),
// never through the engine.
#include <cstdint>
#include <vector>

struct CrtcTable {
  std::vector<uint16_t> red, green, blue;
  bool operator==(const CrtcTable &o) const { return red == o.red && green == o.green && blue == o.blue; }
};

// Empty when the server has no CRTC with a gamma table.
std::vector<CrtcTable> readCrtcTables();
// Sets every CRTC's tables; the sizes must be those read.
bool writeCrtcTables(const std::vector<CrtcTable> &tables);

// The screen's size and the size of the mode the first lit CRTC shows, as
// `xrandr` reports them; zeros when there is no server.
struct ScreenState {
  int width = 0, height = 0;
  int modeWidth = 0, modeHeight = 0;
  bool operator==(const ScreenState &o) const {
    return width == o.width && height == o.height && modeWidth == o.modeWidth && modeHeight == o.modeHeight;
  }
};
ScreenState readScreenState();

#endif
