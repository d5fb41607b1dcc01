// "parvolin apontar": what the page "Apontamento" shows for a site, a
// satellite and a date, as text in Portuguese or as one JSON object, from
// the same window-free functions the page reads (sky/Pointing.h,
// sky/FieldAids.h, sky/OutageTable.h). Qt Core only.
#ifndef PARVOLIN_CLI_POINTCOMMAND_H
#define PARVOLIN_CLI_POINTCOMMAND_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"
#include "sky/Pointing.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <stdexcept>

// A value of an option the command refuses: the message says which and why
// (exit status 2).
struct PointUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The site or the satellite gives no pointing (below the horizon, not in
// the tables): exit status 1.
struct PointFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PointRequest {
    std::map<QString, QString> options;  // the options given, by name, their values as typed
    QString obstacleHeight;              // --obstaculo's second value
    Sheet satellites, cities;
    const MagneticModelFile* magnetic = nullptr;
    QDateTime now;                       // for the date's default, today in the site's zone
};

// The output's bytes (UTF-8), ending in a newline.
QByteArray PointOutput(const PointRequest& request, const NumberLocale& locale = CurrentNumberLocale());

#endif
