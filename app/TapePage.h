// The page "Fita": the azimuth tape of the satellite sheet, drawn
// ("Executar") and written to an image file ("Gravar Imagem").
#ifndef PARVOLIN_TAPEPAGE_H
#define PARVOLIN_TAPEPAGE_H

#include "sheet/Sheet.h"
#include "tape/ImageExport.h"

#include <QString>
#include <QWidget>

#include <functional>

class ImageView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class UpDown;

class TapePage : public QWidget {
    Q_OBJECT
public:
    // The satellite sheet as it is at the moment of asking.
    using SheetSource = std::function<const Sheet&()>;

    // Builds the page's controls; the tape marks the satellites that
    // satellites gives. Build it inside the window: the captions take their
    // sizes from the window's font.
    TapePage(SheetSource satellites, QWidget* parent);

    // Handlers.
    void drawTape();   // "Executar"
    void saveImage();  // "Gravar Imagem"

protected:
    // The scroll box follows the page's width; the rest keeps its place.
    void resizeEvent(QResizeEvent* event) override;

private:
    SheetSource m_satellites;
    QScrollArea* m_tapeScrollArea;
    ImageView* m_tapeView;
    QLineEdit* m_perimeterEdit;  // mm
    QLineEdit* m_fontSizeEdit;   // of the scale, points
    UpDown* m_fontSizeSpinner;
    QCheckBox* m_boldCheck;
    QPushButton* m_drawButton;
    QPushButton* m_saveImageButton;
    QLineEdit* m_resolutionEdit;  // dpi, hidden

    // The image's save dialog offers the type and name last confirmed.
    int m_imageFileType = tape::kDefaultImageFileType;
    QString m_imageFileName;
};

#endif
