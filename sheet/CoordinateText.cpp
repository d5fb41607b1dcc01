#include "sheet/CoordinateText.h"

#include "sheet/NumberText.h"

#include <cstddef>
#include <vector>

namespace {

enum class Kind { Number, Sign, Degrees, Minutes, Seconds, Letter, Separator };

struct Token {
    Kind kind = Kind::Number;
    long double number = 0;     // Number
    bool decimals = false;      // Number: has a decimal part
    bool decimalComma = false;  // Number: with a comma for its decimal separator
    QChar symbol;               // Sign: '-' or '+'; Letter: upper case; Separator: ',' or ';'
    bool blankAfter = false;
};

// The text is in no form read here (thrown inside, never out).
struct Unreadable {};

[[noreturn]] void refuse(const QString& message)
{
    throw ConversionError(message.toStdString());
}

// The pasted text as a message quotes it: on one line, and cut short when
// someone pasted a paragraph.
QString quoted(const QString& text)
{
    const QString line = text.simplified();
    constexpr qsizetype kLongest = 60;
    return QLatin1Char('"') + (line.size() > kLongest ? line.left(kLongest - 1) + QChar(0x2026) : line)
           + QLatin1Char('"');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isOneOf(QChar c, const char16_t* set)
{
    for (; *set; ++set)
        if (c.unicode() == *set)
            return true;
    return false;
}

constexpr const char16_t* kDegreeSigns = u"\u00B0\u00BA\u02DA";        // ° º ˚
constexpr const char16_t* kMinuteSigns = u"'\u2032\u2019\u2018\u00B4"; // ' ′ ’ ‘ ´
constexpr const char16_t* kSecondSigns = u"\"\u2033\u201D\u201C";      // " ″ ” “

std::vector<Token> tokenize(const QString& text)
{
    std::vector<Token> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            if (!tokens.empty())
                tokens.back().blankAfter = true;
            ++i;
            continue;
        }
        Token t;
        if (isDigit(c)) {
            qsizetype j = i;
            while (j < n && isDigit(text[j]))
                ++j;
            if (j + 1 < n && (text[j] == QLatin1Char('.') || text[j] == QLatin1Char(',')) && isDigit(text[j + 1])) {
                t.decimals = true;
                t.decimalComma = text[j] == QLatin1Char(',');
                ++j;
                while (j < n && isDigit(text[j]))
                    ++j;
            }
            QString digits = text.mid(i, j - i);
            digits.replace(QLatin1Char(','), QLatin1Char('.'));
            if (!TryStrToFloat(digits, t.number, NumberLocale{}))
                throw Unreadable{};
            i = j;
        } else if (c == QLatin1Char('-') || c == QChar(0x2212) || c == QLatin1Char('+')) {
            t.kind = Kind::Sign;
            t.symbol = c == QLatin1Char('+') ? QLatin1Char('+') : QLatin1Char('-');
            ++i;
        } else if (isOneOf(c, kDegreeSigns)) {
            t.kind = Kind::Degrees;
            ++i;
        } else if (isOneOf(c, kMinuteSigns)) {
            // Two minute signs stand for a second sign.
            const bool doubled = i + 1 < n && isOneOf(text[i + 1], kMinuteSigns);
            t.kind = doubled ? Kind::Seconds : Kind::Minutes;
            i += doubled ? 2 : 1;
        } else if (isOneOf(c, kSecondSigns)) {
            t.kind = Kind::Seconds;
            ++i;
        } else if (c == QLatin1Char(',') || c == QLatin1Char(';')) {
            t.kind = Kind::Separator;
            t.symbol = c;
            ++i;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < n && text[j].isLetter())
                ++j;
            const QChar letter = c.toUpper();
            if (j - i != 1 || !QStringLiteral("NSEWOL").contains(letter))
                throw Unreadable{};
            // Between two digits a letter is an exponent ("1E5") or a slip,
            // never a hemisphere.
            if (i > 0 && j < n && isDigit(text[i - 1]) && isDigit(text[j]))
                throw Unreadable{};
            t.kind = Kind::Letter;
            t.symbol = letter;
            i = j;
        } else {
            throw Unreadable{};
        }
        tokens.push_back(t);
    }
    return tokens;
}

