// Horizontal alignment of the two sheets, the one rule used on the screen,
// on paper and in the HTML file. It depends on the column alone, so the
// header row aligns like the data below it. Row first, column second, like
// the window's alignment handlers that call these.
#ifndef PARVOLIN_SHEETALIGNMENT_H
#define PARVOLIN_SHEETALIGNMENT_H

// Satellite sheet: the name left, every number column right.
bool SatelliteCellRightAligned(int row, int col);
// City sheet: city and state left, the coordinates right.
bool CityCellRightAligned(int row, int col);

#endif
