// The Windows fonts the program names (MS Sans Serif, Tahoma) are not found
// on Linux; the fonts are asked for by name with a stand-in of similar widths.
#ifndef PARVOLIN_SANSFONT_H
#define PARVOLIN_SANSFONT_H

#include <QFont>
#include <QString>
#include <QStringList>

// family at pointSize, else Liberation Sans (nearer their widths than the
// usual sans fallback, so that texts fit the sizes laid out for them), else
// the system's sans serif.
QFont SansFont(const QString& family, int pointSize);

#endif
