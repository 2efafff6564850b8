/*
 * Reads the script one byte at a time with fgetc, so a NUL byte stays in the line and a last line
 * with no newline still counts. Each line that is not blank and does not start with '#' must begin
 * with x and y in -32768..32767 and a button of 0 or 1. Any further words may only be SPACE or
 * ESCAPE. Each such line appends one ReplayFrame. The first bad line stops the parse with a
 * message numbered from 1, with blank and comment lines counted, and frames already appended stay
 * in the vector.
 */
#include "ReplayScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

bool parseReplayScript(FILE *in, std::vector<ReplayFrame> &frames, std::string &error) {
  std::string line;
  int number = 0;
  int ch;
  bool more = true;
  while (more) {
    line.clear();
    bool nul = false;
    while ((ch = fgetc(in)) != EOF && ch != '\n') {
      nul = nul || ch == 0;
      line += (char)ch;
    }
    more = ch != EOF;
    // A folder opens, then fails to read: not an empty script.
    if (ferror(in)) {
      error = std::string("cannot read: ") + strerror(errno);
      return false;
    }
    // A file ending in a newline leaves one empty read after it, which is not counted as a line.
    if (!more && line.empty()) break;
    number++;
    // The numbers would end at the NUL and the rest of the line go unread.
    if (nul) {
      error = "line " + std::to_string(number) + ": NUL byte";
      return false;
    }
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;

    std::istringstream words(line);
    ReplayFrame f;
    std::string xs, ys, bs, word;
    words >> xs >> ys >> bs;
    char *end;
    long x = strtol(xs.c_str(), &end, 10);
    // strtol of "" returns 0, so emptiness is checked apart, and *end == 0 rejects trailing text
    // such as "12a".
    bool okX = !xs.empty() && *end == 0;
    long y = strtol(ys.c_str(), &end, 10);
    bool okY = !ys.empty() && *end == 0;
    // For example, "5 7 1 SPACE" passes here and gives x 5, y 7, button and space set. "5 7 2"
    // fails.
    if (!okX || !okY || (bs != "0" && bs != "1") || x < -32768 || x > 32767 || y < -32768 || y > 32767) {
      error = "line " + std::to_string(number) + ": expected \"x y button\" with button 0 or 1";
      return false;
    }
    f.x = (int)x;
    f.y = (int)y;
    f.button = bs == "1";
    while (words >> word) {
      if (word == "SPACE")
        f.space = true;
      else if (word == "ESCAPE")
        f.escape = true;
      else {
        error = "line " + std::to_string(number) + ": unknown key \"" + word + "\"";
        return false;
      }
    }
    frames.push_back(f);
  }
  return true;
}
