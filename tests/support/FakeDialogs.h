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
};

#endif
