// The page "Apontamento": for the site of the page "Planilhas" and the
// satellite current in its sheet, on a date, the true and magnetic azimuths,
// the elevation, the skew and the shadow time in read-only fields, a plain
// sentence under them, and the sky chart (sky/SkyView.h). It follows the
// site and the satellite as they change; "Calcular" need not be pressed.
#ifndef PARVOLIN_POINTINGPAGE_H
#define PARVOLIN_POINTINGPAGE_H

#include "sky/Pointing.h"
#include "sky/SkyView.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class SheetsPage;

// The chart on the page: draws the scene at its own size.
class SkyWidget : public QWidget {
    Q_OBJECT
public:
    explicit SkyWidget(QWidget* parent);
    void setScene(SkyScene scene);
    const SkyScene& scene() const { return m_scene; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkyScene m_scene;
};

class PointingPage : public QWidget {
    Q_OBJECT
public:
    // Today's date; tests give a fixed one.
    using DateClock = std::function<QDate()>;

    // Follows sheets; reads the magnetic model (WMM*.COF) from programFolder.
    PointingPage(const SheetsPage& sheets, const QString& programFolder, QWidget* parent);

    // A new clock, and its today in "Data".
    void setClock(DateClock clock);

    // Reads the site, the satellite and the date again and shows the result.
    void refresh();
    const PointingFields& fields() const { return m_fields; }

    // "Gravar figura" (and a right-click on the chart): the chart as a PNG
    // file through the save dialog.
    void saveFigure();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* addField(const char* captionName, const QString& caption, const char* fieldName, int row);

    const SheetsPage& m_sheets;
    MagneticModelFile m_magnetic;
    DateClock m_clock;
    PointingFields m_fields;

    QDateEdit* m_dateEdit;
    QLineEdit* m_satelliteField;
    QLineEdit* m_trueAzimuthField;
    QLineEdit* m_declinationField;
    QLineEdit* m_magneticAzimuthField;
    QLineEdit* m_elevationField;
    QLineEdit* m_skewField;
    QLineEdit* m_shadowTimeField;
    QLabel* m_line;
    QLabel* m_zoneLine;
    QPushButton* m_saveFigureButton;
    SkyWidget* m_sky;
    QString m_figureFile;  // the last one written, where the dialog opens next
};

#endif
