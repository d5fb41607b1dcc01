// A dialog seam for tests: records every box and answers the dialogs from
// queued answers, without a modal loop.
#ifndef PARVOLIN_FAKEDIALOGS_H
#define PARVOLIN_FAKEDIALOGS_H

#include "app/Dialogs.h"
#include "batch/GridBounds.h"

#include <QPrinter>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class FakeDialogs : public DialogSeam {
public:
    FakeDialogs() { SetDialogs(this); }
    ~FakeDialogs() override { SetDialogs(nullptr); }
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    QStringList errors;        // texts of the standard error boxes, in order
    QStringList informations;  // texts of the information boxes
    std::vector<SaveFileRequest> saveRequests;
    std::deque<std::optional<SaveFileAnswer>> saveAnswers;  // front answers next; empty = cancel
    std::deque<QString> directoryAnswers;                   // empty queue = cancel
    std::deque<bool> printAnswers;                          // empty queue = cancel
    int printDialogs = 0;

    void showError(QWidget*, const QString& text) override { errors << text; }
    void showInformation(QWidget*, const QString& text) override { informations << text; }

    std::optional<SaveFileAnswer> askSaveFile(QWidget*, const SaveFileRequest& request) override
    {
        saveRequests.push_back(request);
        if (saveAnswers.empty())
            return std::nullopt;
        auto a = saveAnswers.front();
        saveAnswers.pop_front();
        if (a)
            a->path = WithDefaultSuffix(a->path, request.defaultSuffix);
        return a;
    }

    QString askDirectory(QWidget*, const QString&, const QString&) override
    {
        if (directoryAnswers.empty())
            return QString();
        QString d = directoryAnswers.front();
        directoryAnswers.pop_front();
        return d;
    }

    bool askPrint(QWidget*, QPrinter&) override
    {
        ++printDialogs;
        if (printAnswers.empty())
            return false;
        bool a = printAnswers.front();
        printAnswers.pop_front();
        return a;
    }

    // A preview answered true paints on the printer, as printing from Qt's
    // preview does; false or an empty queue closes it unprinted.
    std::deque<bool> previewAnswers;
    int previewDialogs = 0;
    QString previewPdfFile;  // when set, the printer prints to this PDF file, as "Print to File" does

    bool askPrintPreview(QWidget*, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override
    {
        ++previewDialogs;
        if (previewAnswers.empty())
            return false;
        const bool a = previewAnswers.front();
        previewAnswers.pop_front();
        if (a && !previewPdfFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(previewPdfFile);
        }
        if (a)
            paint(printer);
        return a;
    }

    std::vector<GridBoundsText> gridOffers;              // what each grid dialog showed
    std::deque<std::optional<GridBoundsText>> gridAnswers;  // empty queue or nullopt = cancel

    bool askGridBounds(QWidget*, const QString&, GridBoundsText& bounds) override
    {
        gridOffers.push_back(bounds);
        if (gridAnswers.empty())
            return false;
        auto a = gridAnswers.front();
        gridAnswers.pop_front();
        if (a)
            bounds = *a;
        return a.has_value();
    }

    // What each job record form showed; an answer's texts replace the
    // form's whole (nullopt or an empty queue = cancel).
    std::vector<JobRecordFormText> jobRecordOffers;
    std::deque<std::optional<JobRecordFormText>> jobRecordAnswers;

    bool askJobRecord(QWidget*, JobRecordFormText& form) override
    {
        jobRecordOffers.push_back(form);
        if (jobRecordAnswers.empty())
            return false;
        auto a = jobRecordAnswers.front();
        jobRecordAnswers.pop_front();
        if (a)
            form = *a;
        return a.has_value();
    }

    QStringList confirmations;             // the questions asked
    std::deque<bool> confirmationAnswers;  // empty queue = no

    bool askConfirmation(QWidget*, const QString& text) override
    {
        confirmations << text;
        if (confirmationAnswers.empty())
            return false;
        const bool a = confirmationAnswers.front();
        confirmationAnswers.pop_front();
        return a;
    }

    std::deque<QString> openAnswers;  // empty queue = cancel

    QString askOpenFile(QWidget*, const QString&, const QStringList&, const QString&) override
    {
        if (openAnswers.empty())
            return QString();
        QString a = openAnswers.front();
        openAnswers.pop_front();
        return a;
    }
};

#endif