struct Coordinate {
    long double degrees = 0;  // without its sign
    QChar sign;               // '-', '+' or none
    QChar letter;             // the hemisphere's, or none
    bool marked = false;      // written with a degree sign

    std::optional<CoordinateAxis> axis() const
    {
        if (letter.isNull())
            return std::nullopt;
        return letter == QLatin1Char('N') || letter == QLatin1Char('S') ? CoordinateAxis::Latitude
                                                                         : CoordinateAxis::Longitude;
    }
    bool southOrWest() const { return !letter.isNull() && QStringLiteral("SWO").contains(letter); }
    long double value() const { return sign == QLatin1Char('-') || southOrWest() ? -degrees : degrees; }
};

class Reader {
public:
    Reader(const std::vector<Token>& tokens, const QString& text) : m_tokens(tokens), m_text(text) {}

    bool done() const { return m_at == m_tokens.size(); }
    bool at(Kind kind, std::size_t ahead = 0) const
    {
        return m_at + ahead < m_tokens.size() && m_tokens[m_at + ahead].kind == kind;
    }
    const Token& take() { return m_tokens[m_at++]; }
    const Token& last() const { return m_tokens[m_at - 1]; }

    // [letter] [sign] degrees [° [minutes ' [seconds "]]] [letter]
    Coordinate coordinate()
    {
        Coordinate c;
        if (at(Kind::Letter))
            c.letter = take().symbol;
        if (at(Kind::Sign))
            c.sign = take().symbol;
        if (!at(Kind::Number))
            throw Unreadable{};
        const Token& degrees = take();
        c.degrees = degrees.number;
        if (at(Kind::Degrees)) {
            take();
            c.marked = true;
            if (at(Kind::Number) && at(Kind::Minutes, 1)) {
                const Token& minutes = take();
                take();
                checkPart(degrees, minutes, QStringLiteral("minutos"));
                c.degrees += minutes.number / 60;
                if (at(Kind::Number) && at(Kind::Seconds, 1)) {
                    const Token& seconds = take();
                    take();
                    checkPart(minutes, seconds, QStringLiteral("segundos"));
                    c.degrees += seconds.number / 3600;
                }
            }
        }
        if (c.letter.isNull() && at(Kind::Letter))
            c.letter = take().symbol;
        if ((c.sign == QLatin1Char('-') && !c.letter.isNull() && !c.southOrWest())
            || (c.sign == QLatin1Char('+') && c.southOrWest()))
            refuse(QStringLiteral("Em %1 o sinal contradiz a letra do hemisfério.").arg(quoted(m_text)));
        return c;
    }

private:
    // A part after the degrees: below 60, and only the last one with decimals.
    void checkPart(const Token& before, const Token& part, const QString& name) const
    {
        if (before.decimals)
            refuse(QStringLiteral("Em %1 só o último número de cada coordenada pode ter casas decimais.")
                       .arg(quoted(m_text)));
        if (part.number >= 60)
            refuse(QStringLiteral("Em %1 os %2 devem ser menores que 60.").arg(quoted(m_text), name));
    }

    const std::vector<Token>& m_tokens;
    const QString& m_text;
    std::size_t m_at = 0;
};

long double checkedValue(const Coordinate& c, CoordinateAxis axis, const QString& text)
{
    const long double v = c.value();
    if (axis == CoordinateAxis::Latitude && !(v >= -90 && v <= 90))
        refuse(QStringLiteral("A latitude deve estar entre -90 e 90 graus (colado: %1).").arg(quoted(text)));
    if (axis == CoordinateAxis::Longitude && !(v >= -180 && v <= 180))
        refuse(QStringLiteral("A longitude deve estar entre -180 e 180 graus (colado: %1).").arg(quoted(text)));
    return v;
}

