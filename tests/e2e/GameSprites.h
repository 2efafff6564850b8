#ifndef GAMESPRITES_H
#define GAMESPRITES_H

// Finding the game's sprites on a screenshot: the picture stands with its
// top-left corner at (left, top) of the screen, each of its pixels shown
// `scale` screen pixels wide.
#include <stb/stb_image.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "support/ScreenShot.h"

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  explicit Picture(const char *path) {
    int n;
    uint8_t *p = stbi_load(path, &w, &h, &n, 4);
    if (p) rgba.assign(p, p + (size_t)w * h * 4);
    stbi_image_free(p);
  }
};

inline const Picture &sprites() {
  static Picture p(QUARVEL_DATA_DIR "/sprites.tga");
  return p;
}

struct PictureOnScreen {
  int left, top, scale;
};

// Share of the sprite region's opaque pixels that the screen shows at
// (x, y) of the game's picture; gives up early once `floor` is out of reach.
inline double spriteMatch(const ScreenShot &s, PictureOnScreen at, int sx, int sy, int w, int h, int x, int y,
                          double floor = 0) {
  const Picture &p = sprites();
  int opaque = 0, same = 0, total = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      if (p.rgba[((size_t)(sy + j) * p.w + sx + i) * 4 + 3] == 255) total++;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      const uint8_t *q = &p.rgba[((size_t)(sy + j) * p.w + sx + i) * 4];
      if (q[3] != 255) continue;
      opaque++;
      auto c = s.at(at.left + (x + i) * at.scale, at.top + (y + j) * at.scale);
      if (abs(c[0] - q[0]) <= 24 && abs(c[1] - q[1]) <= 24 && abs(c[2] - q[2]) <= 24) same++;
      if (floor > 0 && (double)(same + total - opaque) / total < floor) return 0;
    }
  return total ? (double)same / total : 0;
}

// Where the bat stands (its left edge in the picture), or -1 when not seen.
inline int findBat(const ScreenShot &s, PictureOnScreen at) {
  int best = -1;
  double bestMatch = 0.9;
  for (int x = 17; x <= 430; x++) {
    double m = spriteMatch(s, at, 165, 3, 74, 26, x, 440, bestMatch);
    if (m > bestMatch) bestMatch = m, best = x;
  }
  return best;
}

// Where the game's picture stands at 1:1 (its top-left corner), found by
// the frame and panel drawn over everything, which the game never covers;
// left -1 when it is not on the shot.
inline PictureOnScreen findPicture(const ScreenShot &s) {
  static Picture panel(QUARVEL_DATA_DIR "/panel.tga");
  auto same = [&](int L, int T, int x, int y) {
    const uint8_t *q = &panel.rgba[((size_t)y * panel.w + x) * 4];
    auto c = s.at(L + x, T + y);
    return abs(c[0] - q[0]) <= 24 && abs(c[1] - q[1]) <= 24 && abs(c[2] - q[2]) <= 24;
  };
  std::vector<std::pair<int, int>> opaque, probes;
  for (int y = 0; y < panel.h; y++)
    for (int x = 0; x < panel.w; x++)
      if (panel.rgba[((size_t)y * panel.w + x) * 4 + 3] == 255) opaque.push_back({x, y});
  // A place is tried on a few points spread over the panel first.
  for (size_t i = 0; i < opaque.size(); i += opaque.size() / 16 + 1) probes.push_back(opaque[i]);
  for (int T = 0; T + panel.h <= s.height; T++)
    for (int L = 0; L + panel.w <= s.width; L++) {
      bool fits = true;
      for (size_t i = 0; i < probes.size() && fits; i++) fits = same(L, T, probes[i].first, probes[i].second);
      if (!fits) continue;
      size_t matching = 0;
      for (auto o : opaque) matching += same(L, T, o.first, o.second);
      if (matching >= opaque.size() * 9 / 10) return {L, T, 1};
    }
  return {-1, -1, 1};
}

#endif
