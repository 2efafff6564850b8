#ifndef PAGEMIXTIMER_H
#define PAGEMIXTIMER_H

// Device buffers that nobody hears, mixed on a timer of the page at the
// pace of real time (one buffer per 10 ms), where there are no threads to
// do it. The timer fires between the game's frames, like the page's audio
// callback. Private to engine/sound, web pages only.

namespace snd {

class PageMixTimer {
public:
  // `wanted` says, at each tick, whether the buffers due are to be mixed
  // now (null: always). While it says no, nothing falls due.
  explicit PageMixTimer(bool (*wanted)()) : _wanted(wanted) {}
  // False where the page gives no timer.
  bool start();
  void stop();

private:
  static void tick(void *self);

  bool (*_wanted)();
  long _timer = 0;
  double _next = 0;
};

} // namespace snd

#endif
