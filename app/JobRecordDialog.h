// The form of a job record ("Gravar serviço", and editing a saved job): the
// customer, the installer, the readings and the notes, laid out in code.
#ifndef PARVOLIN_APP_JOBRECORDDIALOG_H
#define PARVOLIN_APP_JOBRECORDDIALOG_H

#include "app/Dialogs.h"

class QWidget;

// True when the user saves, form then holding what was typed.
bool AskJobRecordInDialog(QWidget* parent, JobRecordFormText& form);

#endif
