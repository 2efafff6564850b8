// Short turns as the kernel reports them for the thread (sched_getattr):
// asked for while the request lives, the thread's own turn and niceness
// back afterwards, and a thread of another policy left alone.
#include <gtest/gtest.h>
#include <linux/sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "window/ShortTurns.h"

namespace {

struct Attr {
  uint32_t size, policy;
  uint64_t flags;
  int32_t nice;
  uint32_t priority;
  uint64_t runtime, deadline, period;
};

Attr current() {
  Attr a;
  memset(&a, 0, sizeof a);
  EXPECT_EQ(syscall(SYS_sched_getattr, 0, &a, sizeof a, 0), 0);
  return a;
}

// Whether this kernel takes turn requests (6.12 on): asked of it directly,
// on a thread of its own.
bool kernelTakesTurns() {
  bool takes = false;
  std::thread([&] {
    Attr a = current();
    const uint64_t usual = a.runtime;
    a.size = sizeof a;
    a.runtime = 200000;
    takes = syscall(SYS_sched_setattr, 0, &a, 0) == 0 && current().runtime == 200000 && usual != 200000;
  }).join();
  return takes;
}

TEST(ShortTurnsTest, TheThreadsTurnIsShortWhileAskedAndItsOwnAfterwards) {
  if (!kernelTakesTurns()) GTEST_SKIP() << "this kernel takes no turn requests (before 6.12)";
  std::thread([] {
    // A niceness of its own, which the request must not touch.
    ASSERT_EQ(setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), 3), 0);
    const Attr before = current();
    ASSERT_EQ(before.policy, (uint32_t)SCHED_NORMAL);
    {
      ShortTurns turns;
      const Attr during = current();
      EXPECT_EQ(during.runtime, 100000u);
      EXPECT_EQ(during.nice, 3);
      EXPECT_EQ(during.policy, (uint32_t)SCHED_NORMAL);
    }
    const Attr after = current();
    EXPECT_EQ(after.runtime, before.runtime);
    EXPECT_EQ(after.nice, 3);
  }).join();
}

TEST(ShortTurnsTest, AThreadOfAnotherPolicyIsLeftAlone) {
  std::thread([] {
    Attr batch = current();
    batch.size = sizeof batch;
    batch.policy = SCHED_BATCH;
    ASSERT_EQ(syscall(SYS_sched_setattr, 0, &batch, 0), 0);
    const Attr before = current();
    {
      ShortTurns turns;
      const Attr during = current();
      EXPECT_EQ(during.policy, (uint32_t)SCHED_BATCH);
      EXPECT_EQ(during.runtime, before.runtime);
    }
  }).join();
}

}  // namespace
