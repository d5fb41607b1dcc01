// Sizes of the azimuth tape in pixels, worked out from the pole's perimeter
// and the printing resolution. Standard C++ only.
//
// The tape is printed at true size and wrapped around the pole, so every
// quantity is computed exactly one way: products and quotients in extended
// precision (long double), left to right; the values kept as doubles are
// rounded to double before they are used again; rounding is to the nearest
// integer with an exact half going to the even neighbour.
#ifndef PARVOLIN_TAPE_GEOMETRY_H
#define PARVOLIN_TAPE_GEOMETRY_H

#include <stdexcept>

namespace tape {

// A perimeter or resolution that cannot give a tape. The message is in
// Portuguese, ready for the error box (UTF-8).
struct TapeSizeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Largest width or height of a tape, in pixels. Anything larger is far
// beyond a real pole and would only exhaust the memory.
constexpr int kMaxTapeSide = 30000;
// Largest number of pixels of a tape: 600 MB at 24 bits. Two sides within
// kMaxTapeSide could still ask for 2.7 GB.
constexpr long long kMaxTapePixels = 200000000;

struct TapeGeometry {
    double P = 0;  // perimeter of the pole, mm
    double D = 0;  // resolution, dots per inch
    double M = 0;  // pixels per millimetre: (D / 2.54) / 10
    int W = 0;     // tape width, pixels: Round(M * P)
    int H = 0;     // tape height, pixels: Round(M * 50), 50 mm
    int r = 0;     // row of the horizontal centre line: H div 2
    int R = 0;     // reach of a major tick from the centre line: Round(r * 0.7)
    int Q = 0;     // reach of a major tick past the centre line: Round(R * 0.7)
    int E = 0;     // length of an edge tick at 5 degrees: r div 7
    int E2 = 0;    // length of an edge tick at 2.5 degrees: E div 2
    double A = 0;  // pixels per degree: W / 360
    int dpi = 0;   // resolution the tape is stored with: Round(D); 0 keeps the previous one

    // Column of the major tick n (0 to 72, label 360 - 5n): Round(n * A * 5).
    int majorTickX(int n) const;
    // Column of the 2.5-degree edge tick i (0 to 144): Round(i * A * 2.5).
    int minorTickX(int i) const;
    // Column of a satellite at azimuth az: Round((360 - az) * A). Azimuths
    // far outside the tape are clamped well outside the bitmap.
    int azimuthX(double az) const;
    // Top of the marker of sheet row i: 100 + 35 * (i mod 8), fixed pixels.
    static int markerY(int row);
};

// Round to the nearest integer, an exact half to the even neighbour,
// whatever the floating-point rounding mode.
long double RoundHalfEven(long double v);

// The quantities of a tape of the given perimeter (mm) and resolution (dpi).
// Throws TapeSizeError when either is not a positive finite number, or when
// the tape would be less than one pixel or more than kMaxTapeSide pixels
// wide or high, or would have more than kMaxTapePixels pixels.
TapeGeometry ComputeTapeGeometry(double perimeterMm, double resolutionDpi);

} // namespace tape

#endif
