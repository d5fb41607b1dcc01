/*
 * Turns arbitrary text into file names that differ from each other within one folder. The text is
 * composed, its refused characters replaced, then trimmed and cut to a byte limit, and what is
 * left is checked for dots only and for device names. The set of case-folded bases is the state
 * between calls, so the name a text gets depends on those taken or reserved before it.
 */
#include "batch/BatchNames.h"

#include <QStringList>

namespace {

// Bytes a base may take in UTF-8: well below the 255 of common file systems,
// leaving room for " (99999)" and the extension.
constexpr int MaxBaseBytes = 200;

bool isRefused(QChar c)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    const ushort u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || refused.contains(c);
}

bool isDeviceName(const QString& base)
{
    // Windows reserves these with any extension, and also with trailing
    // blanks or dots before it.
    QString stem = base.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (plain.contains(stem))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
           && stem[3] >= QLatin1Char('1') && stem[3] <= QLatin1Char('9');
}

QString cutToBytes(const QString& s, int maxBytes)
{
    if (s.toUtf8().size() <= maxBytes)
        return s;
    QString out;
    int bytes = 0;
    for (int i = 0; i < s.size();) {
        // A surrogate pair is measured and copied as one piece, so the cut never leaves half a
        // character; a lone surrogate goes by itself.
        const int len = (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        const QString piece = s.mid(i, len);
        const int pieceBytes = static_cast<int>(piece.toUtf8().size());
        if (bytes + pieceBytes > maxBytes)
            break;
        out += piece;
        bytes += pieceBytes;
        i += len;
    }
    // The cut may fall just after a blank, which would then end the name.
    return out.trimmed();
}

} // namespace

QString FileNameBase(const QString& text)
{
    QString s = text.normalized(QString::NormalizationForm_C);
    for (QChar& c : s) {
        if (isRefused(c))
            c = QLatin1Char('_');
    }
    s = cutToBytes(s.trimmed(), MaxBaseBytes);
    bool onlyDots = true;
    for (QChar c : s)
        onlyDots = onlyDots && c == QLatin1Char('.');
    // The loop leaves onlyDots true for an empty base as well.
    if (onlyDots)
        return QStringLiteral("_");
    if (isDeviceName(s))
        s += QLatin1Char('_');
    return s;
}

void BatchFileNames::reserve(const QString& base)
{
    m_taken.insert(base.toCaseFolded());
}

bool BatchFileNames::isTaken(const QString& base) const
{
    return m_taken.contains(base.toCaseFolded());
}

QString BatchFileNames::take(const QString& text)
{
    const QString base = FileNameBase(text);
    QString name = base;
    // After "Sat", the text "SAT" gives "SAT (2)"; if that is taken too, it gives "SAT (3)".
    for (int n = 2; isTaken(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    reserve(name);
    return name + m_extension;
}
