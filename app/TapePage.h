// The page "Fita": the azimuth tape of the satellite sheet, drawn
// ("Executar"), written to an image file ("Gravar Imagem"), printed at true
// size ("Imprimir") or written as a PDF ("Gravar PDF"), with the satellites
// checked in its list (searched by typing, toggled with Space, or checked by
// elevation with "Só os visíveis acima de N°"). The print also carries the
// marks to set the tape by: the site's declination on the job's date and
// each satellite's shadow moment.
#ifndef PARVOLIN_TAPEPAGE_H
#define PARVOLIN_TAPEPAGE_H

#include "job/JobModel.h"
#include "sheet/Sheet.h"
#include "tape/ImageExport.h"
#include "tape/TapeDrawing.h"
#include "tape/TapePrinting.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CheckList;
class ImageView;
class QCheckBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class UpDown;

class TapePage : public QWidget {
    Q_OBJECT
public:
    // Builds the page's controls; the tape marks the satellites of the
    // job's sheet and prints the job's place. Build it inside the window:
    // the captions take their sizes from the window's font.
    TapePage(const JobModel& job, QWidget* parent);

    // Handlers.
    void drawTape();   // "Executar"
    void saveImage();  // "Gravar Imagem"
    void print();      // "Imprimir"
    void savePdf();    // "Gravar PDF"
    void setAllSatellitesChecked(bool checked);  // "Marcar todos", "Desmarcar todos"
    // "Só os visíveis acima de N°": checks the satellites whose elevation
    // (the sheet's, or else computed for the job's site) is above N,
    // unchecks the others.
    void checkVisibleAbove();

    // The satellite list from the sheet as it is now: the rows that have an
    // azimuth, each checked unless the user unchecked that name.
    void refreshSatelliteList();

protected:
    // The list follows the sheet as the page comes into view.
    void showEvent(QShowEvent* event) override;

private:
    // The tape's room grows as far as the tape drawn (or one at the default
    // resolution) needs; a taller window then gives the rest to the list.
    void fitTapeRoom();
    // The elevation of a satellite sheet row in degrees: its cell, or else
    // computed for the job's site; none without either.
    std::optional<double> rowElevation(int row) const;
    // The sheet's cells with the azimuth of an unchecked satellite left
    // empty, so that every drawing skips it.
    tape::CellText checkedCells() const;
    // What the print and the PDF show; reads and parses the edits as
    // "Executar" does.
    tape::TapePrintContent printContent();
    // "Diâmetro do tubo (mm)": π × diameter into the perimeter.
    void diameterTyped(const QString& text);
    void checkDiameter();

    const JobModel& m_job;
    QScrollArea* m_tapeScrollArea;
    ImageView* m_tapeView;
    QLineEdit* m_perimeterEdit;  // mm
    QLineEdit* m_fontSizeEdit;   // of the scale, points
    UpDown* m_fontSizeSpinner;
    QCheckBox* m_boldCheck;
    QPushButton* m_drawButton;
    QPushButton* m_saveImageButton;
    QLineEdit* m_resolutionEdit;  // dpi, hidden
    QLineEdit* m_diameterEdit;    // of the pole, mm
    CheckList* m_satelliteList;
    QPushButton* m_checkAllButton;
    QPushButton* m_uncheckAllButton;
    QPushButton* m_visibleButton;
    QLineEdit* m_visibleEdit;  // N, degrees
    QPushButton* m_printButton;
    QPushButton* m_savePdfButton;

    QSet<QString> m_uncheckedNames;
    // The diameter text last refused, so that one mistake gives one box.
    QString m_refusedDiameter;
    // Keeps what the print dialog chose for the next print.
    std::shared_ptr<QPrinter> m_printer;
    QString m_pdfFileName;

    // The image's save dialog offers the type and name last confirmed.
    int m_imageFileType = tape::kDefaultImageFileType;
    QString m_imageFileName;
};

#endif
