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
    label->setText(text);
    label->adjustSize();
}

QPushButton* MakeButton(QWidget* page, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* button = PlaceControl(new QPushButton(text, page), name, x, y, w, h);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
