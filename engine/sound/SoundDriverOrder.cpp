// Which of SDL's audio drivers to try, where the machine has no sound card.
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

// True when a PipeWire server can be reached. Its library alone (weston
// brings it along) has no configuration: SDL's PipeWire driver then writes
// two lines of errors about "client.conf" before SDL moves on.
bool pipewireRunning() {
  const char *remote = getenv("PIPEWIRE_REMOTE");
  if (remote && remote[0]) return true;
  const char *runtime = getenv("XDG_RUNTIME_DIR");
  if (!runtime || !runtime[0]) return false;
  return access((std::string(runtime) + "/pipewire-0").c_str(), F_OK) == 0;
}

} // namespace

// SDL tries ALSA after the sound servers, and with no card alsa-lib writes
// eight lines of errors to the terminal before SDL moves on; sndio, which
// plays through ALSA unless AUDIODEVICE names a server, writes two more.
// Where ALSA has nothing to play on, SDL's own order is kept without them;
// when every other driver fails too, the device falls back to SDL's dummy
// driver as before.
// A driver named in SDL_AUDIODRIVER outranks this hint.
// PipeWire's driver is left out the same way where no PipeWire server runs.
void leaveOutAlsaWithoutACard() {
  const bool alsa = alsaHasSomewhereToPlay(), pipewire = pipewireRunning();
  if (alsa && pipewire) return;
  const char *sndioServer = getenv("AUDIODEVICE");
  bool keepSndio = alsa || (sndioServer && sndioServer[0]);
  std::string order;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); i++) {
    std::string name = SDL_GetAudioDriver(i);
    // dummy and disk are never picked unasked; the fallback names dummy.
    if ((name == "alsa" && !alsa) || (name == "sndio" && !keepSndio) || (name == "pipewire" && !pipewire) ||
        name == "dummy" || name == "disk")
      continue;
    order += (order.empty() ? "" : ",") + name;
  }
  if (!order.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, order.c_str());
}

} // namespace snd
