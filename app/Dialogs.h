// The one seam through which the window shows standard dialogs and message
// boxes. The program uses the Qt implementation; tests install a fake that
// records what would have been shown and answers without a modal loop.
#ifndef PARVOLIN_DIALOGS_H
#define PARVOLIN_DIALOGS_H

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

class QAbstractButton;
class QPrinter;
class QWidget;
struct GridBoundsText;

struct SaveFileRequest {
    QString caption;
    QStringList filters;      // "Arquivo htm (*.htm)" style, shown in this order
    int selectedFilter = 0;   // index into filters
    QString defaultSuffix;    // appended to a name typed without an extension
    QString directory;
    QString fileName;
};

// Opens the save dialog on the file last written, when there is one.
void StartAtLastFile(SaveFileRequest& request, const QString& lastFile);
// A PDF file's request: the caption, the PDF filter and suffix, the
// documents folder and defaultName, or the file last written.
SaveFileRequest PdfSaveRequest(const QString& caption, const QString& defaultName, const QString& lastFile);

struct SaveFileAnswer {
    QString path;             // full path, suffix already applied
    int selectedFilter = 0;
};

// The form of "Gravar serviço", and of a saved job edited: the texts as
// typed, read by the page that asked (app/JobRecordForm.h).
struct JobRecordFormText {
    QString caption;  // the dialog's title
    QString summary;  // the job it is: place, satellite, date (not edited)
    QString customer, phone, address, installer;
    QString level, quality, mer;  // the readings: signal level and quality in %, MER in dB
    QString notes;
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // The standard error box: error icon, caption "Parvolin", the text as given.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A plain information box, caption "Parvolin".
    virtual void showInformation(QWidget* parent, const QString& text) = 0;
    // nullopt when the user cancels.
    virtual std::optional<SaveFileAnswer> askSaveFile(QWidget* parent, const SaveFileRequest& request) = 0;
    // The empty text when the user cancels.
    virtual QString askDirectory(QWidget* parent, const QString& caption, const QString& start) = 0;
    // The standard print dialog on printer; true when the user confirms.
    virtual bool askPrint(QWidget* parent, QPrinter& printer) = 0;
    // Qt's print preview of what paint draws on printer, from which the user
    // prints; true when the user printed. paint's errors are shown in the
    // standard error box.
    virtual bool askPrintPreview(QWidget* parent, QPrinter& printer,
                                 const std::function<void(QPrinter&)>& paint) = 0;

    // The bounds and step of the grid of look angles for the named
    // satellite, offered as bounds holds them; true when the user confirms,
    // bounds then holding what was typed.
    virtual bool askGridBounds(QWidget* parent, const QString& satellite, GridBoundsText& bounds) = 0;

    // The job record's form, offered as form holds it; true when the user
    // saves, form then holding what was typed.
    virtual bool askJobRecord(QWidget* parent, JobRecordFormText& form) = 0;
    // A question answered yes or no, caption "Parvolin"; true for yes.
    virtual bool askConfirmation(QWidget* parent, const QString& text) = 0;
    // The open dialog; the empty text when the user cancels.
    virtual QString askOpenFile(QWidget* parent, const QString& caption, const QStringList& filters,
                                const QString& directory) = 0;
};

// The path with ".suffix" appended when its file name has no extension, as
// a save dialog does with a name typed without one.
QString WithDefaultSuffix(const QString& path, const QString& suffix);

// Lets the print dialogs offer printing to a PDF file on a machine with no
// printer: the printer's output then becomes a PDF file, "parvolin.pdf" in
// documentsFolder, unless it already has a file. A printer that has one, or
// a machine with printers, keeps what it has. Part of the printing module
// (PrintModule.cpp).
void OfferPdfWithoutPrinters(QPrinter& printer, bool printersInstalled, const QString& documentsFolder);

// The seam in force (the Qt one unless a test installed another).
DialogSeam& Dialogs();
// Installs a seam (not owned); nullptr puts the Qt one back.
void SetDialogs(DialogSeam* seam);

// The text of the standard error box for a message: a full stop is added
// after a message that ends in a letter or a digit.
QString StandardErrorText(const QString& message);

// Shows the exception currently being handled in the standard error box.
// Called from the one place that catches what leaves a handler.
void ShowCurrentException(QWidget* parent);

// Runs a handler; an error that leaves it is shown in the standard error box
// and the program goes on.
template <class F>
void RunHandler(QWidget* parent, F&& handler)
{
    try {
        handler();
    } catch (...) {
        ShowCurrentException(parent);
    }
}

// Runs handler through RunHandler on every click of button, an error shown
// over the window that owner sits in at that moment; the connection ends
// with owner.
void ConnectHandler(QAbstractButton* button, QWidget* owner, std::function<void()> handler);

#endif
