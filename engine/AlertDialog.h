#ifndef ALERTDIALOG_H
#define ALERTDIALOG_H

namespace appsvc {

// Shows the text (lines split at '\n') with an OK button and returns when
// the user has dismissed it: the button, Return, Escape, Space or the close
// box. False, having shown nothing, when no X display can be opened.
bool showAlertDialog(const char *title, const char *text);

}  // namespace appsvc

#endif
