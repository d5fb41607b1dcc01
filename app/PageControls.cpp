#include "app/PageControls.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

QLabel* MakeLabel(QWidget* page, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QLatin1String(name));
    if (w < 0) {
        label->move(x, y);
        label->adjustSize();
    } else {
        label->setGeometry(x, y, std::max(w, label->sizeHint().width()), h);
    }
    return label;
}

void SetAutoSizedText(QLabel* label, const QString& text)
{
    // What would pass the shown window's right edge is elided, the whole
    // text left in the tooltip. A window not yet shown has no edge yet.
    const QWidget* window = label->window();
    const int room = window->width() - label->mapTo(window, QPoint()).x();
    const QString shown =
        window->isVisible() ? label->fontMetrics().elidedText(text, Qt::ElideRight, std::max(room, 0)) : text;
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    label->adjustSize();
}

QPushButton* MakeButton(QWidget* page, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* button = PlaceControl(new QPushButton(text, page), name, x, y, w, h);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
