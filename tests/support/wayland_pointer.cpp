// A pointer for a headless Wayland compositor, which has no input devices:
// a virtual pointer (the wlroots protocol) that moves where it is told.
//   wayland_pointer WIDTH HEIGHT    reads "move X Y" and "click" lines from
//                                   standard input, answers "ok" to each,
//                                   and keeps the pointer until input ends
// The compositor is the one WAYLAND_DISPLAY names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window/wayland/WsWaylandWire.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: wayland_pointer WIDTH HEIGHT\n");
    return 2;
  }
  const uint32_t width = (uint32_t)atoi(argv[1]), height = (uint32_t)atoi(argv[2]);
  ws::WaylandWire wire;
  if (!wire.open(getenv("WAYLAND_DISPLAY"))) {
    fprintf(stderr, "wayland_pointer: no compositor\n");
    return 1;
  }
  const ws::WaylandWire::Global *seat = wire.find("wl_seat");
  const ws::WaylandWire::Global *manager = wire.find("zwlr_virtual_pointer_manager_v1");
  if (!seat || !manager) {
    fprintf(stderr, "wayland_pointer: the compositor offers no virtual pointer\n");
    return 1;
  }
  const uint32_t seatId = wire.bind(*seat, 1);
  const uint32_t managerId = wire.bind(*manager, 1);
  const uint32_t pointer = wire.newId();
  // create_virtual_pointer(seat, id)
  if (!wire.send(managerId, 0, {seatId, pointer}) || !wire.roundTrip()) return 1;
  uint32_t time = 0;
  char line[128];
  while (fgets(line, sizeof line, stdin)) {
    int x, y;
    bool sent;
    if (sscanf(line, "move %d %d", &x, &y) == 2) {
      // motion_absolute(time, x, y, x_extent, y_extent), then frame
      sent = wire.send(pointer, 1, {time++, (uint32_t)x, (uint32_t)y, width, height}) && wire.send(pointer, 4, {});
    } else if (strncmp(line, "click", 5) == 0) {
      const uint32_t left = 0x110;  // BTN_LEFT
      // button(time, button, state), each followed by frame
      sent = wire.send(pointer, 2, {time++, left, 1}) && wire.send(pointer, 4, {}) &&
             wire.send(pointer, 2, {time++, left, 0}) && wire.send(pointer, 4, {});
    } else {
      fprintf(stderr, "wayland_pointer: unknown command %s", line);
      continue;
    }
    if (!sent || !wire.roundTrip()) return 1;
    printf("ok\n");
    fflush(stdout);
  }
  return 0;
}
