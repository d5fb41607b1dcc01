#include "sheet/NumberText.h"

#include "calc/angles.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

std::optional<NumberLocale>& currentSlot()
{
    static std::optional<NumberLocale> slot;
    return slot;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Checks the syntax and rewrites the number in C notation; nullopt when the
// text is not a number.
std::optional<std::string> toCNotation(QStringView text, QChar decimal)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && isBlank(text[i]))
        ++i;
    std::string out;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        out += static_cast<char>(text[i++].unicode());
    int digits = 0;
    while (i < n && isDigit(text[i])) {
        out += static_cast<char>(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == decimal) {
        out += '.';
        ++i;
        while (i < n && isDigit(text[i])) {
            out += static_cast<char>(text[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        out += 'E';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            out += static_cast<char>(text[i++].unicode());
        int expDigits = 0;
        while (i < n && isDigit(text[i])) {
            out += static_cast<char>(text[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    while (i < n && isBlank(text[i]))
        ++i;
    if (i != n)
        return std::nullopt;
    return out;
}

} // namespace

NumberLocale NumberLocale::fromQLocale(const QLocale& locale)
{
    NumberLocale l;
    const QString dec = locale.decimalPoint();
    const QString grp = locale.groupSeparator();
    if (dec.size() == 1)
        l.decimal = dec[0];
    if (grp.size() == 1)
        l.thousands = grp[0];
    // The date separator is whatever stands between day and month in the
    // locale's short date format, when it is a mark a numeric date is
    // written with; a blank (the C locale's "d MMM yyyy") would give
    // "25 12 2026", so the slash stays.
    const QString fmt = locale.dateFormat(QLocale::ShortFormat);
    for (QChar c : fmt) {
        if (!c.isLetter()) {
            if (c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-'))
                l.dateSeparator = c;
            break;
        }
    }
    return l;
}

const NumberLocale& CurrentNumberLocale()
{
    auto& slot = currentSlot();
    if (!slot)
        slot = NumberLocale::fromQLocale(QLocale::system());
    return *slot;
}

void SetCurrentNumberLocale(const NumberLocale& locale)
{
    currentSlot() = locale;
}

void SetCurrentNumberLocale(const QString& localeName)
{
    SetCurrentNumberLocale(NumberLocale::fromQLocale(QLocale(localeName)));
}

QString FloatConversionMessage(const QString& text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

QString IntegerConversionMessage(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

namespace {

// The C library's "C" locale, whatever setlocale() the application made:
// QApplication sets the system's, whose decimal separator may be a comma.
locale_t classicCLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

namespace {

// A plain decimal (blanks, sign, digits, one separator, no exponent) of at
// most 19 digits, leading zeros included: its digits as an integer and 10 to
// the count of decimals are then both exact in a long double of 64 bits of
// mantissa, so their quotient is the correctly rounded
// value, the same as strtold's, without writing the text out in C notation.
// The city table's coordinates are all such numbers. False when the text is
// not of that form (it may still be a number).
bool plainDecimal(QStringView text, QChar decimal, long double& value)
{
    if (std::numeric_limits<long double>::digits < 64 || std::numeric_limits<long double>::radix != 2)
        return false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    std::uint64_t digitsValue = 0;
    int digits = 0, decimals = 0;
    bool afterSeparator = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            if (++digits > 19)
                return false;
            digitsValue = digitsValue * 10 + (c.unicode() - '0');
            decimals += afterSeparator;
        } else if (c == decimal && !afterSeparator) {
            afterSeparator = true;
        } else {
            break;
        }
    }
    while (i < n && isBlank(text[i]))
        ++i;
    if (i != n || digits == 0)
        return false;
    long double scale = 1;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
    const long double v = static_cast<long double>(digitsValue) / scale;
    value = negative ? -v : v;
    return true;
}

} // namespace

bool TryStrToFloat(QStringView text, long double& value, const NumberLocale& locale)
{
    return plainDecimal(text, locale.decimal, value) || TryStrToFloatInC(text, value, locale);
}

bool TryStrToFloatInC(QStringView text, long double& value, const NumberLocale& locale)
{
    const auto c = toCNotation(text, locale.decimal);
    if (!c)
        return false;
    // Correctly rounded by strtold, as a C++ stream reads it, without a
    // stream's construction for every number. A value out of range is no
    // number; one that underflows is its rounded value.
    char* end = nullptr;
    const long double v = strtold_l(c->c_str(), &end, classicCLocale());
    if (end == c->c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

long double StrToFloat(const QString& text, const NumberLocale& locale)
{
    long double v = 0;
    if (!TryStrToFloat(text, v, locale))
        throw ConversionError(FloatConversionMessage(text).toStdString());
    return v;
}

int StrToInt(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    long long v = 0;
    int digits = 0;
    while (i < n && isDigit(text[i])) {
        v = v * 10 + (text[i++].unicode() - '0');
        ++digits;
        if (v > 2147483648LL)
            break;
    }
    while (i < n && isBlank(text[i]))
        ++i;
    if (negative)
        v = -v;
    if (digits == 0 || i != n || v > 2147483647LL || v < -2147483648LL)
        throw ConversionError(IntegerConversionMessage(text).toStdString());
    return static_cast<int>(v);
}

std::string FixedPointC(long double value, int decimals)
{
    if (!std::isfinite(value))
        throw ConversionError("cannot format a value that is not finite");
    // Enough for the largest long double (4933 integer digits) and the decimals.
    std::string buf(static_cast<size_t>(4960 + decimals), '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        throw ConversionError("cannot format the value");
    buf.resize(static_cast<size_t>(r.ptr - buf.data()));
    return buf;
}

namespace {

// The two-decimal text from the exact decimal expansion: for values too
// large for the integer arithmetic of FormatFixed2.
QString formatFixed2FromDigits(long double value, const NumberLocale& locale)
{
    // to_chars prints the exact decimal expansion of the binary value; 70
    // digits are more than any value of this size needs for the third
    // decimal to decide the rounding, done here half away from zero.
    const bool negative = std::signbit(value);
    const std::string s = FixedPointC(std::fabs(value), 70);
    const size_t dot = s.find('.');
    std::string digits = s.substr(0, dot) + s.substr(dot + 1, 2);
    if (s.size() > dot + 3 && s[dot + 3] >= '5') {
        int k = static_cast<int>(digits.size()) - 1;
        while (k >= 0 && digits[static_cast<size_t>(k)] == '9') {
            digits[static_cast<size_t>(k)] = '0';
            --k;
        }
        if (k < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<size_t>(k)];
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    QString out;
    if (negative && !zero)
        out += QLatin1Char('-');
    out += QString::fromLatin1(digits.substr(0, digits.size() - 2));
    out += locale.decimal;
    out += QString::fromLatin1(digits.substr(digits.size() - 2));
    return out;
}

// Below this magnitude the hundredths fit a 64-bit integer with room.
constexpr long double kIntegerFormatLimit = 1e15L;

} // namespace

QString FormatFixed2(long double value, const NumberLocale& locale)
{
    if (!std::isfinite(value))
        throw ConversionError("cannot format a value that is not finite");
    if (!(std::fabs(value) < kIntegerFormatLimit))
        return formatFixed2FromDigits(value, locale);
    return HundredthsText(calc::RoundedHundredths(value), locale);
}

namespace {

// HundredthsText's characters, written backwards so that they end at end;
// gives their first. end needs 24 units before it.
template <typename Unit>
Unit* writeHundredths(long long hundredths, Unit decimal, Unit* end)
{
    unsigned long long h = hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                                          : static_cast<unsigned long long>(hundredths);
    Unit* at = end;
    const auto digit = [&](unsigned long long d) { *--at = static_cast<Unit>('0' + d); };
    digit(h % 10);
    digit(h / 10 % 10);
    *--at = decimal;
    unsigned long long whole = h / 100;
    do {
        digit(whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (hundredths < 0)
        *--at = static_cast<Unit>('-');
    return at;
}

} // namespace

QString HundredthsText(long long hundredths, const NumberLocale& locale)
{
    char16_t buf[kHundredthsBytes];
    const char16_t* first = writeHundredths(hundredths, locale.decimal.unicode(), buf + kHundredthsBytes);
    return QString(reinterpret_cast<const QChar*>(first), buf + kHundredthsBytes - first);
}

char* HundredthsBytes(long long hundredths, char decimal, char* end)
{
    return writeHundredths(hundredths, decimal, end);
}

QString NumEditText(long double value, const NumberLocale& locale)
{
    QString text = QString::fromStdString(FixedPointC(value, 14));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        else
            text[dot] = locale.decimal;
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

long double NumEditValue(const QString& text, const NumberLocale& locale)
{
    // An empty edit is no coordinate: taken as 0 it would put the site on
    // the equator or the prime meridian without a word.
    if (text.trimmed().isEmpty() || text.trimmed() == QLatin1String("-"))
        throw ConversionError(FloatConversionMessage(text).toStdString());
    const QChar sep = locale.thousands;
    if (!text.contains(sep))
        return StrToFloat(text, locale);
    // The integer part runs from the first digit to the decimal separator,
    // the exponent or a blank; separators count only between groups of
    // three digits there (a pasted "-23.5505" under a decimal comma is no
    // number, not -235505).
    const auto fail = [&]() -> long double { throw ConversionError(FloatConversionMessage(text).toStdString()); };
    qsizetype start = 0;
    while (start < text.size() && !text[start].isDigit()) {
        if (text[start] == sep)
            return fail();
        ++start;
    }
    qsizetype end = start;
    while (end < text.size() && (text[end].isDigit() || text[end] == sep))
        ++end;
    if (text.indexOf(sep, end) >= 0)
        return fail();
    const QString integerPart = text.mid(start, end - start);
    const QStringList groups = integerPart.split(sep);
    if (groups.front().isEmpty() || groups.front().size() > 3)
        return fail();
    for (qsizetype g = 1; g < groups.size(); ++g) {
        if (groups[g].size() != 3)
            return fail();
    }
    QString plain = text;
    plain.replace(start, end - start, groups.join(QString()));
    long double v = 0;
    if (!TryStrToFloat(plain, v, locale))
        return fail();
    return v;
}
