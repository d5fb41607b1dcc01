// Coordinates as phones, GPS receivers and map sites copy them, read when
// they are pasted into a site edit: decimal degrees, degrees and minutes,
// degrees, minutes and seconds, with signs or hemisphere letters, one
// coordinate or a latitude and longitude pair.
#ifndef PARVOLIN_COORDINATETEXT_H
#define PARVOLIN_COORDINATETEXT_H

#include <QString>

#include <optional>

enum class CoordinateAxis { Latitude, Longitude };

// What a paste gives: both values for a pair, one of them for a single
// coordinate.
struct PastedCoordinates {
    std::optional<long double> latitude;
    std::optional<long double> longitude;
};

// Reads a text pasted into the edit of one axis.
//
// A coordinate is an optional sign, degrees, optionally minutes and seconds
// (each below 60, only the last with decimals), and an optional hemisphere
// letter before or after it: S or N for a latitude, W or O (oeste) and E or
// L (leste) for a longitude; S, W and O are negative. The degree sign is °
// (or º, ˚), the minute sign ' (or ′ ’ ´), the second sign " (or ″ ” '');
// decimals take a point or a comma. A minus sign with S, W or O says the
// same and is taken; a sign against its letter ("-23 N", "+23 S") is
// refused.
//
// A pair is latitude then longitude, or in either order when the letters
// name both, separated by ";", a comma, blanks, or nothing where a letter
// or a sign marks the turn. With decimal commas, a comma right after the
// first number needs a blank after it ("-23,5505, -46,6333"). Latitudes
// lie within 90 degrees, longitudes within 180.
//
// Gives the pair, or the edit's own coordinate when the text is one
// coordinate with a degree sign or a letter. Gives nullopt for a text that
// is neither but is made only of what could be typed into the edit (digits,
// signs, separators, the exponent): that one is pasted as it is, a number
// in the making. Anything else, and a pair or coordinate that breaks a rule
// above, throws ConversionError with the reason in Portuguese.
std::optional<PastedCoordinates> ReadPastedCoordinates(const QString& text, CoordinateAxis into);

#endif
