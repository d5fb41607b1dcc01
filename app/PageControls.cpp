#include "app/PageControls.h"

#include <QDialog>
#include <QDialogButtonBox>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

QLabel* MakeLabel(QWidget* page, const char* name, const QString& text)
{
    return NamedControl(new QLabel(text, page), name);
}

namespace {

class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The longest real city names (about 33 letters) fit; a longer text
    // does not widen the page.
    QSize sizeHint() const override
    {
        const QSize hint = QLabel::sizeHint();
        return {std::min(hint.width(), kShortTextLetters * fontMetrics().averageCharWidth()), hint.height()};
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }

private:
    static constexpr int kShortTextLetters = 40;
};

} // namespace

QLabel* MakeElidedLabel(QWidget* page, const char* name, const QString& text)
{
    return NamedControl(new ElidedLabel(text, page), name);
}

QPushButton* MakeButton(QWidget* page, const char* name, const QString& text, int minimumWidth)
{
    auto* button = NamedControl(new QPushButton(text, page), name);
    button->setMinimumWidth(minimumWidth);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QDialogButtonBox* SaveCancelButtons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Gravar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}
