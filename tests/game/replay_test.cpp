// The replay harness as a developer runs it: a script of input in, one JSON
// line of game state per frame out.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/PackageCopy.h"

namespace {

// Outcome of one run of the replay program; status stays -1 when popen fails, otherwise it holds
// pclose's raw wait status, so 0 means a normal exit with code 0.
struct ReplayRun {
  int status = -1;
  std::vector<std::string> lines;
  std::string errors;
};

// Each test gets its own package object, and every replay writes its input and error files into
// that package's temp folder.
class ReplayTest : public ::testing::Test {
protected:
  PackageCopy package{QUARVEL_PACKAGE};

  // With folderInput the folder the script would be written to is given
  // as the input file instead.
  ReplayRun replay(const std::string &script, const std::string &args, bool folderInput = false) {
    // The script file is written even for folderInput, and the same folder is then handed over in
    // its place.
    std::string input = package.temp() + "/input.txt";
    std::ofstream(input) << script;
    if (folderInput) input = package.temp();
    std::string err = package.temp() + "/errors.txt";
    // Paths are single-quoted but args is not, so the shell splits it into words; stderr goes to a
    // file so the pipe carries only the JSON lines.
    std::string cmd = "cd / && '" + package.path("quarvel-replay") + "' " + args + " '" + input + "' 2>'" + err + "'";
    ReplayRun run;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    // A line longer than 4095 bytes arrives as several entries, because fgets stops at the
    // buffer's size.
    while (fgets(buf, sizeof buf, p)) {
      std::string line(buf);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      run.lines.push_back(line);
    }
    run.status = pclose(p);
    std::ifstream e(err);
    // Reading up to a NUL delimiter takes the whole error file in one string, across its newlines.
    std::getline(e, run.errors, '\0');
    return run;
  }
};

// Matches "name": followed by either a bracketed list up to its first ] or text up to the next
// comma or brace; for example {"frame":1,"rows":[1,2]} gives "[1,2]" for rows. A missing field
// returns a marker that shows up in the failure message.
std::string field(const std::string &json, const std::string &name) {
  std::smatch m;
  if (std::regex_search(json, m, std::regex("\"" + name + "\":(\\[[^\\]]*\\]|[^,}]+)"))) return m[1];
  return "<missing " + name + ">";
}

// Each copy of the line is given its own newline, so repeat(s, 3) is three script lines.
std::string repeat(const std::string &line, int times) {
  std::string out;
  for (int i = 0; i < times; i++) out += line + "\n";
  return out;
}

// Nine significant digits print a float exactly as it round-trips; for example 0.05f prints as
// 0.0500000007.
std::string printed(float v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%.9g", (double)v);
  return buf;
}

// The expected values come from replaying the same rand() draws after srand(seed): draw 1 modulo 4
// gives the brick type, an odd draw 2 gives colour 0 and an even one gives 57, draws 3 to 7 are
// skipped, and draw 8 gives speedX. A remainder of 0 gives (0 - 50) / 20 = -2.5.
TEST_F(ReplayTest, TheSeedDecidesBricksThenBackgroundThenTheBallAndRunsRepeat) {
  for (unsigned seed : {1u, 2u, 3u, 12345u}) {
    srand(seed);
    int brickType = rand() % 4;
    int ballColor = rand() % 2 == 1 ? 0 : 57;
    for (int i = 0; i < 5; i++) rand();  // the colour rows of the five lines
    float speedX = (float)((rand() % 100) - 50) / 20;

    ReplayRun run = replay("320 240 0\n", "--seed " + std::to_string(seed));
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 1u);
    const std::string &f = run.lines[0];
    EXPECT_EQ(field(f, "brickType"), std::to_string(brickType)) << "seed " << seed;
    EXPECT_EQ(field(f, "ballColor"), std::to_string(ballColor)) << "seed " << seed;
    EXPECT_EQ(field(f, "speedX"), printed(speedX)) << "seed " << seed;
  }
  // 20 + 1 + 300 script lines give 321 frames, and two runs with the same seed must match line for
  // line.
  std::string script = repeat("100 300 0", 20) + "100 300 1\n" + repeat("250 300 0", 300);
  ReplayRun a = replay(script, "--seed 99"), b = replay(script, "--seed 99");
  ASSERT_EQ(a.lines.size(), 321u);
  EXPECT_EQ(a.lines, b.lines);
}

