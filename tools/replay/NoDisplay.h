#ifndef NODISPLAY_H
#define NODISPLAY_H

// A window and pictures for running the game's frames where nothing is
// shown: the game's rule tests, and the replay harness built for the web,
// which runs under node, where there is no page to draw on. The window only
// remembers a quit; pictures load nothing and draw nothing. Nothing the
// game decides depends on what is drawn.
#include "KMiscTools.h"
#include "KGraphic.h"
#include "KWindow.h"

class NoDisplayWindow : public KWindow {
 public:
  bool quit = false;
  void setDefaultWorldView() override {}
  void setWorldView(float, float, float, float, bool) override {}
  void setClearColor(float, float, float, float) override {}
  // Opening the engine's window is what finds the package's data; the
  // sounds are loaded from there after it.
  bool createGameWindow(short, short, short, bool, const char *) override {
    KMiscTools::initMiscTools();
    return true;
  }
  void terminate() override { quit = true; }
  void toggleFullScreen(bool) override {}
  bool hasFocus() override { return true; }
  void setTitle(const char *) override {}
  void flipBackBuffer(bool, bool) override {}
  void processEvents() override {}
  bool isQuit() override { return quit; }
  WindowRef getWindowHandle() override { return nullptr; }
  void setMaxFrameRate(long) override {}
  bool getRectangleTexCap() override { return true; }
  bool getAccelerationCap() override { return true; }
  void setRectangleTexCap(bool) override {}
  void setGamma(float) override {}
  short getWindowWidth() override { return 640; }
  short getWindowHeight() override { return 480; }
  void restore() override {}
  void minimize() override {}
  void setCallBack(bool (*)(EventRef)) override {}
  void setVykCallBack(bool (*)(KEvent *)) override {}
};

class NoDisplayPicture : public KGraphic {
 public:
  bool loadPicture(const char *, bool, bool) override { return true; }
  void freePicture() override {}
  float getWidth() override { return 0; }
  float getHeight() override { return 0; }
  void setTextureQuality(bool) override {}
  void drawRect(float, float, float, float, float, float, float, float) override {}
  void drawLine(float, float, float, float, float, float, float, float) override {}
  void plotPixel(float, float, float, float, float, float) override {}
  void blitRect(float, float, float, float, short, short, bool, bool) override {}
  void blitRectFx(float, float, float, float, short, short, float, float, bool, bool) override {}
  void blitAlphaRect(float, float, float, float, short, short, bool, bool) override {}
  void blitAlphaRectFx(float, float, float, float, short, short, float, float, float, bool, bool) override {}
  void blitTiledRect(short, short, short, short, float, float) override {}
  void blitArbitraryQuad(float, float, float, float, float, float, float, float, float, float, float, float, float,
                         float, float, float) override {}
  void setAlphaMode(bool) override {}
  void stretchAlphaRect(float, float, float, float, float, float, float, float, float, float) override {}
  bool grabBackBuffer() override { return false; }
  bool grabFrontBuffer() override { return false; }
  void setColorKey(bool, unsigned char, unsigned char, unsigned char) override {}
  void allowTextureWrap(bool) override {}
  bool saveBackBuffer(const char *, long, long, long) override { return false; }
  void setBlitColor(float, float, float, float) override {}
  bool makePictureFromArray(uint32_t *, long, long, bool) override { return false; }
  void pollArray() override {}
  void selectTexture() override {}
};

#endif
