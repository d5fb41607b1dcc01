// The satellite of a row of the satellite sheet, read once where the sheet's
// text meets the rest of the program: its name and its orbital longitude.
#ifndef PARVOLIN_SHEET_SATELLITEROW_H
#define PARVOLIN_SHEET_SATELLITEROW_H

#include "sheet/NumberText.h"
#include "sheet/Sheet.h"

#include <QString>

#include <optional>

struct SatelliteChoice {
    int row = -1;    // sheet row, the first data row being 1; -1 for none
    QString name;    // the row's name cell, as written
    // The orbital longitude in degrees, east positive (a satellite at 63
    // degrees west is -63); none when no satellite is chosen or its
    // position is no number.
    std::optional<long double> lon;
    // "A posição do satélite “x” não é um número." for a position that is
    // no number; empty otherwise.
    QString problem;

    // A row with a position cell that is not blank was chosen.
    bool chosen() const { return lon.has_value() || !problem.isEmpty(); }
    bool operator==(const SatelliteChoice& o) const
    {
        return row == o.row && name == o.name && lon == o.lon && problem == o.problem;
    }
    bool operator!=(const SatelliteChoice& o) const { return !(*this == o); }
};

// The satellite of a data row. A row outside the sheet's data rows, or one
// whose position cell is blank, chooses nothing (only its row and name are
// kept).
SatelliteChoice SatelliteChoiceOfRow(const Sheet& satellites, int row,
                                     const NumberLocale& locale = CurrentNumberLocale());

#endif
