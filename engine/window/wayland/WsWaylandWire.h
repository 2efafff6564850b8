#ifndef WSWAYLANDWIRE_H
#define WSWAYLANDWIRE_H

// Just enough of the Wayland wire protocol to ask a compositor what it
// offers before SDL commits to it (SDL's Wayland start-up does not survive
// a compositor without an input seat), and for the tests to drive one. No
// library: a socket, the registry, and a sync.
#include <cstdint>
#include <string>
#include <vector>

namespace ws {

class WaylandWire {
 public:
  struct Global {
    uint32_t name;
    std::string interface;
    uint32_t version;
  };

  // Connects to the named display (WAYLAND_DISPLAY's rules: a name in
  // XDG_RUNTIME_DIR, or an absolute path) and reads the globals. False when
  // the compositor cannot be reached or does not answer in time.
  bool open(const char *display);
  ~WaylandWire();

  const std::vector<Global> &globals() const { return _globals; }
  const Global *find(const char *interface) const;

  // Sends one request: object, opcode and the arguments already laid out as
  // 32-bit words (strings padded, as the protocol lays them).
  bool send(uint32_t object, uint16_t opcode, const std::vector<uint32_t> &args);
  // A new object id for a request that creates one.
  uint32_t newId() { return _nextId++; }
  // Waits until the compositor has handled everything sent so far.
  bool roundTrip();
  // wl_registry.bind of a global, returning the new object's id (0 on failure).
  uint32_t bind(const Global &global, uint32_t version);

 private:
  bool readUntilDone(uint32_t callback);
  int _fd = -1;
  uint32_t _nextId = 2;
  uint32_t _registry = 0;
  std::vector<Global> _globals;
};

// The words of a string argument: length with its terminator, then the
// bytes padded to a whole word.
void appendWaylandString(std::vector<uint32_t> &args, const std::string &s);

}  // namespace ws

#endif
