// The numeric edit of the three site fields: a line edit holding one real.
#ifndef PARVOLIN_NUMEDIT_H
#define PARVOLIN_NUMEDIT_H

#include "NumberText.h"

#include <QLineEdit>

// The text an edit shows for a value: as many decimals as needed up to 14,
// no trailing zeros, no thousands separators, the locale's decimal separator.
QString NumEditText(long double value, const NumberLocale& locale = CurrentNumberLocale());
// Reads an edit's text: the empty text and a lone minus sign are 0; the
// locale's thousands separators are taken out where they stand between
// groups of three digits of the integer part. Anywhere else, or when the
// rest is no number, throws ConversionError with the text as typed.
long double NumEditValue(const QString& text, const NumberLocale& locale = CurrentNumberLocale());

class NumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumEdit(QWidget* parent = nullptr);

    // Reads the text now (see NumEditValue); throws ConversionError.
    long double value() const;
    void setValue(long double value);

signals:
    // A key was refused with a beep (a character that is no part of a
    // number, or Enter).
    void keyRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refuse();
};

#endif
