// Short turns on the processor, through the scheduler's per-thread slice
// request (sched_setattr's run time, which the ordinary policy reads as the
// length of turn the thread wants).
#include "ShortTurns.h"

#include <linux/sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace {

// The kernel's sched_attr as it was first laid out; the C library of the
// day offers neither the calls nor the record.
struct sched_attr {
  uint32_t size;
  uint32_t sched_policy;
  uint64_t sched_flags;
  int32_t sched_nice;
  uint32_t sched_priority;
  uint64_t sched_runtime, sched_deadline, sched_period;
};

// The shortest turn the kernel grants (it clamps requests to 0.1-100 ms).
const uint64_t kShortTurnNs = 100000;

// The thread's request as it stands (the kernel answers the turn it gives
// when none was asked for).
bool getAttr(sched_attr *attr) {
  memset(attr, 0, sizeof *attr);
  return syscall(SYS_sched_getattr, 0, attr, sizeof *attr, 0) == 0;
}

bool setTurn(sched_attr attr, uint64_t turnNs) {
  attr.size = sizeof attr;
  // Leaves the utilisation clamps as they are, and keeps reset-on-fork.
  attr.sched_flags &= SCHED_FLAG_RESET_ON_FORK;
  attr.sched_runtime = turnNs;
  return syscall(SYS_sched_setattr, 0, &attr, 0) == 0;
}

}  // namespace

ShortTurns::ShortTurns() {
  sched_attr attr;
  if (!getAttr(&attr) || attr.sched_policy != SCHED_NORMAL) return;
  _usualTurnNs = attr.sched_runtime;
  _taken = setTurn(attr, kShortTurnNs);
}

ShortTurns::~ShortTurns() {
  sched_attr attr;
  if (_taken && getAttr(&attr)) setTurn(attr, _usualTurnNs);
}
