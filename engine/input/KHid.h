#ifndef KHID_H
#define KHID_H

/// @file KHid.h
/// @brief The gamepad search and what it found.
///
/// Opening the window searches the machine's HID devices for joysticks
/// (initHID). Up to two are recorded, slot 0 and 1, with the cookies of
/// their axes and buttons, the axes' quarter and three-quarter thresholds,
/// and a started event queue of those elements. A game reads the sticks and
/// buttons from that queue with hidreg::nextEvent (HidRegistry.h), matching
/// each event's cookie against the ones recorded here.
/// @ingroup input
#include <cstdint>

namespace hidreg {
struct Queue;
}

/// @brief Names one element (an axis or a button) of a device.
typedef uint32_t HidCookie;

/// @brief Clears both slots (their products read "None Found") and searches again.
void initHID();
/// @brief Kept for symmetry with initHID; the queues live as long as the program.
void closeHID();
/// @brief Records the joysticks found in the slots; -1 when the device list
/// cannot be read (no joysticks then), 0 otherwise.
/// @return 0, or -1 when the device list cannot be read.
int findGamepads();

/// @brief Product name of each slot's joystick, "None Found" for an empty slot.
extern char gProduct[2][256];
/// @brief Started event queue of each slot's axes and buttons, null when none.
extern hidreg::Queue *g_hid_queue[2];
/// @brief Cookie of each slot's x axis, 0 when it has none.
extern HidCookie gXCookie[2];
/// @brief Cookie of each slot's y axis, 0 when it has none.
extern HidCookie gYCookie[2];
/// @brief Quarter point of each slot's x axis range: at or below, the stick is left.
extern int32_t gXLow[2];
/// @brief Three-quarter point of each slot's x axis range: at or above, the stick is right.
extern int32_t gXHigh[2];
/// @brief Quarter point of each slot's y axis range: at or below, the stick is up.
extern int32_t gYLow[2];
/// @brief Three-quarter point of each slot's y axis range: at or above, the stick is down.
extern int32_t gYHigh[2];
/// @brief Cookies of each slot's buttons, in the device's order; 0 where none.
extern HidCookie gButtonCookie[2][32];
/// @brief Number of buttons recorded in each slot.
extern int32_t gButtonCount[2];
/// @brief The slot the search fills next.
extern int32_t gHidSlot;

/// @brief The search's debug messages; they are never shown.
/// @param format A printf format, with its arguments.
void noprintf(const char *format, ...);

#endif
