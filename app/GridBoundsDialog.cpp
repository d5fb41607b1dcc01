#include "app/GridBoundsDialog.h"

#include "app/PageControls.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

bool AskGridBoundsInDialog(QWidget* parent, const QString& satellite, GridBoundsText& bounds)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Grade - %1").arg(satellite));
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel(QStringLiteral("Ângulos de %1 em graus, altitude 0; a grade vai do norte para o sul "
                                           "e do oeste para o leste.")
                                .arg(satellite)));
    struct Field {
        const char* label;
        QString* text;
    } fields[] = {
        {"Latitude inicial (norte):", &bounds.latFrom}, {"Latitude final (sul):", &bounds.latTo},
        {"Longitude inicial (oeste):", &bounds.lonFrom}, {"Longitude final (leste):", &bounds.lonTo},
        {"Passo:", &bounds.step},
    };
    QLineEdit* edits[5];
    for (int i = 0; i < 5; ++i) {
        edits[i] = new QLineEdit(*fields[i].text);
        edits[i]->setObjectName(QStringLiteral("gridEdit%1").arg(i));
        form->addRow(QString::fromUtf8(fields[i].label), edits[i]);
    }
    QDialogButtonBox* buttons = SaveCancelButtons(dialog);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (int i = 0; i < 5; ++i)
        *fields[i].text = edits[i]->text();
    return true;
}
