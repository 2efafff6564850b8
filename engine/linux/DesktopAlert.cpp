// The alert on a Linux desktop: our own X11 dialog, a window of the game's
// own where there is no X display, standard error where there is no
// desktop at all.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "AlertDialog.h"
#include "AlertPresenter.h"
#include "AppServices.h"
#include "window/WindowSystem.h"

namespace appsvc {

void presentAlert(const char *text1, const char *text2) {
  char both[600];
  // Each text is cut at 255 characters, as the alert always has.
  snprintf(both, sizeof both, "%.255s%s%.255s", text1, (text1[0] && text2[0]) ? "\n" : "", text2);
  // The dialog opens its own connection to the desktop, so it works before
  // (and without) the video side being up. It runs in this process: SDL's
  // own message box forks the whole running game to show itself.
  int endingSignal = 0;
  bool shown = showAlertDialog(appName(), both, &endingSignal);
  if (endingSignal) {
    // Asked to end (a logout, `timeout`, a service manager): the dialog is
    // gone, and so is the program, as the signal's default would have it.
    signal(endingSignal, SIG_DFL);
    raise(endingSignal);
    _exit(128 + endingSignal);
  }
  // No X display (a Wayland session without XWayland): a window of the
  // game's own, where a desktop can be opened at all.
  if (!shown) shown = ws::showMessageWindow(appName(), both);
  // Without a display the texts still reach the user on standard error.
  if (!shown) alertToStandardError(text1, text2);
}

}  // namespace appsvc
