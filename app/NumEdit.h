// The numeric edit of the three site fields: a line edit holding one real,
// shown and read with NumEditText and NumEditValue (sheet/NumberText.h).
#ifndef PARVOLIN_NUMEDIT_H
#define PARVOLIN_NUMEDIT_H

#include "sheet/NumberText.h"

#include <QLineEdit>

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
