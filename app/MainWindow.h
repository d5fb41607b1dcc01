// The one window of the program, Form1: the page "Planilhas" with the city
// sheet, the satellite sheet and the site, and the page "Fita" with the
// azimuth tape's controls.
#ifndef PARVOLIN_UNIT1_H
#define PARVOLIN_UNIT1_H

#include "tape/ImageExport.h"
#include "sheet/SheetCalculation.h"
#include "batch/BatchExport.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class ImageView;
class NumEdit;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TableView;
class UpDown;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds every control, then runs FormCreate; an error leaving it is
    // shown in the standard error box and the window opens all the same.
    // programFolder is where the table files are looked up; the empty text
    // means the folder of the program file.
    explicit TForm1(const QString& programFolder = QString(), QWidget* parent = nullptr);

    // The sheets before any file is loaded: their titles and empty rows.
    static Sheet BuiltInSatelliteSheet();  // 7 columns, 100 rows
    static Sheet BuiltInCitySheet();       // 5 columns, 10 rows

    // The folder of the table files, with its trailing separator.
    QString programFolder() const { return m_programFolder; }

    // The clock of the sun-time column (today's date and the system's bias
    // unless a test fixes them).
    void setSunTimeFunction(SunTimeFunction sunTime) { m_sunTime = std::move(sunTime); }
    const SunTimeFunction& sunTimeFunction() const { return m_sunTime; }

    // The site the edits hold now, read latitude, longitude, altitude in
    // that order. Throws ConversionError.
    Site site() const;

    // Handlers.
    void FormCreate();
    void Grid2SelectCell(int col, int row, bool& canSelect);
    void Grid1SelectCell(int col, int row, bool& canSelect);
    void Button1Click();
    // The sheets' alignment query: sets the horizontal alignment only.
    void Grid1GetAlignment(int row, int col, Qt::Alignment& horizontal, Qt::Alignment& vertical);
    void Grid2GetAlignment(int row, int col, Qt::Alignment& horizontal, Qt::Alignment& vertical);
    void Button2Click();  // "Imprimir"
    void Button3Click();  // "Gravar"
    void Button5Click();  // "Executar": draws the tape
    void Button6Click();  // "Gravar Imagem": writes it to a file

    // Controls, named as their object names.
    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "Planilhas"
    QWidget* TabSheet2;  // "Fita"

    TableView* Grid2;    // city sheet
    TableView* Grid1;    // satellite sheet
    QFrame* Bevel1;
    QLabel* Label3;
    QLabel* Label4;      // chosen city
    QLabel* Label21;     // its state
    QLabel* Label1;
    NumEdit* PBNumEdit1; // latitude, degrees
    QLabel* Label2;
    NumEdit* PBNumEdit2; // longitude, degrees
    QLabel* Label7;
    NumEdit* PBNumEdit3; // altitude, metres
    QPushButton* Button1; // "Calcular"
    QPushButton* Button2; // "Imprimir"
    QPushButton* Button3; // "Gravar"
    // Batch export, under "Gravar" (Unit1Batch.cpp).
    QPushButton* Button4; // "Por cidade"
    QPushButton* Button7; // "Por satélite"
    QPushButton* Button8; // "Grade"
    void Button4Click();
    void Button7Click();
    void Button8Click();
    QString batchFolder;  // the folder last chosen for a batch
    // How the batches run (threads; tests add a hook that holds a phase
    // open). The dialog's cancel is added to it for each batch.
    void setBatchRun(BatchRun run) { m_batchRun = std::move(run); }
    const BatchRun& batchRun() const { return m_batchRun; }
    // A steady clock in milliseconds, read by a batch's progress dialog to
    // decide when it shows; tests give one they move themselves.
    using SteadyClockMs = std::function<qint64()>;
    void setProgressClock(SteadyClockMs clock) { m_progressClock = std::move(clock); }
    const SteadyClockMs& progressClock() const { return m_progressClock; }

    QScrollArea* ScrollBox1;
    ImageView* Image1;
    QLabel* Label5;
    QLineEdit* Edit1;    // perimeter, mm
    QLabel* Label10;
    QLabel* Label9;
    QLineEdit* Edit3;    // font size of the scale
    UpDown* UpDown1;
    QCheckBox* CheckBox1;
    QPushButton* Button5; // "Executar"
    QPushButton* Button6; // "Gravar Imagem"
    QLabel* Label6;
    QLineEdit* Edit2;    // resolution, dpi (hidden)
    QLabel* Label8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSheetsPage();
    void buildTapePage();
    // Look, alignment and sorting of both sheets, "Imprimir" and "Gravar".
    void setUpSheets();

    QString m_programFolder;
    SunTimeFunction m_sunTime;
    // The printer of the print dialog, kept with its choices between prints.
    std::shared_ptr<QPrinter> m_printer;
    // The tape image's save dialog offers the type and name last confirmed.
    int m_imageFileType = tape::kDefaultImageFileType;
    QString m_imageFileName;
    BatchRun m_batchRun;
    SteadyClockMs m_progressClock;
};

#endif
