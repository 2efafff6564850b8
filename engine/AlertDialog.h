#ifndef ALERTDIALOG_H
#define ALERTDIALOG_H

#include <string>
#include <vector>

namespace appsvc {

// The alert's text in lines of at most 64 characters, broken at spaces
// where possible and at each '\n'.
std::vector<std::string> wrapAlertText(const char *text);

// Shows the text (lines split at '\n') with an OK button and returns when
// the user has dismissed it: the button, Return, Escape, Space or the close
// box. False, having shown nothing, when no X display can be opened.
// SIGTERM or SIGINT while it is up closes it too; the signal's number is
// then left in *endingSignal (0 otherwise) and the caller ends the program.
bool showAlertDialog(const char *title, const char *text, int *endingSignal);

}  // namespace appsvc

#endif
