// Which of SDL's audio drivers to try, where the machine has no sound card
// or no sound server runs.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SoundOutputState.h"

namespace snd {

namespace {

// True when the kernel lists a sound card, or ALSA is configured to send
// sound elsewhere (a sound server, a network device).
bool alsaHasSomewhereToPlay() {
  if (FILE *f = fopen("/proc/asound/cards", "r")) {
    char line[512];
    bool card = false;
    // Each card opens a line with its number; "--- no soundcards ---" when
    // there is none.
    while (!card && fgets(line, sizeof line, f)) {
      const char *c = line;
      while (*c == ' ') c++;
      card = *c >= '0' && *c <= '9';
    }
    fclose(f);
    if (card) return true;
  }
  const char *home = getenv("HOME");
  std::string user = home && home[0] ? std::string(home) + "/.asoundrc" : std::string();
  return getenv("ALSA_CONFIG_PATH") || access("/etc/asound.conf", F_OK) == 0 ||
         (!user.empty() && access(user.c_str(), F_OK) == 0);
}

// A socket of that name in the user's runtime folder.
bool runtimeSocket(const char *name) {
  const char *dir = getenv("XDG_RUNTIME_DIR");
  return dir && dir[0] == '/' && access((std::string(dir) + "/" + name).c_str(), F_OK) == 0;
}

bool named(const char *variable) {
  const char *v = getenv(variable);
  return v && v[0];
}

// A PipeWire or PulseAudio server to talk to: named in the environment, or
// listening where its clients look by default. Without one, PipeWire's
// client library writes two lines about its configuration on every start
// before SDL moves on.
bool pipewireServer() {
  if (named("PIPEWIRE_REMOTE")) return true;
  const char *dir = getenv("PIPEWIRE_RUNTIME_DIR");
  if (dir && dir[0] == '/' && access((std::string(dir) + "/pipewire-0").c_str(), F_OK) == 0) return true;
  return runtimeSocket("pipewire-0");
}
bool pulseServer() { return named("PULSE_SERVER") || runtimeSocket("pulse/native"); }

} // namespace

// SDL tries ALSA after the sound servers, and with no card alsa-lib writes
// eight lines of errors to the terminal before SDL moves on; sndio, which
// plays through ALSA unless AUDIODEVICE names a server, writes two more.
// Where ALSA has nothing to play on, and for each sound server that does
// not run, SDL's own order is kept without those drivers; when nothing is
// left, or every other driver fails too, the device falls back to SDL's
// dummy driver as before.
// A driver named in SDL_AUDIODRIVER outranks this hint.
void leaveOutAlsaWithoutACard() {
  bool alsa = alsaHasSomewhereToPlay(), pipewire = pipewireServer(), pulse = pulseServer();
  if (alsa && pipewire && pulse) return;
  bool sndio = alsa || named("AUDIODEVICE");
  std::string order;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); i++) {
    std::string name = SDL_GetAudioDriver(i);
    // dummy and disk are never picked unasked; the fallback names dummy.
    if ((name == "alsa" && !alsa) || (name == "sndio" && !sndio) || (name == "pipewire" && !pipewire) ||
        (name == "pulseaudio" && !pulse) || name == "dummy" || name == "disk")
      continue;
    order += (order.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, order.empty() ? "dummy" : order.c_str());
}

} // namespace snd
