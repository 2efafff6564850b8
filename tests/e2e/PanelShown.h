#ifndef PANELSHOWN_H
#define PANELSHOWN_H

// Whether the game's own pictures reached the screen: the panel is drawn over
// the whole 640 by 480 picture every frame.
#include <stb/stb_image.h>

#include <cstdlib>

#include "support/ScreenShot.h"

// Share of the panel picture's opaque pixels that the screen shows where the
// game's picture stands: centred on the test screen, where full screen (the
// screen has no 640 by 480 mode) and the 640 by 480 window both put it.
inline double panelShown(const ScreenShot &s) {
  static int w = 0, h = 0, n = 0;
  static uint8_t *panel = stbi_load(QUARVEL_DATA_DIR "/panel.tga", &w, &h, &n, 4);
  if (!panel || s.width < 640 || s.height < 480) return 0;
  const int left = (s.width - 640) / 2, top = (s.height - 480) / 2;
  int opaque = 0, same = 0;
  for (int y = 0; y < h && y < 480; y += 3)
    for (int x = 0; x < w && x < 640; x += 3) {
      const uint8_t *p = panel + ((size_t)y * w + x) * 4;
      if (p[3] != 255) continue;
      opaque++;
      auto c = s.at(left + x, top + y);
      if (abs(c[0] - p[0]) <= 24 && abs(c[1] - p[1]) <= 24 && abs(c[2] - p[2]) <= 24) same++;
    }
  return opaque ? (double)same / opaque : 0;
}

#endif
