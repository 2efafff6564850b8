// Without a session bus, a program that asks libdbus for one gets a
// dbus-launch and a dbus-daemon started for it (the bus library's X11
// autolaunch), which outlive the program. SDL asks as the video side comes
// up (input methods, the screen saver) and takes no for good; so for that
// moment the bus is named as one that refuses at once, and the environment
// is put back afterwards for whatever the game starts later (a browser
// finds its own bus).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "WsInternal.h"

namespace ws {

namespace {
const char kBusVariable[] = "DBUS_SESSION_BUS_ADDRESS";

bool sessionBusKnown() {
  const char *address = getenv(kBusVariable);
  if (address && address[0]) return true;
  // Where the bus library looks when nothing is named.
  const char *runtime = getenv("XDG_RUNTIME_DIR");
  return runtime && runtime[0] == '/' && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}
}  // namespace

NoSessionBusAutolaunch::NoSessionBusAutolaunch() : _set(!sessionBusKnown()) {
  if (_set) setenv(kBusVariable, "unix:path=/dev/null/no-session-bus", 1);
}

NoSessionBusAutolaunch::~NoSessionBusAutolaunch() {
  if (_set) unsetenv(kBusVariable);
}

}  // namespace ws
