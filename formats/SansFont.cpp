#include "formats/SansFont.h"

#include <QFontDatabase>

QFont SansFont(const QString& family, int pointSize)
{
    const QString standIn = QStringLiteral("Liberation Sans");
    // A family that is not installed is left out when the stand-in is: Qt
    // would come to the stand-in all the same, but only after asking
    // fontconfig for the missing family's fallbacks, once for each face and
    // size of the font it loads.
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    if (installed.contains(family, Qt::CaseInsensitive) || !installed.contains(standIn, Qt::CaseInsensitive))
        families << family;
    families << standIn;
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}
