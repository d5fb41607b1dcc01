// The look-angle fields of the batch's tables, written straight from calc's
// figures into a record's bytes: the same bytes as the cells
// CalculatedLookAngleCells gives, put through AppendTableLine.
#ifndef PARVOLIN_BATCH_ANGLEFIELDS_H
#define PARVOLIN_BATCH_ANGLEFIELDS_H

#include "calc/figures.h"
#include "sheet/NumberText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// A record's leading fields are copied a block of kFieldBlock bytes at a
// time, a fixed size the compiler turns into a few moves where a memcpy of
// the field's own length would be a call per field. So a copy reads up to
// kFieldBlock - 1 bytes past the field's end, which its buffer must hold
// (LeadingFields pads its own), and writes as many past it, which the
// record's later fields overwrite, or the buffer's slack takes after a
// buffer's last record.
inline constexpr qsizetype kFieldBlock = 16;

// Leading fields encoded once for many records (a city's name and state, a
// grid's longitudes), side by side in one padded buffer.
class LeadingFields {
public:
    void append(const QByteArray& field);
    void finish(); // pads the buffer; after the last append
    qsizetype count() const { return static_cast<qsizetype>(m_at.size()) - 1; }
    QByteArrayView operator[](qsizetype i) const
    {
        const size_t k = static_cast<size_t>(i);
        return QByteArrayView(m_bytes.constData() + m_at[k], m_at[k + 1] - m_at[k]);
    }
    qsizetype longest() const { return m_longest; }
    qsizetype total() const { return m_at.back(); }

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_at{0};
    qsizetype m_longest = 0;
};

