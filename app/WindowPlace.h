// Where the window opens: inside the available area of a screen, frame
// included, at any scale; and its size and place remembered between runs.
#ifndef PARVOLIN_WINDOWPLACE_H
#define PARVOLIN_WINDOWPLACE_H

#include <QMargins>
#include <QRect>

class QSettings;
class QWidget;

// wanted moved into area, and first shrunk to it where it is larger.
QRect FitIntoArea(const QRect& wanted, const QRect& area);

// The window's frame around its contents: the one the window system
// reports once shown, a usual title bar and border before.
QMargins WindowFrameMargins(const QWidget& window);

// Moves the window, frame included, into the available area of the screen
// its place lies on most (the primary screen when it lies on none); a
// window larger than that area shrinks to it.
void FitWindowIntoScreen(QWidget& window);

// The window's size and place when not maximised (its frame's corner and
// its contents' size), and whether it is maximised.
void SaveWindowPlace(const QWidget& window, QSettings& settings);
// The place SaveWindowPlace wrote, fitted into a screen that exists now
// (FitWindowIntoScreen). False, the window unchanged, when settings hold
// none.
bool RestoreWindowPlace(QWidget& window, const QSettings& settings);

#endif
