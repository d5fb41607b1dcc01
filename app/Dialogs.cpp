#include "app/Dialogs.h"

#include "app/GridBoundsDialog.h"
#include "app/JobRecordDialog.h"
#include "app/PrintSupport.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <new>
#include <stdexcept>

namespace {

const QString kCaption = QStringLiteral("Parvolin");

class QtDialogs final : public DialogSeam {
public:
    void showError(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, kCaption, text, QMessageBox::Ok, parent);
        box.exec();
    }

    void showInformation(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Information, kCaption, text, QMessageBox::Ok, parent);
        box.exec();
    }

    std::optional<SaveFileAnswer> askSaveFile(QWidget* parent, const SaveFileRequest& request) override
    {
        QFileDialog dialog(parent, request.caption, request.directory);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Replacing an existing file asks no question, as the program always did.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilters(request.filters);
        if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
            dialog.selectNameFilter(request.filters[request.selectedFilter]);
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        SaveFileAnswer answer;
        answer.path = WithDefaultSuffix(dialog.selectedFiles().constFirst(), request.defaultSuffix);
        answer.selectedFilter = static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()));
        if (answer.selectedFilter < 0)
            answer.selectedFilter = request.selectedFilter;
        return answer;
    }

    QString askDirectory(QWidget* parent, const QString& caption, const QString& start) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, start);
    }

    bool askPrint(QWidget* parent, QPrinter& printer) override { return Printing().askPrint(parent, printer); }

    bool askPrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override
    {
        return Printing().askPrintPreview(parent, printer, paint);
    }

    bool askGridBounds(QWidget* parent, const QString& satellite, GridBoundsText& bounds) override
    {
        return AskGridBoundsInDialog(parent, satellite, bounds);
    }

    bool askJobRecord(QWidget* parent, JobRecordFormText& form) override { return AskJobRecordInDialog(parent, form); }

    bool askConfirmation(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, kCaption, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
        return box.exec() == QMessageBox::Yes;
    }

    QString askOpenFile(QWidget* parent, const QString& caption, const QStringList& filters,
                        const QString& directory) override
    {
        return QFileDialog::getOpenFileName(parent, caption, directory, filters.join(QLatin1String(";;")));
    }

};

QtDialogs& qtDialogs()
{
    static QtDialogs seam;
    return seam;
}

DialogSeam* g_seam = nullptr;

} // namespace

DialogSeam& Dialogs()
{
    return g_seam ? *g_seam : qtDialogs();
}

void SetDialogs(DialogSeam* seam)
{
    g_seam = seam;
}

QString WithDefaultSuffix(const QString& path, const QString& suffix)
{
    if (suffix.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString StandardErrorText(const QString& message)
{
    if (!message.isEmpty() && message.back().isLetterOrNumber())
        return message + QLatin1Char('.');
    return message;
}

void ShowCurrentException(QWidget* parent)
{
    QString message;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Memória insuficiente");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erro desconhecido");
    }
    Dialogs().showError(parent, StandardErrorText(message));
}

void ConnectHandler(QAbstractButton* button, QWidget* owner, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, owner,
                     [owner, handler = std::move(handler)] { RunHandler(owner->window(), handler); });
}

void StartAtLastFile(SaveFileRequest& request, const QString& lastFile)
{
    if (lastFile.isEmpty())
        return;
    const QFileInfo last(lastFile);
    request.directory = last.absolutePath();
    request.fileName = last.fileName();
}

SaveFileRequest PdfSaveRequest(const QString& caption, const QString& defaultName, const QString& lastFile)
{
    SaveFileRequest request;
    request.caption = caption;
    request.filters = QStringList{QStringLiteral("Arquivo PDF (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.fileName = defaultName;
    StartAtLastFile(request, lastFile);
    return request;
}
