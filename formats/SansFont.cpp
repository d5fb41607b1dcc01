#include "formats/SansFont.h"

QFont SansFont(const QString& family, int pointSize)
{
    QFont font;
    font.setFamilies(QStringList{family, QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}
