// A gamepad's queue in a page. The browser keeps no events for a page, only
// each gamepad's state, so the queue looks at the state whenever it has
// nothing left to hand out, and queues the elements whose values differ
// from the ones it last reported: at most `depth` of them at a time, the
// rest at the next look, as the kernel holds back what an event node's
// reader has not asked for yet. Changes between two looks that undo each
// other are not seen.
#include <cerrno>

#include "input/web/BrowserGamepads.h"

namespace hidreg {

namespace {

// The differences of the queue's elements since they were last reported.
void queueChanges(Queue *queue) {
  Device *device = queue->device;
  queue->pending.clear();
  queue->next = 0;
  refreshDevices();
  GamepadState state;
  if (!device->connected || !gamepadAt(device->place, state)) return;
  for (size_t index : queue->elements) {
    if ((int)queue->pending.size() >= queue->depth) break;
    int32_t value = elementValue(device->elements[index], state);
    if (value == device->reported[index]) continue;
    device->reported[index] = value;
    queue->pending.push_back({device->elements[index].cookie, value, (uint64_t)(state.milliseconds * 1000)});
  }
}

bool deviceOpen(const Device *device) { return device->open; }

}  // namespace

#include "input/HidQueueBook.inc"

int addElement(Queue *queue, uint32_t cookie) {
  if (!queue) return EINVAL;
  const std::vector<GamepadElement> &elements = queue->device->elements;
  for (size_t i = 0; i < elements.size(); i++)
    if (elements[i].cookie == cookie) {
      for (size_t queued : queue->elements)
        if (queued == i) return 0;
      queue->elements.push_back(i);
      return 0;
    }
  return ENOENT;
}

bool nextEvent(Queue *queue, QueueEvent &event) {
  if (!queue || !queue->started) return false;
  if (queue->next >= queue->pending.size()) queueChanges(queue);
  if (queue->next >= queue->pending.size()) return false;
  event = queue->pending[queue->next++];
  return true;
}

// A page has no event nodes: the queue names the gamepad it reads instead.
std::string queueNodePath(const Queue *queue) { return queue ? queue->device->name : std::string(); }

}  // namespace hidreg
