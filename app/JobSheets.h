// The job sheet's content from the job model, for the page "Apontamento"'s
// "Ficha de instalação" and the page "Serviços"' "Imprimir ficha" alike, and
// a saved job's own lines on it.
#ifndef PARVOLIN_APP_JOBSHEETS_H
#define PARVOLIN_APP_JOBSHEETS_H

#include "job/JobModel.h"
#include "records/JobRecord.h"
#include "sky/JobSheet.h"
#include "sky/SkyView.h"

#include <memory>

class QPrinter;
class QWidget;

// The sky chart of the job: the arc, the satellites in view, the Sun's path
// and the current satellite; the sentence of fields when there is no site.
SkyScene JobSkyScene(const JobModel& job, const PointingFields& fields, const FieldAids& aids);

// The sheet for what the job gives now (job.pointing(), job.fieldAids()).
JobSheetContent JobSheetOfJob(const JobModel& job);

// The saved job's lines: customer, installer, its moment in its own clock,
// the readings in the locale's notation ("Nível 78 %, qualidade 65 %, MER
// 11,2 dB"), the notes.
JobSheetRecord JobSheetRecordOf(const JobRecord& record, const NumberLocale& locale = CurrentNumberLocale());

// The sheet in the print preview (Dialogs()) on printer, made A4 portrait
// the first time; printer keeps what the print dialog chose.
void PreviewJobSheet(QWidget* parent, std::shared_ptr<QPrinter>& printer, const JobSheetContent& content);

#endif
