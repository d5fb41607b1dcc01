// "parvolin servicos listar|exportar|importar": the job records without a
// window, through the records layer. Qt Core only.
#ifndef PARVOLIN_CLI_RECORDSCOMMAND_H
#define PARVOLIN_CLI_RECORDSCOMMAND_H

#include "records/JobRecord.h"
#include "sheet/NumberText.h"

#include <QByteArray>

#include <vector>

// The jobs as text, one line each, newest first as given: the moment in its
// own clock, the customer, the place (a typed site by its municipality
// nearest in cities), the satellite and the readings, figures in the
// locale's notation.
QByteArray RecordsListing(const std::vector<JobRecord>& records, const std::vector<CitySite>& cities,
                          const NumberLocale& locale = CurrentNumberLocale());

#endif
