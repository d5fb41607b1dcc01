// The one conversion layer between text and numbers. Every number the
// program reads from a cell or an edit, and every number it writes, goes
// through here, in the notation of the user's locale (its decimal and
// thousands separators), so that a decimal-comma and a decimal-point system
// both read their own table files and show their own notation.
#ifndef PARVOLIN_NUMBERTEXT_H
#define PARVOLIN_NUMBERTEXT_H

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <stdexcept>
#include <string>

// A text that is not a number in the locale's notation. what() is the
// message shown to the user, UTF-8.
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct NumberLocale {
    QChar decimal = QLatin1Char('.');
    QChar thousands = QLatin1Char(',');
    QChar dateSeparator = QLatin1Char('/');

    static NumberLocale fromQLocale(const QLocale& locale);
};

// The locale in force: taken from QLocale::system() on first use. Tests set
// it themselves so that they never depend on the machine's.
const NumberLocale& CurrentNumberLocale();
void SetCurrentNumberLocale(const NumberLocale& locale);
// Shorthand for tests and start-up: the separators of the named locale,
// e.g. "pt_BR" or "en_US".
void SetCurrentNumberLocale(const QString& localeName);

// Text to real: optional blanks, an optional sign, digits with at most one
// decimal separator (at least one digit in all), an optional exponent
// ("E" or "e", optional sign, digits), optional blanks. No thousands
// separators. Fails with "'%s' is not a valid floating point value".
long double StrToFloat(const QString& text, const NumberLocale& locale = CurrentNumberLocale());
// Like StrToFloat, without the error: false when the text is not a number.
bool TryStrToFloat(QStringView text, long double& value, const NumberLocale& locale = CurrentNumberLocale());
// The same, always through the C library's strtold: what the short path for
// plain decimals must agree with.
bool TryStrToFloatInC(QStringView text, long double& value, const NumberLocale& locale = CurrentNumberLocale());

// Text to 32-bit integer: optional blanks, an optional sign, decimal digits.
// Fails with "'%s' is not a valid integer value".
int StrToInt(const QString& text);

// Fixed-point text with exactly two decimals and the locale's decimal
// separator, rounded half away from zero at the second decimal on the exact
// extended value; no thousands separator; a value that rounds to zero has no
// minus sign (-0.001 -> "0.00", 359.996 -> "360.00", 0.125 -> "0.13").
QString FormatFixed2(long double value, const NumberLocale& locale = CurrentNumberLocale());
// The same text for a number of hundredths, as calc::RoundedHundredths
// gives it: FormatFixed2(v) is HundredthsText(calc::RoundedHundredths(v)).
QString HundredthsText(long long hundredths, const NumberLocale& locale = CurrentNumberLocale());
// The same text as bytes, for the writers of files that put it straight
// into their buffers: decimal is the decimal separator's byte in the file,
// and the text is written so that it ends just before end, which needs
// kHundredthsBytes bytes before it; gives the text's first byte.
inline constexpr int kHundredthsBytes = 24;
char* HundredthsBytes(long long hundredths, char decimal, char* end);

// Fixed-point text of value with the given number of decimals, in C
// notation (a point), correctly rounded from the exact binary value, and
// independent of the C library's locale (which QApplication sets from the
// system: printf would write a comma on a Brazilian desktop).
std::string FixedPointC(long double value, int decimals);

// The message texts, for the callers that build their own.
QString FloatConversionMessage(const QString& text);
QString IntegerConversionMessage(const QString& text);

// The site edits' texts, kept apart from the edit so that the batch reads a
// city's site exactly as choosing it in the window does.
// The text an edit shows for a value: as many decimals as needed up to 14,
// no trailing zeros, no thousands separators, the locale's decimal separator.
QString NumEditText(long double value, const NumberLocale& locale = CurrentNumberLocale());
// Reads an edit's text: the empty text and a lone minus sign are no number;
// the locale's thousands separators are taken out where they stand between
// groups of three digits of the integer part. Anywhere else, or when the
// rest is no number, throws ConversionError with the text as typed.
long double NumEditValue(const QString& text, const NumberLocale& locale = CurrentNumberLocale());

#endif
