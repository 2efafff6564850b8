/*
 * Loads three game pictures once, then redraws a fixed busiest-frame scene from them on every
 * draw() call. load() must succeed before draw() is called. Both draw() and drawNumber() blit
 * rectangles cut from the sprite sheet at fixed coordinates.
 */
#ifndef QUARVEL_BENCH_BUSIEST_FRAME_H
#define QUARVEL_BENCH_BUSIEST_FRAME_H

// The game's busiest frame: background, 32 full rows of bricks, ball, bat,
// panel, difficulty bar, two four-digit numbers and the logo, drawn from the
// game's own pictures.
#include <cstdio>

#include "KVyk.h"

class BusiestFrame {
 public:
  // False, after saying which, when a picture cannot be loaded.
  bool load() {
    const char *names[3] = {"background1.tga", "sprites.tga", "panel.tga"};
    // Pointers to the members let one loop create and load each picture in turn.
    KGraphic **pictures[3] = {&_background, &_sprites, &_panel};
    for (int i = 0; i < 3; i++) {
      *pictures[i] = KVyk::createKGraphic();
      char path[512];
      snprintf(path, sizeof path, "%s/%s", QUARVEL_DATA_DIR, names[i]);
      if (!(*pictures[i])->loadPicture(path, true, true)) {
        fprintf(stderr, "cannot load %s\n", path);
        // Pictures created before the failure stay owned and are deleted by the destructor.
        return false;
      }
    }
    return true;
  }
  ~BusiestFrame() {
    delete _background;
    delete _sprites;
    delete _panel;
  }

  void draw() {
    _background->blitAlphaRect(0, 0, _background->getWidth(), _background->getHeight(), 20, 23, false, false);
    // Each row takes a 15-pixel strip of the sprite sheet chosen by r % 9, so row 10 takes source
    // rows 15 to 30.
    for (int r = 0; r < 32; r++)
      for (int c = 0; c < 12; c++)
        _sprites->blitAlphaRect(40, 15 * (r % 9), 81, 15 * (r % 9) + 15, (short)(20 + 40 * c), (short)(20 + 15 * r),
                                false, false);
    _sprites->blitAlphaRect(205, 132, 222, 146, 300, 300, false, false);
    _sprites->blitAlphaRect(165, 3, 239, 29, 220, 440, false, false);
    _panel->blitAlphaRect(0, 0, 640, 480, 0, 0, false, false);
    // The bar is 85 * 0.6 = 51 pixels wide.
    _sprites->drawRect(549, 409, 549 + 85 * 0.6f, 424, 1, 0.8f, 0.8f, 0.5f);
    drawNumber(1234, 635, 333);
    drawNumber(9876, 635, 259);
    _sprites->blitAlphaRectFx(0, 174, 289, 262, 130, 150, 0, 1, 0.5f, false, false);
  }

 private:
  void drawNumber(int value, int rightX, int y) {
    static const short kDigits[10][2] = {{10, 23},  {28, 35},  {41, 52},   {55, 67},   {70, 81},
                                         {85, 96},  {99, 111}, {115, 125}, {128, 140}, {143, 155}};
    char text[16];
    int n = snprintf(text, sizeof text, "%d", value);
    int x = rightX;
    // The first pass right-aligns the number. For 1234 the glyph widths 13+7+11+12 = 43 move the
    // start to 635 - 43 = 592.
    for (int i = 0; i < n; i++) x -= kDigits[text[i] - '0'][1] - kDigits[text[i] - '0'][0];
    for (int i = 0; i < n; i++) {
      const short *g = kDigits[text[i] - '0'];
      _sprites->blitAlphaRect(g[0], 154, g[1], 171, (short)x, (short)y, false, false);
      x += g[1] - g[0];
    }
  }

  // Each pointer starts null, so the destructor can delete pictures that were never loaded.
  KGraphic *_background = nullptr, *_sprites = nullptr, *_panel = nullptr;
};

#endif
