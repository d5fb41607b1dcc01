#include "app/CheckList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <memory>

CheckList::CheckList(QWidget* parent) : QListWidget(parent) {}

qint64 CheckList::now()
{
    if (!m_typingClock) {
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        m_typingClock = [started] { return started->elapsed(); };
    }
    return m_typingClock();
}

void CheckList::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event->text();
    const bool typed = held == Qt::NoModifier && !text.isEmpty()
                       && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    if (!typed) {
        // Arrows, Home, End, Page keys move as in any list; Qt's own
        // search and toggling never see a letter or a space.
        QListWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A space in the middle of a name being typed ("Star One C2") belongs
    // to it; on its own it toggles.
    if (event->key() == Qt::Key_Space && !m_typed.continues(now(), QApplication::keyboardInputInterval())) {
        toggleCurrent();
        return;
    }
    typeAhead(text);
}

void CheckList::typeAhead(const QString& text)
{
    m_typed.type(text, now(), QApplication::keyboardInputInterval());
    QStringList texts;
    texts.reserve(count());
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    const int found = FindTextByPrefix(texts, m_typed.text());
    if (found < 0)
        return;
    setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(found));
}

void CheckList::toggleCurrent()
{
    QListWidgetItem* current = currentItem();
    if (!current || !(current->flags() & Qt::ItemIsUserCheckable) || !(current->flags() & Qt::ItemIsEnabled))
        return;
    current->setCheckState(current->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
