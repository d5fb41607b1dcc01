#include "app/PageControls.h"

#include <QLabel>
#include <QPushButton>

QLabel* MakeLabel(QWidget* page, const char* name, const QString& text)
{
    return NamedControl(new QLabel(text, page), name);
}

QPushButton* MakeButton(QWidget* page, const char* name, const QString& text, int minimumWidth)
{
    auto* button = NamedControl(new QPushButton(text, page), name);
    button->setMinimumWidth(minimumWidth);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
