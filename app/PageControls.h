// Building a page's controls the way every page of the window names them;
// the pages' layouts place and size them.
#ifndef PARVOLIN_PAGECONTROLS_H
#define PARVOLIN_PAGECONTROLS_H

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QWidget;

// Gives a control its object name, the one tests and scripts find it by.
template <class W>
W* NamedControl(W* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// A label of the page, as wide as its text.
QLabel* MakeLabel(QWidget* page, const char* name, const QString& text);

// A label for a text read from a file (a city's name): it asks its layout
// for no more room than a short name needs, and what does not fit in the
// room it gets is drawn elided ("..."), its text() still the whole text.
QLabel* MakeElidedLabel(QWidget* page, const char* name, const QString& text);

// A push button that is never the default one: Enter starts no command.
// minimumWidth keeps a row of buttons as wide as the widest text needs.
// A dialog's "Gravar" and "Cancelar", accepting and rejecting it.
QDialogButtonBox* SaveCancelButtons(QDialog& dialog);

QPushButton* MakeButton(QWidget* page, const char* name, const QString& text, int minimumWidth = 0);

#endif
