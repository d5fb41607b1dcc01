// A small up-down spinner bound to a line edit: each step rewrites the
// edit's text with the new position. Typed text is not limited by it.
#ifndef PARVOLIN_UPDOWN_H
#define PARVOLIN_UPDOWN_H

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    // The edit whose text the spinner writes; the Up and Down keys in it
    // step the spinner too.
    void setAssociate(QLineEdit* edit);
    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int position() const { return m_position; }
    void setPosition(int position);

    // One step up (+1) or down (-1), from the edit's number when it holds
    // one, else from the last position.
    void step(int delta);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
    QLineEdit* m_edit = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};

#endif
