// Screen capture and export on a real 640 by 480 window: what a flip costs
// with the window layer keeping its copy of the presented frame, what that
// copy alone costs (the same read, done here 600 times, into a pixel buffer
// object as the layer does and into client memory as it does without
// them), and what a grab of each buffer and a save in each format take.
// Prints milliseconds.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AppServices.h"
#include "KVyk.h"

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void quiet(const char *, const char *) {}

}  // namespace

int main() {
  appsvc::setMessageSink(quiet);
  KWindow *window = KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, true, "capture bench")) {
    fprintf(stderr, "no window\n");
    return 1;
  }
  window->setMaxFrameRate(0);
  const int frames = 600;

  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; i++) {
    window->setWorldView(0, 0, 0, 1, true);
    window->flipBackBuffer(false, true);
  }
  printf("flip without a frame limit: %.3f ms a frame\n", msSince(t0) / frames);

  // The layer's copy: the back buffer read before the swap, into a pixel
  // buffer object (the read is queued; only a front grab waits for it), or
  // into memory where there are none.
  std::vector<unsigned char> copy(640 * 480 * 4);
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
  glBufferData(GL_PIXEL_PACK_BUFFER, (GLsizeiptr)copy.size(), nullptr, GL_STREAM_READ);
  for (bool intoBuffer : {true, false}) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, intoBuffer ? buffer : 0);
    double copying = 0;
    for (int i = 0; i < frames; i++) {
      window->setWorldView(0, 0, 0, 1, true);
      glFinish();  // the clear is not the copy's cost
      t0 = std::chrono::steady_clock::now();
      glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, intoBuffer ? nullptr : copy.data());
      copying += msSince(t0);
    }
    printf("copy of the presented frame alone, into %s: %.3f ms a frame\n",
           intoBuffer ? "a pixel buffer object" : "memory", copying / frames);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glDeleteBuffers(1, &buffer);

  KGraphic *grab = KVyk::createKGraphic();
  const int grabs = 50;
  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < grabs; i++) grab->grabBackBuffer();
  printf("grabBackBuffer: %.3f ms\n", msSince(t0) / grabs);
  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < grabs; i++) grab->grabFrontBuffer();
  printf("grabFrontBuffer: %.3f ms\n", msSince(t0) / grabs);

  const char *names[4] = {"BMP", "JPEG", "TGA", "PNG"};
  const std::string path = "/tmp/quarvel-capture-bench.out";
  for (long format = 0; format < 4; format++) {
    const int saves = 10;
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < saves; i++) grab->saveBackBuffer(path.c_str(), format, 0, 0);
    printf("saveBackBuffer as %s: %.3f ms\n", names[format], msSince(t0) / saves);
  }
  remove(path.c_str());
  delete grab;
  delete window;
  return 0;
}