// "00" to "99": a number's digits are written two at a time.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs()
        : text()
    {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
inline constexpr DigitPairs kDigitPairs{};

// 0 to 999 without leading zeros, the first digit in the lowest byte, and
// their count in the highest.
struct WholeDigits {
    quint32 words[1000];
    constexpr WholeDigits()
        : words()
    {
        for (int i = 0; i < 1000; ++i) {
            const int count = i >= 100 ? 3 : i >= 10 ? 2 : 1;
            quint32 w = static_cast<quint32>(count) << 24;
            for (int k = 0, v = i; k < count; ++k, v /= 10)
                w |= static_cast<quint32>('0' + v % 10) << (8 * (count - 1 - k));
            words[i] = w;
        }
    }
};
inline constexpr WholeDigits kWholeDigits{};

class AngleFields {
public:
    // Null where the locale's decimal separator would need a number's field
    // quoted, or is no byte of its own: its tables then take the cells.
    static std::optional<AngleFields> forLocale(const NumberLocale& locale);

    // The field's bytes of a text, delimiter after it: a record's first
    // fields, encoded once for all the records that start with them.
    QByteArray leadingField(const QString& text) const;

    // The bytes of a record's azimuth, elevation and skew fields and its
    // line end, for these figures.
    qsizetype anglesSize(const calc::LookFigures& look) const
    {
        if (look.sky == calc::SkyPlace::Below)
            return m_belowSize;
        return numberSize(look.azimuth) + numberSize(look.elevation) + (look.hasSkew ? numberSize(look.skew) : 0)
               + 4;
    }
    // At most this many, whatever the figures.
    qsizetype maxAnglesSize() const { return std::max<qsizetype>(3 * kHundredthsBytes + 4, m_belowSize); }

    // Writes one record at `at`: the leading fields `first` and `second`
    // (blocks, see kFieldBlock), then the angles' fields of the figures,
    // then the line end; gives the end, at + first.size() + second.size() +
    // anglesSize(look).
    char* write(char* at, QByteArrayView first, QByteArrayView second, const calc::LookFigures& look) const
    {
        at = copyBlocks(at, first);
        at = copyBlocks(at, second);
        if (look.sky == calc::SkyPlace::Below)
            return copyBlocks(at, QByteArrayView(m_belowBytes.constData(), m_belowSize));
        if (!isAngle(look.azimuth) || !isAngle(look.elevation) || !isAngle(look.skew))
            return putLongAngles(at, look);
        at = putAngle(at, look.azimuth, m_delimiter);
        at = putAngle(at, look.elevation, m_delimiter);
        // No skew is an empty field: the line end's first byte alone.
        const Word skew = angleWord(look.skew, '\r');
        const Word last = look.hasSkew ? skew : Word{'\r', 1};
        putWord(at, last.bytes);
        at += last.size;
        *at++ = '\n';
        return at;
    }

private:
    AngleFields() = default;

    static char* copyBlocks(char* at, QByteArrayView field)
    {
        for (qsizetype done = 0; done < field.size(); done += kFieldBlock)
            std::memcpy(at + done, field.data() + done, kFieldBlock);
        return at + field.size();
    }
    static unsigned long long magnitude(long long hundredths)
    {
        return hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                              : static_cast<unsigned long long>(hundredths);
    }

    // A number of at most three whole digits, every angle's: its text and
    // the byte after it fit one 8-byte word, put together from two small
    // tables without a branch on its sign or its count of digits (which
    // the figures mix unpredictably) and stored at once.
    static bool isAngle(long long hundredths) { return hundredths > -100000 && hundredths < 100000; }
    struct Word {
        quint64 bytes; // in the order they are written, the first lowest
        qsizetype size;
    };
    Word angleWord(long long hundredths, char after) const
    {
        const quint64 negative = hundredths < 0;
        const unsigned long long h = magnitude(hundredths);
        const unsigned long long whole = h / 100;
        const quint32 digits = kWholeDigits.words[whole];
        const unsigned digitCount = digits >> 24;
        const quint64 tail = quint64(m_fractions[h - 100 * whole]) | quint64(static_cast<unsigned char>(after)) << 24;
        const quint64 bytes = (negative * quint64('-')) | quint64(digits & 0xffffff) << (8 * negative)
                              | tail << (8 * (digitCount + negative));
        return {bytes, static_cast<qsizetype>(digitCount + negative + 4)};
    }
    static void putWord(char* at, quint64 bytes)
    {
        const quint64 stored = qToLittleEndian(bytes);
        std::memcpy(at, &stored, sizeof stored);
    }
    // Writes the angle and the byte after it (8 bytes, of which those);
    // gives the end.
    char* putAngle(char* at, long long hundredths, char after) const
    {
        const Word w = angleWord(hundredths, after);
        putWord(at, w.bytes);
        return at + w.size;
    }

    // Any figures, whatever their size.
    char* putLongAngles(char* at, const calc::LookFigures& look) const
    {
        at = putNumber(at, look.azimuth);
        *at++ = m_delimiter;
        at = putNumber(at, look.elevation);
        *at++ = m_delimiter;
        if (look.hasSkew)
            at = putNumber(at, look.skew);
        at[0] = '\r';
        at[1] = '\n';
        return at + 2;
    }
    // HundredthsBytes's text: its digits, the separator and a minus sign.
    static qsizetype numberSize(long long hundredths)
    {
        const unsigned long long h = magnitude(hundredths);
        qsizetype n = hundredths < 0 ? 5 : 4;
        for (unsigned long long whole = h / 100; whole >= 10; whole /= 10)
            ++n;
        return n;
    }
    static char* putPair(char* p, unsigned long long pair)
    {
        std::memcpy(p - 2, kDigitPairs.text + 2 * pair, 2);
        return p - 2;
    }
    // The same text as HundredthsBytes, written back from its known end.
    char* putNumber(char* at, long long hundredths) const
    {
        char* const end = at + numberSize(hundredths);
        unsigned long long h = magnitude(hundredths);
        char* p = putPair(end, h % 100);
        *--p = m_decimal;
        h /= 100;
        for (; h >= 100; h /= 100)
            p = putPair(p, h % 100);
        if (h >= 10)
            p = putPair(p, h);
        else
            *--p = static_cast<char>('0' + h);
        if (hundredths < 0)
            *--p = '-';
        return end;
    }

    QChar m_delimiterChar;
    char m_delimiter = ',';
    char m_decimal = '.';
    // The separator and two digits of each count of hundredths, the first
    // lowest.
    quint32 m_fractions[100] = {};
    // A record's three below-horizon fields and its line end, padded.
    QByteArray m_belowBytes;
    qsizetype m_belowSize = 0;
};

#endif
