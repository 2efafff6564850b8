// The alert in a page: the two texts and an OK button over the game, which
// waits for the button while the page goes on (each pass of the wait hands
// control back to the browser). Under node, or anywhere without a document,
// the texts go to standard error.
#include <emscripten.h>

#include <cstdio>

#include "AlertPresenter.h"
#include "AppServices.h"

namespace appsvc {

namespace {

// Puts the message up; 0 where there is no page to put it on. The
// message is plain text (textContent): nothing in it is taken as markup.
EM_JS(int, showPageAlert, (const char *title, const char *text1, const char *text2), {
  if (typeof document !== "object" || !document.body) return 0;
  var box = document.createElement("div");
  box.id = "quarvel-alert";
  box.setAttribute("role", "alertdialog");
  box.style.cssText = "position:fixed;inset:0;display:flex;align-items:center;justify-content:center;" +
                      "background:rgba(0,0,0,0.6);z-index:10;font:14px sans-serif";
  var panel = document.createElement("div");
  panel.style.cssText = "background:#eee;color:#000;padding:16px 20px;max-width:480px;white-space:pre-wrap";
  var heading = document.createElement("div");
  heading.style.fontWeight = "bold";
  heading.textContent = UTF8ToString(title);
  panel.appendChild(heading);
  [text1, text2].forEach(function(text) {
    var line = document.createElement("p");
    line.textContent = UTF8ToString(text);
    panel.appendChild(line);
  });
  var ok = document.createElement("button");
  ok.textContent = "OK";
  // In full screen only the full-screen element's part of the page is
  // seen: the message goes there, and follows the page in and out of it.
  // (A canvas shows no children: full screen is left instead.)
  var place = function() {
    var host = document.fullscreenElement || document.body;
    if (host instanceof HTMLCanvasElement) {
      document.exitFullscreen();
      host = document.body;
    }
    if (box.parentNode === host) return;
    host.appendChild(box);
    ok.focus();
  };
  var close = function() {
    document.removeEventListener("fullscreenchange", place);
    if (box.parentNode) box.parentNode.removeChild(box);
  };
  ok.onclick = close;
  // The keys the desktop dialog takes; they go no further, to the game.
  box.addEventListener("keydown", function(e) {
    if (e.key === "Enter" || e.key === "Escape" || e.key === " ") close();
    e.stopPropagation();
  });
  panel.appendChild(ok);
  box.appendChild(panel);
  document.addEventListener("fullscreenchange", place);
  place();
  return 1;
});

EM_JS(int, pageAlertShown, (), { return document.getElementById("quarvel-alert") ? 1 : 0; });

}  // namespace

void presentAlert(const char *text1, const char *text2) {
  // Each text is cut at 255 characters, as the alert always has.
  char first[256], second[256];
  snprintf(first, sizeof first, "%s", text1);
  snprintf(second, sizeof second, "%s", text2);
  if (!showPageAlert(appName(), first, second)) {
    alertToStandardError(text1, text2);
    return;
  }
  // Modal to the game: it goes on once the player has dismissed the message.
  while (pageAlertShown()) emscripten_sleep(50);
}

}  // namespace appsvc
