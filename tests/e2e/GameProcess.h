#ifndef GAMEPROCESS_H
#define GAMEPROCESS_H

// The packaged game as a player starts it: its own process, found on the
// screen by its window title, driven with xdotool.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct GameProcess {
  pid_t pid = -1;
  int status = -1;
  // When set, the game's standard error goes into this file.
  std::string errorFile;

  // Starts the binary with `dir` as its current directory.
  bool start(const char *binary, const char *dir) {
    pid = fork();
    if (pid == 0) {
      if (chdir(dir) != 0 || !redirectErrors()) _exit(126);
      execl(binary, binary, (char *)nullptr);
      _exit(127);
    }
    return pid > 0;
  }

  // Starts argv[0] (looked up on PATH) with exactly the environment `env`.
  bool start(const std::vector<std::string> &args, const std::vector<std::string> &env, const char *dir) {
    std::vector<char *> argv, envp;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
      if (chdir(dir) != 0 || !redirectErrors()) _exit(126);
      execvpe(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    return pid > 0;
  }

  bool redirectErrors() const {
    if (errorFile.empty()) return true;
    int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd >= 0 && dup2(fd, 2) == 2;
  }

  // Waits up to `seconds` for the process to end; true when it did.
  bool waitExit(double seconds) {
    for (int i = 0; i < seconds * 100; i++) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return true;
      }
      usleep(10000);
    }
    return false;
  }

  ~GameProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
};

// Output of a shell command, trailing newline removed.
inline std::string commandOutput(const std::string &cmd) {
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The id of the visible window titled exactly `title`, waiting for it up to
// about ten seconds; empty when none appeared.
inline std::string findWindow(const char *title) {
  for (int i = 0; i < 100; i++) {
    std::string id = commandOutput(std::string("xdotool search --onlyvisible --name '^") + title + "$' 2>/dev/null | head -n 1");
    if (!id.empty()) return id;
    usleep(100000);
  }
  return "";
}

// Holds Escape over the title screen until the game has seen it and ended;
// its exit status is then in game.status.
inline bool quitWithEscape(GameProcess &game, const std::string &window) {
  if (system(("xdotool mousemove --window " + window + " 320 240 keydown Escape").c_str()) != 0) return false;
  bool ended = game.waitExit(15);
  (void)!system("xdotool keyup Escape");
  return ended;
}

// Asks a window to close the way a window manager's close button does.
bool sendCloseRequest(unsigned long window);

#endif
