// Module music: a tracker module (the generated example tune) played in a
// loop, or once through as a jingle, with pause and the music volume.
//   L        play looping (from the first order)
//   O        play once: stops by itself at the song's end
//   S        stop
//   P / R    pause / resume
//   Up/Down  music volume up / down by 10 (reaches the music at its next
//            buffer switch)
//   Escape   quit
// The window shows a lamp (green playing, amber paused, grey stopped), the
// music volume as a bar, and the time played as a bar over the tune's
// length, each with its value in text, and the keys. Each action is
// printed too.
// Usage: module_music [module file] [--frames N]   (N frames, then quit)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KAudio.h"
#include "KFont.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "KVyk.h"
#include "KWindowGL.h"

namespace {

// The example tune: 4 orders of 32 rows at 0.12 s a row.
const float kTuneSeconds = 15.36f;

}  // namespace

int main(int argc, char **argv) {
  // ---- initialise ----
  setvbuf(stdout, nullptr, _IOLBF, 0);  // each action shows at once, also through a pipe
  const char *path = QUARVEL_MODULE_DIR "/tune.xm";
  long frames = -1;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
      frames = atol(argv[++i]);
    else
      path = argv[i];
  }
  KWindowGL *window = (KWindowGL *)KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, true, "Module music")) return 1;
  window->setMaxFrameRate(75);
  window->setClearColor(0.06f, 0.06f, 0.10f, 1);
  KGraphic *shapes = KVyk::createKGraphic();
  KFont *font = new KFont();

  KAudio *music = new KAudio;
  if (!music->loadModule(path)) {
    fprintf(stderr, "cannot load %s %s\n", path, music->errorText());
    delete music;
    delete font;
    delete shapes;
    delete window;
    return 1;
  }
  long musicVolume = 100;
  music->setVolume(100);
  music->playModule(true);
  printf("playing %s in a loop\n", path);
  bool paused = false;
  float played = 0;  // seconds heard since the last play
  uint32_t lastTick = KMiscTools::getMilliseconds();
  bool wasPlaying = true;

  for (long frame = 0; !window->isQuit() && frame != frames; frame++) {
    // ---- update ----
    uint32_t now = KMiscTools::getMilliseconds();
    bool playingNow = music->isPlaying();
    if (playingNow) played += (now - lastTick) / 1000.0f;
    if (wasPlaying && !playingNow && !paused) printf("the song reached its end: stopped by itself\n");
    wasPlaying = playingNow;
    lastTick = now;

    if (KInput::wasPressed(K_L)) {
      music->playModule(true);
      paused = false, played = 0;
      printf("playModule(true): looping from the start\n");
    }
    if (KInput::wasPressed(K_O)) {
      music->playModule(false);
      paused = false, played = 0;
      printf("playModule(false): once, to the song's end\n");
    }
    if (KInput::wasPressed(K_S)) {
      music->stopModule();
      paused = false, wasPlaying = false;
      printf("stopModule\n");
    }
    if (KInput::wasPressed(K_P) && music->isPlaying()) {
      music->pause();
      paused = true;
      printf("pause\n");
    }
    if (KInput::wasPressed(K_R) && paused) {
      music->resume();
      paused = false;
      printf("resume\n");
    }
    bool up = KInput::wasPressed(K_UP), dn = KInput::wasPressed(K_DOWN);
    if (up || dn) {
      musicVolume += up ? 10 : -10;
      musicVolume = musicVolume < 0 ? 0 : musicVolume > 100 ? 100 : musicVolume;
      KAudio::setGlobalVolume(musicVolume, -1);
      printf("music volume %ld\n", musicVolume);
    }
    if (KInput::wasPressed(K_ESCAPE)) window->terminate();

    // ---- draw ----
    window->setWorldView(0, 0, 0, 1, true);
    bool playing = music->isPlaying();
    float r = playing ? 0.2f : paused ? 0.9f : 0.4f, g = playing ? 0.8f : paused ? 0.6f : 0.4f;
    shapes->drawRect(290, 120, 350, 180, r, g, playing ? 0.3f : 0.4f, 1);
    shapes->drawRect(120, 260, 520, 284, 0.2f, 0.2f, 0.25f, 1);
    shapes->drawRect(120, 260, 120 + 4.0f * musicVolume, 284, 0.3f, 0.5f, 0.9f, 1);
    float position = played - kTuneSeconds * (int)(played / kTuneSeconds);
    shapes->drawRect(120, 320, 520, 344, 0.2f, 0.2f, 0.25f, 1);
    shapes->drawRect(120, 320, 120 + 400 * position / kTuneSeconds, 344, 0.9f, 0.9f, 0.9f, 1);
    font->drawString(playing ? "playing" : paused ? "paused" : "stopped", 370, 142, 2, r, g, 0.4f, 1);
    char value[48];
    snprintf(value, sizeof value, "music volume %ld", musicVolume);
    font->drawString(value, 120, 246, 1, 1, 1, 1, 1);
    snprintf(value, sizeof value, "time %.1f s of %.2f s", position, kTuneSeconds);
    font->drawString(value, 120, 306, 1, 1, 1, 1, 1);
    font->drawString("L: loop   O: once   S: stop   P: pause   R: resume\n"
                     "Up/Down: music volume   Escape: quit",
                     20, 440, 1, 1, 1, 1, 1);
    window->flipBackBuffer(true, true);
  }

  // ---- release ----
  delete music;
  delete font;
  delete shapes;
  delete window;
  return 0;
}
