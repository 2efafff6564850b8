// The modal message box as a player meets it: it shows on the X server,
// returns once dismissed, and neither copies the running game into a
// child process nor stops its sound; asked to end, the program ends.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "KAudio.h"
#include "KMiscTools.h"
#include "KVyk.h"
#include "sound/SoundFixtures.h"

namespace {

// Processes whose parent is this one, read from /proc (which forks nothing).
int childProcesses() {
  int count = 0;
  DIR *proc = opendir("/proc");
  if (!proc) return -1;
  while (dirent *e = readdir(proc)) {
    char path[300];
    snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
    FILE *f = e->d_name[0] >= '0' && e->d_name[0] <= '9' ? fopen(path, "r") : nullptr;
    if (!f) continue;
    int pid = 0, ppid = 0;
    char state;
    // pid (name) state ppid: the name may hold spaces, so skip to its end.
    char line[512] = "";
    if (fgets(line, sizeof line, f)) {
      const char *close = strrchr(line, ')');
      if (close && sscanf(line, "%d", &pid) == 1 && sscanf(close + 1, " %c %d", &state, &ppid) == 2 &&
          ppid == getpid())
        count++;
    }
    fclose(f);
  }
  closedir(proc);
  return count;
}

TEST(MessageBox, ShowsInThisProcessAndTheSoundGoesOn) {
  // Four seconds of sound, playing on the device when the box comes up.
  std::string path = soundtest::tempPath("message_box.wav");
  ASSERT_TRUE(writeFileAt(path, soundtest::makeWave({}, soundtest::dc16(4 * 44100, 3000))));
  KAudio sound;
  ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 1));
  sound.playSample();
  ASSERT_TRUE(sound.isPlaying());

  std::atomic<int> childrenWhileShown{-1};
  std::atomic<bool> playingWhileShown{false};
  std::thread player([&] {
    // Each command has ended (and been reaped) before the count is taken.
    if (system("xdotool search --sync --name '^Quarvel$' >/dev/null") != 0) return;
    childrenWhileShown = childProcesses();
    playingWhileShown = sound.isPlaying();
    // The dialog takes the keyboard once mapped; press until it is gone.
    for (int i = 0; i < 50 && system("xdotool search --name '^Quarvel$' >/dev/null") == 0; i++)
      system("xdotool key Return sleep 0.1");
  });
  auto start = std::chrono::steady_clock::now();
  KMiscTools::messageBox("Something went wrong", "and this is why");
  player.join();

  EXPECT_EQ(childrenWhileShown, 0);
  EXPECT_EQ(childProcesses(), 0);
  EXPECT_TRUE(playingWhileShown);
  // The sound played on through the dialog and ends by itself.
  while (sound.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(sound.isPlaying());
  EXPECT_EQ(system("xdotool search --name '^Quarvel$' >/dev/null"), 256) << "the dialog is still there";
  unlink(path.c_str());
}

TEST(MessageBox, AGameNamesTheDialogAndItsUntitledWindow) {
  KMiscTools::setGameName("Brick Lab");
  std::atomic<bool> named{false};
  std::thread player([&] {
    if (system("timeout 10 xdotool search --sync --name '^Brick Lab$' >/dev/null") != 0) return;
    named = true;
    for (int i = 0; i < 50 && system("xdotool search --name '^Brick Lab$' >/dev/null") == 0; i++)
      system("xdotool key Return sleep 0.1");
  });
  KMiscTools::messageBox("Something went wrong", "");
  player.join();
  EXPECT_TRUE(named) << "no dialog titled with the game's name";

  KWindow *window = KVyk::createKWindow(K_OPENGL, false);
  ASSERT_TRUE(window->createGameWindow(64, 64, 32, true, ""));
  window->flipBackBuffer(false, true);
  EXPECT_EQ(system("timeout 10 xdotool search --sync --name '^Brick Lab$' >/dev/null"), 0);
  delete window;
  KMiscTools::setGameName(nullptr);
}

TEST(MessageBox, AQuitSignalClosesItAndEndsTheProgram) {
  // A program on the engine whose video side is up (so SDL has taken
  // SIGTERM and SIGINT for its quit event), showing a message box.
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    pid_t pid = fork();
    if (pid == 0) {
      execl(QUARVEL_DISPLAY_VICTIM, QUARVEL_DISPLAY_VICTIM, "message", (char *)nullptr);
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    ASSERT_EQ(system("timeout 10 xdotool search --sync --name '^Quarvel$' >/dev/null"), 0);
    kill(pid, sig);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 300 && (ended = waitpid(pid, &status, WNOHANG)) == 0; i++) usleep(10000);
    if (ended != pid) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "still running 3 s after the signal";
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    EXPECT_EQ(system("xdotool search --name '^Quarvel$' >/dev/null"), 256) << "the dialog is still there";
  }
}

}  // namespace
