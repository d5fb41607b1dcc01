// The date edit of the page "Apontamento": Qt's date edit with its calendar,
// taking a date typed as it is written, "25/12/2026". Qt's own edit moves on
// to the month once the day's two digits are in, and then takes the typed
// separator as one more move, so that "01/07/2027" lands in the wrong
// fields; here that separator is swallowed, and typing at a field's start
// replaces the field.
#ifndef PARVOLIN_APP_DATEEDIT_H
#define PARVOLIN_APP_DATEEDIT_H

#include <QDateEdit>

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_movedOn = false;  // the last digit filled a field and moved to the next
};

#endif
