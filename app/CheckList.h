// A list of checkable rows that the keyboard can search: letters typed in
// quick succession make the first row that starts with them current
// (type-ahead, spaces inside a name included) and never change a check;
// Space on its own toggles the current row's check.
#ifndef PARVOLIN_CHECKLIST_H
#define PARVOLIN_CHECKLIST_H

#include "sheet/TypeAhead.h"

#include <QListWidget>

#include <functional>

class CheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CheckList(QWidget* parent = nullptr);

    // The steady clock in milliseconds that tells letters typed in quick
    // succession from a pause; tests give one they move themselves.
    using SteadyClockMs = std::function<qint64()>;
    void setTypingClock(SteadyClockMs clock) { m_typingClock = std::move(clock); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    qint64 now();
    // Adds text to the letters typed and moves to the row they reach.
    void typeAhead(const QString& text);
    void toggleCurrent();

    TypedPrefix m_typed;
    SteadyClockMs m_typingClock;
};

#endif
