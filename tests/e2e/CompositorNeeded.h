#ifndef COMPOSITORNEEDED_H
#define COMPOSITORNEEDED_H

// The compositors the tests run on are started by the test command and
// named in the environment.
#include <gtest/gtest.h>

#include <cstdlib>

inline const char *env(const char *name) {
  const char *v = getenv(name);
  return v && v[0] ? v : nullptr;
}

// Where the test command started the compositors (it says so in
// QUARVEL_COMPOSITORS_REQUIRED), one that is missing is a failure; run by
// hand without them, the tests skip.
#define NEED_COMPOSITOR(present, what)                                                                 \
  if (!(present)) {                                                                                    \
    if (env("QUARVEL_COMPOSITORS_REQUIRED")) FAIL() << what << " did not start (see build/*.log)";     \
    GTEST_SKIP() << what << " not started";                                                            \
  }

#endif
