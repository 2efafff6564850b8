// Processes named by id and start time, from /proc: the record of the
// display names the game and its guardian so, because an id the system
// gives out again would make a dead owner look alive.
#include <cstdio>
#include <cstring>

#include "WsDisplayRecord.h"

namespace ws {

namespace {

// The state letter and the start time of the process.
bool readStat(pid_t pid, char *state, unsigned long long *start) {
  if (pid <= 0) return false;
  char path[64], stat[1024] = "";
  snprintf(path, sizeof path, "/proc/%ld/stat", (long)pid);
  FILE *f = fopen(path, "re");
  if (!f) return false;
  size_t n = fread(stat, 1, sizeof stat - 1, f);
  fclose(f);
  stat[n] = 0;
  // The name in parentheses may hold anything, spaces and ')' too.
  const char *close = strrchr(stat, ')');
  // After the name: the state (field 3), then 18 fields, then the start
  // time (field 22).
  return close && sscanf(close + 1, " %c %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu",
                         state, start) == 2;
}

}  // namespace

ProcessId processId(pid_t pid) {
  ProcessId p;
  p.pid = pid;
  char state;
  if (!readStat(pid, &state, &p.start)) p.start = 0;
  return p;
}

bool processAlive(const ProcessId &process) {
  char state;
  unsigned long long start;
  // A process that died but is not reaped yet holds nothing any more.
  return process.start != 0 && readStat(process.pid, &state, &start) && start == process.start && state != 'Z' &&
         state != 'X';
}

}  // namespace ws
