// Where the table files are found, and reading them as the window's
// start-up does. The window and the command line both go through here, so
// that they read the same tables the same way.
#ifndef PARVOLIN_TABLEFOLDER_H
#define PARVOLIN_TABLEFOLDER_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// The sheets before any file is loaded: their titles and empty rows. A
// table file never narrows a sheet, so these widths stay.
Sheet BuiltInSatelliteSheet();  // 7 columns, 100 rows
Sheet BuiltInCitySheet();       // 5 columns, 10 rows

// No folder among the candidates holds the tables; what() is the UTF-8
// message naming every folder tried.
struct TableFolderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether the folder holds a table pair the locale reads: the
// decimal-point pair (satelite.csv, municipios.csv) where the locale writes
// numbers with a point, the decimal-comma pair (satelite_vg.csv,
// municipios_vg.csv) in any locale.
bool HoldsTablePair(const QString& folder, const NumberLocale& locale = CurrentNumberLocale());

// The folders tried, in order: beside the program (a build folder or a
// copied folder), the user's own ($XDG_DATA_HOME/parvolin), the installed
// one (the prefix the program was built for), and the installed one
// relative to the program (a moved installation). Repeats are dropped.
QStringList TableFolderCandidates();

// The first candidate that holds a table pair, with a trailing separator.
// Throws TableFolderError naming every candidate.
QString FindTableFolder(const QStringList& candidates, const NumberLocale& locale = CurrentNumberLocale());

// The Portuguese message for candidates none of which holds the tables.
QString TableFolderNotFoundMessage(const QStringList& candidates);

// Reads the tables of the folder over the two sheets exactly as the
// window's start-up does: where the locale writes a point, the
// decimal-point pair is tried first over copies, and both sheets take it
// only when both files read. Otherwise both sheets start again from the
// built-in ones and the decimal-comma pair is read, satellites first.
// Throws TableFileError for a file of that pair that cannot be read; its
// sheet, and the city sheet after a satellite file, then stay as they were.
// Gives back the message for the lines the files read left out (a cell too
// long), empty when none was: the caller tells the user once.
QString ReadTablePair(const QString& folder, Sheet& satellites, Sheet& cities,
                   const NumberLocale& locale = CurrentNumberLocale());

// ReadTablePair for the sheets given, a null one left unread and its file
// untouched, so that a command pays only for the tables it uses: with
// both, exactly ReadTablePair; with one, its file of the decimal-point pair
// where the locale writes a point and it reads, else its file of the
// decimal-comma pair over the built-in sheet.
QString ReadTables(const QString& folder, Sheet* satellites, Sheet* cities,
                   const NumberLocale& locale = CurrentNumberLocale());

#endif
