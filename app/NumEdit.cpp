#include "app/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <cmath>

NumEdit::NumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(QStringLiteral("0"));
}

long double NumEdit::value() const
{
    return NumEditValue(text());
}

void NumEdit::setValue(long double value)
{
    setText(NumEditText(value));
}

void NumEdit::refuse()
{
    QApplication::beep();
    emit keyRefused();
}

void NumEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_takesPairs && event->matches(QKeySequence::Paste)) {
        long double lat = 0, lon = 0;
        if (ParseCoordinatePair(QApplication::clipboard()->text(), lat, lon)) {
            event->accept();
            emit coordinatePairPasted(lat, lon);
            return;
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // No default button: Enter starts nothing.
        event->accept();
        refuse();
        return;
    }
    const QString typed = event->text();
    // Only Control chords are shortcuts (the clipboard keys among them): Qt
    // inserts the text of Alt and Meta chords, which must be filtered too.
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shortcut = (mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier));
    if (shortcut || typed.isEmpty() || !typed[0].isPrint()) {
        QLineEdit::keyPressEvent(event); // editing keys and the clipboard
        return;
    }
    const QChar c = typed[0];
    if (typed.size() == 1 && c == QLatin1Char('e')) {
        insert(QStringLiteral("E"));
        event->accept();
        return;
    }
    const QChar decimal = CurrentNumberLocale().decimal;
    if (typed.size() == 1 && (c == QLatin1Char('.') || c == QLatin1Char(','))) {
        // Either key is the decimal separator: maps and GPS apps write a
        // point, a Brazilian keyboard's keypad a comma, and these edits never
        // show a thousands separator that the other could stand for.
        insert(QString(decimal));
        event->accept();
        return;
    }
    if (typed.size() == 1
        && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('E'))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Any other character typed beeps, and stays in the text: dropped,
    // "-2x3,5" would read as -23,5 unseen; kept, the site is refused and
    // says why. An Alt or Meta chord is no typing: its text is dropped.
    event->accept();
    if (!(mods & (Qt::AltModifier | Qt::MetaModifier)))
        insert(typed);
    refuse();
}
