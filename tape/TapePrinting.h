// The tape at true size as vector graphics (lines and text, no bitmap) on
// the pages of any paged device: a printer, or a PDF through QPdfWriter.
// The strips follow LayoutTapePrint; the scale and the discs follow the
// rules of TapeDrawing, their fixed pixel sizes taken at the tape's
// resolution, so that the print matches the image printed at that
// resolution, only sharper. Unlike the image, the print is read on a roof:
// the names go in rows under the scale at a size on paper, with leader
// lines to their marks (LayoutTapeNames), every label is whole at the
// tape's ends, and a magnetic north mark and the notes say how to set the
// tape on the pole.
#ifndef PARVOLIN_TAPE_PRINTING_H
#define PARVOLIN_TAPE_PRINTING_H

#include "sheet/Place.h"
#include "tape/TapeDrawing.h"

#include <QDate>
#include <QTime>

#include <QPageSize>
#include <QString>

#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace tape {

struct TapeMarkerSpec {
    int row = 0;       // sheet row: fixes the marker's height, as on the image
    QString name;
    double azimuthDegrees = 0;
    // A moment of the date at which the pole's shadow gives the satellite's
    // line, in the site's clock (invalid for none); bySun when the Sun then
    // stands on the satellite's side rather than opposite it.
    QTime shadowTime;
    bool bySun = false;
};

// The smallest size of the printed names, in points on paper (about 2.5 mm).
constexpr int kMinNamePoints = 7;

struct TapePrintContent {
    double perimeterMm = 0;
    double resolutionDpi = 300;  // the image's resolution: its pixel sizes become millimetres at it
    int fontPoints = 25;
    bool bold = false;
    int screenDpi = 96;          // point sizes become pixels at it, as on the image
    std::vector<TapeMarkerSpec> markers;
    std::optional<Place> place;  // the job's; none while its site is wrong
    QDate date;                  // printed as dd/MM/yyyy
    // The site's magnetic declination on the date, degrees east positive;
    // none without a model that answers. The "N magn." mark sits at true
    // azimuth D mod 360.
    std::optional<double> declinationDeg;
};

// The point size the names are printed at: fontPoints, at least
// kMinNamePoints; smaller, down to kMinNamePoints, where the rows of names
// would not fit under the tape on a page of that printable height.
int PrintedNamePoints(const TapePrintContent& content, double printableHeightMm);

// The label of a marker: its name, and its shadow time when it has one.
QString MarkerLabel(const TapeMarkerSpec& marker);

// The markers DrawMarkers would draw, in the same order, with the same
// skipping and the same error on an azimuth that parseReal refuses.
std::vector<TapeMarkerSpec> CollectMarkers(int rowCount, const CellText& cell, const ParseReal& parseReal);

// Paints every page on device, whose page layout gives the printable area.
// Throws TapeSizeError for a tape or a page that cannot be laid out, and
// std::runtime_error when the device cannot be painted on.
void PaintTapePages(QPagedPaintDevice& device, const TapePrintContent& content);

// The same pages as a vector PDF of that page size and orientation, 28 pt
// (9.9 mm) margins, written whole to fileName (the old file stays on a failure).
void WriteTapePdf(const QString& fileName, const TapePrintContent& content,
                  const QPageSize& pageSize = QPageSize(QPageSize::A4), bool landscape = true);

} // namespace tape

#endif
