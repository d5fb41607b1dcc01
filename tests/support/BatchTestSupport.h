// Small helpers shared by the batch export tests.
#ifndef PARVOLIN_BATCHTESTSUPPORT_H
#define PARVOLIN_BATCHTESTSUPPORT_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>

namespace batchtest {

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Writes the whole file, failing the test when it cannot.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

// Every entry of a folder, hidden ones and leftovers of a save included.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A sheet of the given titles and data rows, at least colCount wide.
inline Sheet sheetWith(const QStringList& titles, std::initializer_list<QStringList> rows, int colCount = 0)
{
    Sheet s = Sheet::withTitles(titles, static_cast<int>(rows.size()) + 1, colCount);
    int r = 1;
    for (const QStringList& row : rows) {
        for (int c = 0; c < row.size(); ++c)
            s.setCell(c, r, row[c]);
        ++r;
    }
    return s;
}

// A city sheet from rows of {city, state, lat, lon, alt}.
inline Sheet citySheet(std::initializer_list<QStringList> rows)
{
    return sheetWith({QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Latitude"),
                      QStringLiteral("Longitude"), QStringLiteral("Altitude")},
                     rows);
}

// Sets the locale for the test's lifetime and puts en_US back after.
struct LocaleScope {
    explicit LocaleScope(const char* name) { SetCurrentNumberLocale(QString::fromLatin1(name)); }
    ~LocaleScope() { SetCurrentNumberLocale(QStringLiteral("en_US")); }
};

} // namespace batchtest

#endif
