// Building a page's controls the way every page of the window lays them
// out: at fixed places, each under its object name.
#ifndef PARVOLIN_PAGECONTROLS_H
#define PARVOLIN_PAGECONTROLS_H

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Names a control and puts it at its place on its page.
template <class W>
W* PlaceControl(W* control, const char* name, int x, int y, int w, int h)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(x, y, w, h);
    return control;
}

// A label that is as wide as its text when no size is given; a caption
// whose text needs more than the given width in this font gets it rather
// than being cut.
QLabel* MakeLabel(QWidget* page, const char* name, const QString& text, int x, int y, int w = -1, int h = 13);

// A label whose width follows each new text, up to the window's edge.
void SetAutoSizedText(QLabel* label, const QString& text);

// A push button that is never the default one: Enter starts no command.
QPushButton* MakeButton(QWidget* page, const char* name, const QString& text, int x, int y, int w, int h);

#endif