// nullopt for a plain number (no degree sign, no letter); throws Unreadable.
std::optional<PastedCoordinates> read(const QString& text, CoordinateAxis into)
{
    const std::vector<Token> tokens = tokenize(text);
    Reader reader(tokens, text);
    const Coordinate first = reader.coordinate();
    PastedCoordinates pasted;
    if (reader.done()) {
        if (!first.marked && first.letter.isNull())
            return std::nullopt;
        if (first.axis().value_or(into) != into) {
            if (into == CoordinateAxis::Latitude)
                refuse(QStringLiteral("%1 é uma longitude: cole-a em \"Longitude\", ou cole a latitude e a "
                                      "longitude juntas em \"Latitude\".")
                           .arg(quoted(text)));
            refuse(QStringLiteral("%1 é uma latitude: cole-a em \"Latitude\".").arg(quoted(text)));
        }
        (into == CoordinateAxis::Latitude ? pasted.latitude : pasted.longitude) = checkedValue(first, into, text);
        return pasted;
    }

    // The two coordinates meet at a separator, a blank, a letter or a sign;
    // "23°33'02.4" without its second sign is no pair.
    // A comma between two bare numbers could be either one's decimal
    // separator once the text writes decimal commas.
    bool bareComma = false;
    if (reader.at(Kind::Separator)) {
        const bool afterNumber = reader.last().kind == Kind::Number && !reader.last().blankAfter;
        const Token& separator = reader.take();
        bareComma = afterNumber && separator.symbol == QLatin1Char(',') && !separator.blankAfter;
    } else if (!reader.last().blankAfter && reader.last().kind != Kind::Letter && !reader.at(Kind::Letter)
               && !reader.at(Kind::Sign)) {
        throw Unreadable{};
    }
    const Coordinate second = reader.coordinate();
    if (!reader.done() || first.marked != second.marked)
        throw Unreadable{};
    for (const Token& t : tokens) {
        if (bareComma && t.decimalComma)
            refuse(QStringLiteral("Em %1 não se sabe qual vírgula separa a latitude da longitude: separe-as "
                                  "com \", \" ou \";\".")
                       .arg(quoted(text)));
    }
    const std::optional<CoordinateAxis> a = first.axis(), b = second.axis();
    if (a && b && *a == *b)
        refuse(*a == CoordinateAxis::Latitude ? QStringLiteral("%1 tem duas latitudes e nenhuma longitude.").arg(quoted(text))
                                              : QStringLiteral("%1 tem duas longitudes e nenhuma latitude.").arg(quoted(text)));
    const bool latitudeFirst = a ? *a == CoordinateAxis::Latitude : b != CoordinateAxis::Latitude;
    pasted.latitude = checkedValue(latitudeFirst ? first : second, CoordinateAxis::Latitude, text);
    pasted.longitude = checkedValue(latitudeFirst ? second : first, CoordinateAxis::Longitude, text);
    return pasted;
}

// What the edit takes typed (NumEdit), and a sign.
bool typeable(const QString& text)
{
    for (const QChar c : text)
        if (!isDigit(c) && !QStringLiteral("+-.,Ee").contains(c))
            return false;
    return true;
}

} // namespace

std::optional<PastedCoordinates> ReadPastedCoordinates(const QString& text, CoordinateAxis into)
{
    try {
        return read(text, into);
    } catch (const Unreadable&) {
        if (typeable(text))
            return std::nullopt;
        refuse(QStringLiteral("Não foi possível ler %1 como coordenadas (por exemplo: -23.5505, -46.6333 ou "
                              "23°33'02\"S 46°38'10\"W).")
                   .arg(quoted(text)));
    }
}
