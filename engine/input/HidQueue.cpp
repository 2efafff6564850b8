// A device's queue reads the device's event node and keeps the events of
// the elements added to it, at most `depth` of them read at a time; the
// kernel holds the rest until they are asked for.
#include <unistd.h>

#include <cerrno>

#include "input/HidDeviceRecord.h"

namespace hidreg {

namespace {
bool deviceOpen(const Device *device) { return device->fd >= 0; }
}  // namespace

#include "input/HidQueueBook.inc"

int addElement(Queue *queue, uint32_t cookie) {
  if (!queue) return EINVAL;
  for (const EventCode &c : queue->elements)
    if (c.cookie == cookie) return 0;
  for (const EventCode &c : queue->device->codes)
    if (c.cookie == cookie) {
      queue->elements.push_back(c);
      return 0;
    }
  return ENOENT;
}

bool nextEvent(Queue *queue, QueueEvent &event) {
  if (!queue || !queue->started || queue->device->fd < 0) return false;
  for (;;) {
    while (queue->next < queue->pending.size()) {
      const input_event &e = queue->pending[queue->next++];
      for (const EventCode &c : queue->elements)
        if (c.type == e.type && c.code == e.code) {
          event.cookie = c.cookie;
          event.value = e.value;
          event.microseconds = (uint64_t)e.input_event_sec * 1000000u + (uint64_t)e.input_event_usec;
          return true;
        }
    }
    queue->pending.resize((size_t)queue->depth);
    queue->next = 0;
    ssize_t n;
    do n = read(queue->device->fd, queue->pending.data(), queue->pending.size() * sizeof(input_event));
    while (n < 0 && errno == EINTR);
    // Nothing waiting (EAGAIN), the device gone (ENODEV) or a short read:
    // no event now.
    size_t whole = n > 0 ? (size_t)n / sizeof(input_event) : 0;
    queue->pending.resize(whole);
    if (whole == 0) return false;
  }
}

std::string queueNodePath(const Queue *queue) { return queue ? queue->device->nodePath : std::string(); }

}  // namespace hidreg
