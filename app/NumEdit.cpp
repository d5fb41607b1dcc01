#include "app/NumEdit.h"

#include "app/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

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

void NumEdit::pasteClipboard()
{
    RunHandler(window(), [this] {
        const QString text = QApplication::clipboard()->text();
        const std::optional<PastedCoordinates> read = ReadPastedCoordinates(text, *m_axis);
        if (!read)
            insert(text.trimmed()); // a number copied off a page often ends in a line break
        else if (read->latitude && read->longitude)
            emit coordinatePairPasted(*read->latitude, *read->longitude);
        else
            setValue(read->latitude ? *read->latitude : *read->longitude);
    });
}

QAction* PasteActionOf(const QMenu& menu)
{
    // Qt names the action in later versions; before, its text (in Qt's own
    // translation) is all that tells it.
    if (auto* named = menu.findChild<QAction*>(QStringLiteral("edit-paste")))
        return named;
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu.actions()) {
        if (action->text() == paste || action->text().startsWith(paste + QLatin1Char('\t')))
            return action;
    }
    return nullptr;
}

QMenu* NumEdit::makeContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    QAction* pasteAction = PasteActionOf(*menu);
    if (m_axis && pasteAction) {
        disconnect(pasteAction, nullptr, this, nullptr);
        connect(pasteAction, &QAction::triggered, this, &NumEdit::pasteClipboard);
    }
    return menu;
}

void NumEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void NumEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_axis && !isReadOnly() && event->matches(QKeySequence::Paste)) {
        event->accept();
        pasteClipboard();
        return;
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
    event->accept();
    refuse();
}
