// The Wayland wire protocol, as far as the registry goes: messages are a
// header (object id; size in bytes << 16 | opcode) and 32-bit words, in the
// machine's byte order, over a local socket.
#include "WsWaylandWire.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace ws {

namespace {
// The display object always has id 1, so ids handed out by newId start above it.
const uint32_t kDisplay = 1;
const int kAnswerMs = 3000;  // a compositor that says nothing for this long is not one to play on
}  // namespace

// The length counts the terminator and the bytes are padded with zeros to whole words: "wl_seat"
// gives length 8, then 2 words.
void appendWaylandString(std::vector<uint32_t> &args, const std::string &s) {
  const size_t length = s.size() + 1;
  args.push_back((uint32_t)length);
  std::vector<uint32_t> words((length + 3) / 4, 0);
  memcpy(words.data(), s.c_str(), length);
  args.insert(args.end(), words.begin(), words.end());
}

bool WaylandWire::open(const char *display) {
  if (!display || !display[0]) return false;
  std::string path = display;
  // A relative name such as "wayland-0" lives in XDG_RUNTIME_DIR; an absolute path is used as it
  // stands.
  if (path[0] != '/') {
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime || !runtime[0]) return false;
    path = std::string(runtime) + "/" + display;
  }
  sockaddr_un address;
  memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path must leave room for its terminator, which the memset already wrote.
  if (path.size() >= sizeof address.sun_path) return false;
  memcpy(address.sun_path, path.c_str(), path.size());
  _fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (_fd < 0 || connect(_fd, (sockaddr *)&address, sizeof address) != 0) return false;
  // get_registry (display opcode 1), then a sync, so every global announced before the sync's
  // answer is collected.
  _registry = newId();
  return send(kDisplay, 1, {_registry}) && roundTrip();
}

WaylandWire::~WaylandWire() {
  if (_fd >= 0) close(_fd);
}

const WaylandWire::Global *WaylandWire::find(const char *interface) const {
  for (const Global &g : _globals)
    if (g.interface == interface) return &g;
  return nullptr;
}

bool WaylandWire::send(uint32_t object, uint16_t opcode, const std::vector<uint32_t> &args) {
  std::vector<uint32_t> message;
  message.push_back(object);
  // The high half holds the whole message's size with its 8-byte header: one argument gives 12 <<
  // 16 | opcode.
  message.push_back((uint32_t)((args.size() + 2) * 4) << 16 | opcode);
  message.insert(message.end(), args.begin(), args.end());
  const size_t bytes = message.size() * 4;
  // MSG_NOSIGNAL turns a closed socket into a false return rather than SIGPIPE; a partial send
  // also counts as failure.
  return _fd >= 0 && ::send(_fd, message.data(), bytes, MSG_NOSIGNAL) == (ssize_t)bytes;
}

bool WaylandWire::roundTrip() {
  // The compositor answers a sync (display opcode 0) with the callback's done event only after
  // handling every earlier request.
  uint32_t callback = newId();
  return send(kDisplay, 0, {callback}) && readUntilDone(callback);
}

uint32_t WaylandWire::bind(const Global &global, uint32_t version) {
  std::vector<uint32_t> args{global.name};
  appendWaylandString(args, global.interface);
  uint32_t id = newId();
  args.push_back(version);
  args.push_back(id);
  return send(_registry, 0, args) ? id : 0;
}

bool WaylandWire::readUntilDone(uint32_t callback) {
  std::vector<uint8_t> buffer;
  for (;;) {
    pollfd p = {_fd, POLLIN, 0};
    // Each wait for more bytes gets kAnswerMs; silence for that long fails the whole read.
    if (poll(&p, 1, kAnswerMs) != 1) return false;
    uint8_t chunk[4096];
    ssize_t n = recv(_fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.insert(buffer.end(), chunk, chunk + n);
    // Messages may straddle recv chunks, so only whole ones are taken and a partial tail waits for
    // the next read.
    while (buffer.size() >= 8) {
      uint32_t header[2];
      memcpy(header, buffer.data(), 8);
      const size_t size = header[1] >> 16;
      const uint16_t opcode = header[1] & 0xffff;
      // A size under the header's 8 bytes could never be consumed.
      if (size < 8) return false;
      if (buffer.size() < size) break;
      std::vector<uint32_t> words((size - 8) / 4);
      memcpy(words.data(), buffer.data() + 8, size - 8);
      buffer.erase(buffer.begin(), buffer.begin() + (long)size);
      if (header[0] == kDisplay && opcode == 0) return false;  // a protocol error
      if (header[0] == callback && opcode == 0) return true;
      if (header[0] == _registry && opcode == 0 && words.size() >= 3) {
        const uint32_t length = words[1];
        // The global event is name, string length, padded string, version: length 8 needs 2 + 3 =
        // 5 words.
        if (length == 0 || (length + 3) / 4 + 3 > words.size()) return false;
        std::string name((const char *)&words[2], length - 1);
        _globals.push_back(Global{words[0], name, words[2 + (length + 3) / 4]});
      }
    }
  }
}

}  // namespace ws
