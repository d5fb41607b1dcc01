// The small dialog of the export "Grade" in which the user types the bounds
// and the step of the grid.
#ifndef PARVOLIN_GRIDBOUNDSDIALOG_H
#define PARVOLIN_GRIDBOUNDSDIALOG_H

#include "batch/GridBounds.h"

class QWidget;

// Shows the dialog with bounds in its fields; true when the user confirms,
// bounds then holding the texts as typed (checked by the caller).
bool AskGridBoundsInDialog(QWidget* parent, const QString& satellite, GridBoundsText& bounds);

#endif
