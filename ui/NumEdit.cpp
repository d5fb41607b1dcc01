#include "NumEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include <cmath>

QString NumEditText(long double value, const NumberLocale& locale)
{
    QString text = QString::fromStdString(FixedPointC(value, 14));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        else
            text[dot] = locale.decimal;
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

long double NumEditValue(const QString& text, const NumberLocale& locale)
{
    if (text.isEmpty() || text == QLatin1String("-"))
        return 0;
    const QChar sep = locale.thousands;
    if (!text.contains(sep))
        return StrToFloat(text, locale);
    // The integer part runs from the first digit to the decimal separator,
    // the exponent or a blank; separators count only between groups of
    // three digits there (a pasted "-23.5505" under a decimal comma is no
    // number, not -235505).
    const auto fail = [&]() -> long double { throw ConversionError(FloatConversionMessage(text).toStdString()); };
    qsizetype start = 0;
    while (start < text.size() && !text[start].isDigit()) {
        if (text[start] == sep)
            return fail();
        ++start;
    }
    qsizetype end = start;
    while (end < text.size() && (text[end].isDigit() || text[end] == sep))
        ++end;
    if (text.indexOf(sep, end) >= 0)
        return fail();
    const QString integerPart = text.mid(start, end - start);
    const QStringList groups = integerPart.split(sep);
    if (groups.front().isEmpty() || groups.front().size() > 3)
        return fail();
    for (qsizetype g = 1; g < groups.size(); ++g) {
        if (groups[g].size() != 3)
            return fail();
    }
    QString plain = text;
    plain.replace(start, end - start, groups.join(QString()));
    long double v = 0;
    if (!TryStrToFloat(plain, v, locale))
        return fail();
    return v;
}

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
    if (typed.size() == 1
        && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == decimal
            || c == QLatin1Char('E'))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    refuse();
}
