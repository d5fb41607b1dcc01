#include "app/DateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed[0].isDigit();
    const bool separator = typed.size() == 1 && !digit && typed[0].isPrint() && !typed[0].isLetterOrNumber()
                           && !typed[0].isSpace();
    if (separator && m_movedOn) {
        m_movedOn = false;
        event->accept();
        return;
    }
    if (digit && lineEdit()->selectedText() == lineEdit()->text()) {
        // The whole date selected: a new one is typed from its first field.
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
    } else if (digit && !lineEdit()->hasSelectedText()) {
        // At a field's start (Home, or just after a separator) the digit
        // starts the field afresh rather than pushing its old digits along.
        const int at = lineEdit()->cursorPosition();
        if (at == 0 || !lineEdit()->text().at(at - 1).isDigit())
            setSelectedSection(currentSection());
    }
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    m_movedOn = digit && currentSectionIndex() != before;
}
