#ifndef KHID_H
#define KHID_H

// Joystick discovery: up to two joysticks are recorded with the cookies of
// their axes and buttons, the axes' quarter and three-quarter thresholds,
// and a started event queue of those elements. Nothing in the engine reads
// them yet.
#include <cstdint>

namespace hidreg {
struct Queue;
}

typedef uint32_t HidCookie;

void initHID();
void closeHID();
int findGamepads();

extern char gProduct[2][256];
extern hidreg::Queue *g_hid_queue[2];
extern HidCookie gXCookie[2], gYCookie[2];
extern int32_t gXLow[2], gXHigh[2], gYLow[2], gYHigh[2];
extern HidCookie gButtonCookie[2][32];
extern int32_t gButtonCount[2];
extern int32_t gHidSlot;

// Debug messages of the search; they are never shown.
void noprintf(const char *format, ...);

#endif
