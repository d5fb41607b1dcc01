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

#include <algorithm>
#include <optional>

class AngleFields {
public:
    // Null where the locale's decimal separator would need a number's field
    // quoted, or is no byte of its own: its tables then take the cells.
    static std::optional<AngleFields> forLocale(const NumberLocale& locale);

    // The field's bytes of a text, delimiter after it: a record's first
    // fields, encoded once for all the records that start with them.
    QByteArray leadingField(const QString& text) const;

    // Writes one record at `at`: the leading fields, then the azimuth,
    // elevation and skew cells of the figures, then the line end; gives the
    // end. At most recordBytes(leading.size()) bytes.
    char* write(char* at, QByteArrayView leading, const calc::LookFigures& look) const;
    qsizetype recordBytes(qsizetype leading) const
    {
        return leading + 3 * std::max<qsizetype>(kHundredthsBytes, m_mark.size()) + 4;
    }

private:
    AngleFields() = default;
    QChar m_delimiterChar;
    char m_delimiter = ',';
    char m_decimal = '.';
    QByteArray m_mark; // the below-horizon mark's field
};

#endif
