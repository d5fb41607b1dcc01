#include "app/JobRecordDialog.h"

#include "app/PageControls.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

bool AskJobRecordInDialog(QWidget* parent, JobRecordFormText& form)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(form.caption);
    auto* layout = new QFormLayout(&dialog);
    auto* summary = new QLabel(form.summary);
    summary->setWordWrap(true);
    layout->addRow(summary);
    struct Line {
        const char* name;
        const char* label;
        QString* text;
    } lines[] = {
        {"customerEdit", "Cliente:", &form.customer},       {"phoneEdit", "Telefone:", &form.phone},
        {"installerEdit", "Instalador:", &form.installer}, {"levelEdit", "Nível do sinal (%):", &form.level},
        {"qualityEdit", "Qualidade (%):", &form.quality},  {"merEdit", "MER (dB, opcional):", &form.mer},
    };
    std::vector<QLineEdit*> edits;
    for (const Line& l : lines) {
        auto* edit = new QLineEdit(*l.text);
        edit->setObjectName(QLatin1String(l.name));
        layout->addRow(QString::fromUtf8(l.label), edit);
        edits.push_back(edit);
        if (l.text == &form.phone) {
            auto* address = new QPlainTextEdit(form.address);
            address->setObjectName(QStringLiteral("addressEdit"));
            address->setTabChangesFocus(true);
            address->setFixedHeight(address->fontMetrics().lineSpacing() * 3 + 12);
            layout->addRow(QStringLiteral("Endereço:"), address);
            QObject::connect(&dialog, &QDialog::accepted, [&form, address] { form.address = address->toPlainText(); });
        }
    }
    auto* notes = new QPlainTextEdit(form.notes);
    notes->setObjectName(QStringLiteral("notesEdit"));
    notes->setTabChangesFocus(true);
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 4 + 12);
    layout->addRow(QStringLiteral("Notas:"), notes);
    QDialogButtonBox* buttons = SaveCancelButtons(dialog);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (size_t i = 0; i < edits.size(); ++i)
        *lines[i].text = edits[i]->text();
    form.notes = notes->toPlainText();
    return true;
}
