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

    // When on, pasting a coordinate pair as map apps copy it ("-23.5505,
    // -46.6333", see ParseCoordinatePair) inserts nothing and tells
    // coordinatePairPasted instead; any other text is pasted as it is.
    void setTakesCoordinatePairs(bool on) { m_takesPairs = on; }

signals:
    // A key was refused with a beep: Enter, or a character that is no part
    // of a number (which is kept in the text, so that the edit holds no
    // number until it is corrected).
    void keyRefused();
    // A coordinate pair was pasted (see setTakesCoordinatePairs).
    void coordinatePairPasted(long double lat, long double lon);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refuse();
    bool m_takesPairs = false;
};

#endif