TEST_F(ReplayTest, EveryFrameReportsTheWholeState) {
  // Comment lines, empty lines and lines of only spaces give no frame, so five script lines yield
  // two.
  ReplayRun run = replay("# title screen\n\n10 20 0\n   \n600 20 0\n", "--seed 5");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 2u) << "comments and blank lines are not frames";
  const std::string &f = run.lines[0];
  EXPECT_EQ(field(f, "frame"), "1");
  EXPECT_EQ(field(run.lines[1], "frame"), "2");
  EXPECT_EQ(field(f, "gameOver"), "true");
  EXPECT_EQ(field(f, "gScore"), "0");
  EXPECT_EQ(field(f, "gHighscore"), "0");
  EXPECT_EQ(field(f, "ballX"), "280");
  EXPECT_EQ(field(f, "ballY"), "240");
  EXPECT_EQ(field(f, "speedY"), "-2");
  EXPECT_EQ(field(f, "batX"), "17");
  EXPECT_EQ(field(run.lines[1], "batX"), "430");
  EXPECT_EQ(field(f, "difficultyTimer"), "0");
  EXPECT_EQ(field(f, "difficultyTimerStep"), "500");
  EXPECT_EQ(field(f, "logoAlpha"), "0.0500000007");
  // The five starting lines have already moved up one row.
  EXPECT_EQ(field(f, "rows"), "[4095,4095,4095,4095,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]");
}

TEST_F(ReplayTest, AHeldSpaceBarStartsOneGameAndIsLetGoForTheWait) {
  ReplayRun run = replay(repeat("300 300 0", 5) + repeat("300 300 0 SPACE", 5), "--seed 8");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 10u);
  EXPECT_EQ(field(run.lines[4], "gameOver"), "true");
  EXPECT_EQ(field(run.lines[5], "gameOver"), "false");
  // The first 31 characters cover five full rows, one more than on the title screen.
  EXPECT_EQ(field(run.lines[5], "rows").substr(0, 31), "[4095,4095,4095,4095,4095,0,0,0");
  // Still held on the following lines: play goes on, no new start.
  for (int i = 6; i < 10; i++) EXPECT_EQ(field(run.lines[i], "difficultyTimer"), std::to_string(i - 5));
}

TEST_F(ReplayTest, EscapeOnTheTitleScreenEndsTheRunWithoutABestScoreFile) {
  ReplayRun run = replay(repeat("300 300 0", 3) + "300 300 0 ESCAPE\n" + repeat("300 300 0", 10), "--seed 3");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.lines.size(), 4u);
  EXPECT_NE(access(package.dir.c_str(), F_OK), -1);
  EXPECT_EQ(access(package.scoresFile().c_str(), F_OK), -1) << "the harness wrote scores.raw";
}

TEST_F(ReplayTest, ALostBallEndsTheGameInTheReplay) {
  // The bat stays at the far left while the ball, started straight from
  // mid-field, comes back down.
  ReplayRun run = replay(repeat("0 300 0", 2) + "0 300 1\n" + repeat("0 300 0", 1500), "--seed 4");
  ASSERT_EQ(run.status, 0) << run.errors;
  int endedAt = 0;
  // The search starts at index 3, just after the frame whose third field is 1, and endedAt counts
  // frames from 1.
  for (size_t i = 3; i < run.lines.size() && !endedAt; i++)
    if (field(run.lines[i], "gameOver") == "true") endedAt = (int)i + 1;
  ASSERT_GT(endedAt, 0) << "the game never ended";
  EXPECT_GT(std::stof(field(run.lines[endedAt - 1], "ballY")), 450);
}

TEST_F(ReplayTest, BadArgumentsAndInputAreRefused) {
  // Taking sizeof nul - 1 keeps the embedded NUL byte and drops only the string's final
  // terminator.
  const char nul[] = "300 300 0\n10\0" "99 2 0\n";
  struct Case {
    std::string script, args;
    bool folderInput;
    std::string says;
  } cases[] = {
      {"1 2 0\n", "", false, "usage"},
      {"1 2 0\n", "--seed", false, "usage"},
      {"1 2 0\n", "--seed -4", false, "usage"},
      {"1 2 0\n", "--seed x", false, "usage"},
      {"1 2 3\n", "--seed 1", false, "line 1"},
      {"1 2\n", "--seed 1", false, "line 1"},
      {"1 2 0 SHIFT\n", "--seed 1", false, "line 1"},
      {"a b 0\n", "--seed 1", false, "line 1"},
      // Read up to the NUL, the line would pass as "10 2 0".
      {std::string(nul, sizeof nul - 1), "--seed 1", false, "line 2: NUL byte"},
      {"1 2 0\n", "--seed 1", true, "Is a directory"},
  };
  for (const Case &c : cases) {
    ReplayRun run = replay(c.script, c.args, c.folderInput);
    // Each refusal must be a normal exit with code 2, print no frames, and name the cause on
    // stderr.
    ASSERT_TRUE(WIFEXITED(run.status)) << c.args << " / " << c.script;
    EXPECT_EQ(WEXITSTATUS(run.status), 2) << c.args << " / " << c.script;
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.args << " / " << c.script << ": " << run.errors;
  }
}

}  // namespace
