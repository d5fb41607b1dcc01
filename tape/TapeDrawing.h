// Drawing the azimuth tape on a 24-bit image: a white strip graduated from
// 360 degrees at its left end to 0 at its right end, with a black disc and
// the satellite's name at each satellite's azimuth.
//
// The drawing is split into its stages so that the caller can read and
// parse its inputs between them: a text that fails to parse stops the
// drawing there, and what was drawn before stays on the image.
//   BeginTape   - size, resolution, white fill, frame and centre lines;
//   DrawScale   - the degree ticks and labels;
//   DrawMarker  - one satellite (or DrawMarkers for all the sheet's rows).
//
// Pixel rules: a segment paints its start pixel and stops before its end
// pixel; a box (left, top) - (right, bottom) excludes its right and bottom
// bounds; the 2-pixel pen of the frame and centre lines covers the pixel on
// each side of its line (the centre line at x = c covers columns c - 1 and
// c). Text is black, unsmoothed "Arial" (Liberation Sans through
// fontconfig); point sizes become pixels at the screen's resolution.
#ifndef PARVOLIN_TAPE_DRAWING_H
#define PARVOLIN_TAPE_DRAWING_H

#include "tape/TapeGeometry.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>

namespace tape {

// Point sizes the degree labels accept. Outside this range DrawScale throws
// TapeSizeError (with a message in Portuguese) and draws nothing.
constexpr int kMinFontPoints = 1;
constexpr int kMaxFontPoints = 1000;

// Pixel height of a font of the given point size on a screen of screenDpi
// logical dots per inch: points * screenDpi / 72, to the nearest pixel
// (25 points are 33 pixels at 96 dpi, 9 points 12 pixels).
int FontPixelSize(int points, int screenDpi);
// "Arial" at that pixel size, bold or regular, without smoothing or kerning.
QFont TapeFont(int pixelSize, bool bold);

// Resolution stored with an image, in dots per inch (the image keeps it in
// dots per metre; whole dpi values survive the round trip).
int ImageResolutionDpi(const QImage& image);   // horizontal
int ImageResolutionDpiY(const QImage& image);  // vertical
void SetImageResolutionDpi(QImage& image, int dpi);

// Makes image a white W x H Format_RGB888 bitmap with the resolution
// g.dpi (kept as it was when g.dpi is 0) and draws the frame, the top edge
// and the two centre lines with a 2-pixel pen.
void BeginTape(QImage& image, const TapeGeometry& g);

// The scale on a tape begun with BeginTape: 73 major ticks, labels
// "360" .. "0" of fontPoints points (bold or regular) on opaque white boxes,
// and the edge ticks every 5 and 2.5 degrees. screenDpi is the screen's
// logical resolution.
void DrawScale(QImage& image, const TapeGeometry& g, int fontPoints, bool bold, int screenDpi);

// The marker of sheet row `row` (1 and up): a black disc 20 pixels across at
// the azimuth's column, at the height of row mod 8, and the name in bold
// 9-point type centred under it. A non-finite azimuth draws nothing.
void DrawMarker(QImage& image, const TapeGeometry& g, int row, const QString& name, double azimuthDegrees,
                int screenDpi);

// True for an azimuth cell that marks no satellite: kBelowHorizon (below the
// horizon) or empty. Such rows are skipped.
bool IsUnplacedAzimuth(const QString& azimuthText);

// Reads a cell of the satellite sheet by (column, row).
using CellText = std::function<QString(int column, int row)>;
// Parses a real in the user's locale; throws the conversion error.
using ParseReal = std::function<double(const QString& text)>;

// Markers for rows 1 .. rowCount - 1 of the satellite sheet, in its row
// order, through their Name and Azimuth columns. Rows whose
// azimuth IsUnplacedAzimuth are skipped; whatever parseReal throws ends the
// drawing at that row, the markers above it staying on the image.
void DrawMarkers(QImage& image, const TapeGeometry& g, int rowCount, const CellText& cell,
                 const ParseReal& parseReal, int screenDpi);

} // namespace tape

#endif
