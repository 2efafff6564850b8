// What the application services ask of the browser: where the package is
// in the page's file system, a sleep that hands the page back to the
// browser, and a new tab for a web address.
#include <emscripten.h>

#include <cstdio>

#include "AppServices.h"

namespace appsvc {

namespace {

// Under node (the tools, with the real file system) the program is the
// script node was given. In a page it is "game" in the package folder
// /package, where a game's build preloads its Contents/Resources. Writes
// the path and answers its length, 0 when it does not fit.
EM_JS(int, programPath, (char *out, int size), {
  var path = "/package/game";
  if (typeof process === "object" && process.versions && process.versions.node && process.argv[1])
    path = require("path").resolve(process.argv[1]);
  if (lengthBytesUTF8(path) + 1 > size) return 0;
  stringToUTF8(path, out, size);
  return lengthBytesUTF8(path);
});

// A tab the browser's popup blocker stopped is handed to the page (its
// `onURLBlocked`), which can offer the address as a link instead.
EM_JS(int, openTab, (const char *address), {
  var url = UTF8ToString(address);
  if (typeof window !== "object" || !window.open) return 0;
  var tab = window.open(url, "_blank");
  if (tab) {
    tab.opener = null;  // the publisher's page gets no hold on the game's
    return 1;
  }
  if (Module["onURLBlocked"]) Module["onURLBlocked"](url);
  return 0;
});

}  // namespace

bool executablePath(char *out, size_t size) {
  if (size == 0) return false;
  if (programPath(out, (int)size) > 0) return true;
  out[0] = 0;
  return false;
}

void sleepUntil(uint64_t micros) {
  // The page only moves (draws, takes input, plays sound) while the program
  // has handed control back, so every sleep does, to the millisecond at
  // least: the browser's timers are no finer.
  for (uint64_t now = realMicroseconds(); now < micros; now = realMicroseconds())
    emscripten_sleep((unsigned)((micros - now + 999) / 1000));
}

bool openURL(const char *url) { return openTab(url) != 0; }

}  // namespace appsvc
