// Joystick discovery: opening the window searches the machine's HID
// devices for up to two joysticks. The program prints what each slot holds
// (product, cookies, thresholds, buttons) and then every event that arrives
// on a slot's queue: axis moves and button presses.
// On screen, one panel per slot: the stick's position as a dot in a box
// whose inner square marks the low and high thresholds, and one square per
// button, lit while it is held, with the product and the stick's values in
// text. An empty slot shows a dark panel. The keys are shown below.
//   R        search again (as re-creating the window does) and print the slots
//   Escape   quit
// Usage: gamepads [--frames N]   (N frames, then quit by itself)
// Reading /dev/input/event* usually needs membership of the "input" group.
// In a web page the browser's gamepads are found, each only once a button
// has been pressed on it with the page in view: press R after that.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HidRegistry.h"
#include "KFont.h"
#include "KGraphic.h"
#include "KHid.h"
#include "KInput.h"
#include "KVyk.h"

namespace {

// What the program has seen of one slot's joystick.
struct Stick {
  long x = 0, y = 0;
  bool button[32] = {};
};

void printSlots() {
  for (int slot = 0; slot < 2; slot++) {
    printf("slot %d: %s\n", slot, gProduct[slot]);
    if (strcmp(gProduct[slot], "None Found") == 0) continue;
    printf("  x cookie %u, low %d, high %d\n", gXCookie[slot], gXLow[slot], gXHigh[slot]);
    printf("  y cookie %u, low %d, high %d\n", gYCookie[slot], gYLow[slot], gYHigh[slot]);
    printf("  %d buttons, cookies", gButtonCount[slot]);
    for (int i = 0; i < 32; i++)
      if (gButtonCookie[slot][i]) printf(" %d:%u", i + 1, gButtonCookie[slot][i]);
    printf("\n");
    if (g_hid_queue[slot])
      printf("  queue on %s: %d elements, depth %d\n", hidreg::queueNodePath(g_hid_queue[slot]).c_str(),
             hidreg::queueElementCount(g_hid_queue[slot]), hidreg::queueDepth(g_hid_queue[slot]));
    else
      printf("  no queue: the event node cannot be opened\n");
  }
  fflush(stdout);
}

// Takes every event waiting on the slot's queue, prints it and keeps it.
void readQueue(int slot, Stick &stick) {
  hidreg::QueueEvent e;
  while (g_hid_queue[slot] && hidreg::nextEvent(g_hid_queue[slot], e)) {
    if (e.cookie == gXCookie[slot]) {
      stick.x = e.value;
      printf("slot %d: x axis %d\n", slot, e.value);
    } else if (e.cookie == gYCookie[slot]) {
      stick.y = e.value;
      printf("slot %d: y axis %d\n", slot, e.value);
    } else {
      for (int i = 0; i < 32; i++)
        if (gButtonCookie[slot][i] == e.cookie) {
          stick.button[i] = e.value != 0;
          printf("slot %d: button %d %s\n", slot, i + 1, e.value ? "down" : "up");
        }
    }
  }
  fflush(stdout);
}

// Where a value stands between the slot's thresholds, stretched so that low
// and high land on the inner square: 0 at low, 1 at high.
float along(long value, int32_t low, int32_t high) {
  if (high == low) return 0.5f;
  return (float)(value - low) / (float)(high - low);
}

void drawSlot(KGraphic *g, KFont *font, int slot, const Stick &stick) {
  const float left = 40 + 300.0f * slot, top = 60, size = 260;
  bool found = strcmp(gProduct[slot], "None Found") != 0;
  g->drawRect(left, top, left + size, top + size, 0.15f, 0.17f, 0.25f, 1);
  char label[96];
  snprintf(label, sizeof label, "slot %d: %.40s", slot, gProduct[slot]);
  font->drawString(label, left + 6, top + 6, 1, 1, 1, 1, 1);
  if (!found) return;
  snprintf(label, sizeof label, "x %ld  y %ld", stick.x, stick.y);
  font->drawString(label, left + 6, top + size - 14, 1, 1, 0.85f, 0.2f, 1);
  // The thresholds: a quarter and three quarters of the box.
  g->drawRect(left + size / 4, top + size / 4, left + 3 * size / 4, top + 3 * size / 4, 0.22f, 0.26f, 0.38f, 1);
  float fx = 0.25f + 0.5f * along(stick.x, gXLow[slot], gXHigh[slot]);
  float fy = 0.25f + 0.5f * along(stick.y, gYLow[slot], gYHigh[slot]);
  fx = fx < 0 ? 0 : fx > 1 ? 1 : fx;
  fy = fy < 0 ? 0 : fy > 1 ? 1 : fy;
  float cx = left + fx * size, cy = top + fy * size;
  g->drawRect(cx - 6, cy - 6, cx + 6, cy + 6, 1.0f, 0.85f, 0.2f, 1);
  // Buttons below the box, eight to a row.
  for (int i = 0; i < gButtonCount[slot] && i < 32; i++) {
    float bx = left + (i % 8) * 32, by = top + size + 20 + (i / 8) * 32;
    bool held = stick.button[i];
    g->drawRect(bx, by, bx + 24, by + 24, held ? 0.3f : 0.25f, held ? 0.9f : 0.3f, held ? 0.4f : 0.35f, 1);
  }
  // The queue: a green strip when started, red when the node could not be opened.
  bool queued = g_hid_queue[slot] && hidreg::queueStarted(g_hid_queue[slot]);
  g->drawRect(left, top - 16, left + size, top - 8, queued ? 0.2f : 0.8f, queued ? 0.8f : 0.2f, 0.2f, 1);
}

}  // namespace

int main(int argc, char **argv) {
  long frames = -1;
  if (argc == 3 && strcmp(argv[1], "--frames") == 0) frames = atol(argv[2]);

  // --- initialise: the window's creation runs the search ---
  KWindow *window = KVyk::createKWindow(K_OPENGL, false);
  if (!window->createGameWindow(640, 480, 32, true, "Gamepads")) return 1;
  window->setMaxFrameRate(60);
  window->setClearColor(0.05f, 0.06f, 0.1f, 1);
  KGraphic *g = KVyk::createKGraphic();
  KFont *font = new KFont();
  printSlots();
  Stick sticks[2];

  for (long frame = 0; !window->isQuit() && frame != frames; frame++) {
    // --- update: read the queues, handle the keys ---
    for (int slot = 0; slot < 2; slot++) readQueue(slot, sticks[slot]);
    if (KInput::wasPressed(K_R)) {
      initHID();
      printSlots();
    }
    if (KInput::wasPressed(K_ESCAPE)) window->terminate();

    // --- draw ---
    window->setWorldView(0, 0, 0, 1, true);
    for (int slot = 0; slot < 2; slot++) drawSlot(g, font, slot, sticks[slot]);
    font->drawString("R: search again   Escape: quit", 40, 440, 1, 1, 1, 1, 1);
    window->flipBackBuffer(true, true);
  }

  // --- release ---
  delete font;
  delete g;
  delete window;
  return 0;
}
