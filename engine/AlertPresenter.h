#ifndef ALERTPRESENTER_H
#define ALERTPRESENTER_H

// Where an alert that no sink took is shown: the platform's own part of
// appsvc::alert. Nothing outside the application services includes it.
namespace appsvc {

// Shows the two texts (never null, each cut at 255 characters) to the
// player and returns when they have been dismissed, or once they have gone
// to standard error where nothing can be shown.
void presentAlert(const char *text1, const char *text2);

// Both texts on one line of standard error, after the game's name: the
// last resort of every platform.
void alertToStandardError(const char *text1, const char *text2);

}  // namespace appsvc

#endif
