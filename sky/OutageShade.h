// The shade that marks the outage season's rows: on the page it comes from
// the table's palette, so that its text reads in a dark theme as in a
// light one; on the job sheet, which is white paper with black text, it is
// a fixed pale yellow.
#ifndef PARVOLIN_SKY_OUTAGESHADE_H
#define PARVOLIN_SKY_OUTAGESHADE_H

#include <QColor>

class QPalette;

inline const QColor kPaperSeasonShade{255, 236, 160};

// A share of the palette's Highlight over its Base, darkened or lightened
// until its Text reads on it at 4.5:1.
QColor OutageSeasonShade(const QPalette& palette);

#endif
