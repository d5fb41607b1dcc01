// The index page of "Por cidade": the pages of every city, linked by state.
#ifndef PARVOLIN_FORMATS_CITYINDEXHTML_H
#define PARVOLIN_FORMATS_CITYINDEXHTML_H

#include <QByteArray>
#include <QString>

#include <vector>

// The index page: one heading per state (in alphabetical order), under it
// a link per city, and a line saying that each page's sun times are in the
// city's own clock.
struct CityPageLink {
    QString city, state, fileName;
};
QByteArray CityIndexHtml(const std::vector<CityPageLink>& links);
// The file name as an href: UTF-8, percent-encoded, so that a browser finds
// an accented name on any system.
QByteArray FileNameHref(const QString& fileName);

#endif
