// Ogg Vorbis music played as a stream: decoded buffer by buffer while it
// plays, first from the file, then from a copy of the file held in memory.
// The window shows a bar for the position in the piece (blue from the file,
// green from memory; grey while held or stopped) and one for the music
// volume, each with its value in text, and the keys; the position in seconds
// is printed as it plays.
//   P        pause                 R        resume
//   S        stop                  Return   play again from the start
//   L        loop on or off (from the next play)
//   Up/Down  music volume up or down by 10 (setGlobalVolume)
//   N        go on to the memory copy now
//   Escape   quit
// When a play that does not loop ends, the file play goes on to the memory
// copy, and the memory copy ends the program.
// Usage: stream_music [--loop] [--frames N] [file.ogg]   (default: the
// build's own piece; N frames, then quit by itself)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "KAudio.h"
#include "KFont.h"
#include "KInput.h"
#include "KVyk.h"
#include "KWindowGL.h"

namespace {

std::vector<uint8_t> readWhole(const char *path) {
  std::vector<uint8_t> bytes;
  FILE *f = fopen(path, "rb");
  if (!f) return bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  fclose(f);
  return bytes;
}

// The piece's length in seconds, for the bar: read from the file itself.
double lengthOf(const char *path) {
  OggVorbis_File vf;
  if (ov_fopen(path, &vf) != 0) return 0;
  double seconds = ov_time_total(&vf, -1);
  ov_clear(&vf);
  return seconds > 0 ? seconds : 0;
}

} // namespace

int main(int argc, char **argv) {
  // ---- initialise ----------------------------------------------------------
  const char *path = QUARVEL_MUSIC_FILE;
  bool loop = false;
  long frames = -1;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--loop") == 0) loop = true;
    else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = atol(argv[++i]);
    else path = argv[i];
  }

  KWindowGL *window = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, true, "Stream music")) return 1;
  window->setMaxFrameRate(60);
  window->setClearColor(0.06f, 0.06f, 0.1f, 1);
  KGraphic *draw = KVyk::createKGraphic();
  KFont *font = new KFont();

  KAudio *music = new KAudio;
  if (!music->loadStream(path)) {
    fprintf(stderr, "cannot load %s as a stream\n", path);
    delete music;
    delete font;
    delete draw;
    delete window;
    return 1;
  }
  double length = lengthOf(path);
  printf("from the file %s (%.1f s), %s\n", path, length, loop ? "looping" : "once");
  music->setVolume(100);
  music->playStream(loop);
  bool fromMemory = false, wanted = true; // wanted: playing unless paused or stopped
  long volume = 100;
  double position = 0; // seconds heard in this play
  auto last = std::chrono::steady_clock::now();
  int lastPrinted = -1;

  for (long frame = 0; !window->isQuit() && frame != frames; frame++) {
    // ---- update --------------------------------------------------------------
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (music->isPlaying()) position += dt;
    if (loop && length > 0 && position >= length) position -= length;

    if (KInput::wasPressed(K_P)) {
      music->pause();
      wanted = false;
      printf("paused at %.1f s\n", position);
    }
    if (KInput::wasPressed(K_R) && !wanted) {
      music->resume();
      wanted = true;
      printf("resumed\n");
    }
    if (KInput::wasPressed(K_S)) {
      music->stopStream();
      wanted = false;
      printf("stopped\n");
    }
    if (KInput::wasPressed(K_L)) {
      loop = !loop;
      printf("loop %s from the next play\n", loop ? "on" : "off");
    }
    if (KInput::wasPressed(K_RETURN)) {
      music->playStream(loop);
      wanted = true;
      position = 0;
      printf("from the start, %s\n", loop ? "looping" : "once");
    }
    bool up = KInput::wasPressed(K_UP), down = KInput::wasPressed(K_DOWN);
    if (up || down) {
      volume += up ? 10 : -10;
      volume = volume < 0 ? 0 : volume > 100 ? 100 : volume;
      KAudio::setGlobalVolume(volume, -1);
      printf("music volume %ld\n", volume);
    }
    bool next = KInput::wasPressed(K_N) && !fromMemory;
    // A play that was not stopped by hand and no longer plays has ended.
    bool ended = wanted && !music->isPlaying();
    if (ended && fromMemory) break;
    if (next || ended) {
      // The copy is the object's once loadStreamFromMemory returns: ours
      // goes at once.
      std::vector<uint8_t> bytes = readWhole(path);
      if (!music->loadStreamFromMemory(bytes.data(), (long)bytes.size())) {
        fprintf(stderr, "cannot load the memory copy\n");
        break;
      }
      bytes = std::vector<uint8_t>();
      fromMemory = true;
      music->playStream(loop);
      wanted = true;
      position = 0;
      printf("from a copy in memory, %s\n", loop ? "looping" : "once");
    }
    if ((int)position != lastPrinted && music->isPlaying()) {
      lastPrinted = (int)position;
      printf("%s %d s\n", fromMemory ? "memory" : "file", lastPrinted);
      fflush(stdout);
    }
    if (KInput::wasPressed(K_ESCAPE)) window->terminate();

    // ---- draw ------------------------------------------------------------------
    window->setWorldView(0, 0, 0, 1, true);
    float played = length > 0 ? (float)(position / length) : 0;
    if (played > 1) played = 1;
    bool lit = music->isPlaying();
    float r = lit ? (fromMemory ? 0.2f : 0.25f) : 0.5f, g = lit ? (fromMemory ? 0.8f : 0.5f) : 0.5f,
          b = lit ? (fromMemory ? 0.3f : 0.95f) : 0.5f;
    draw->drawRect(40, 200, 600, 240, 0.2f, 0.2f, 0.25f, 1);
    draw->drawRect(40, 200, 40 + 560 * played, 240, r, g, b, 1);
    draw->drawRect(40, 300, 600, 310, 0.2f, 0.2f, 0.25f, 1);
    draw->drawRect(40, 300, 40 + 5.6f * volume, 310, 0.9f, 0.75f, 0.2f, 1);
    char value[64];
    snprintf(value, sizeof value, "%s  %.1f s of %.1f s  loop %s", fromMemory ? "memory" : "file", position, length,
             loop ? "on" : "off");
    font->drawString(value, 40, 184, 1, 1, 1, 1, 1);
    snprintf(value, sizeof value, "music volume %ld", volume);
    font->drawString(value, 40, 284, 1, 1, 1, 1, 1);
    font->drawString("P: pause   R: resume   S: stop   Return: again   L: loop\n"
                     "Up/Down: music volume   N: memory copy   Escape: quit",
                     40, 440, 1, 1, 1, 1, 1);
    window->flipBackBuffer(true, true);
  }

  // ---- release -----------------------------------------------------------------
  delete music;
  delete font;
  delete draw;
  delete window;
  return 0;
}
