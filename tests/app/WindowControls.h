// The window's controls for a test, found by their object names as a user's
// script would find them: WindowControls ui(form); ui.satelliteSheet->...
#ifndef PARVOLIN_TESTS_WINDOWCONTROLS_H
#define PARVOLIN_TESTS_WINDOWCONTROLS_H

#include "app/ImageView.h"
#include "app/MainWindow.h"
#include "app/NumEdit.h"
#include "app/PointingPage.h"
#include "app/TableView.h"
#include "app/UpDown.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

struct WindowControls {
    // Builds the pages not yet shown, whose controls it finds too.
    explicit WindowControls(const MainWindow& window) : window(BuiltPages(window)) {}
    static const MainWindow& BuiltPages(const MainWindow& window)
    {
        window.tapePage();
        window.pointingPage();
        window.servicesPage();
        return window;
    }

    // The control of that type and object name; a missing one fails the
    // test and stops it, before anything is done to a null control.
    template <class T>
    T* find(const char* name) const
    {
        T* control = window.findChild<T*>(QLatin1String(name));
        if (!control) {
            ADD_FAILURE() << "the window has no " << T::staticMetaObject.className() << " named " << name;
            throw std::runtime_error(std::string("missing control ") + name);
        }
        return control;
    }

    const MainWindow& window;
    QTabWidget* pages = find<QTabWidget>("PageControl1");
    SheetsPage* sheetsPage = find<SheetsPage>("TabSheet1");  // "Planilhas"
    TapePage* tapePage = find<TapePage>("TabSheet2");        // "Fita"

    // "Planilhas"
    TableView* citySheet = find<TableView>("Grid2");
    TableView* satelliteSheet = find<TableView>("Grid1");
    QFrame* siteFrame = find<QFrame>("Bevel1");
    QLabel* placeCaption = find<QLabel>("Label3");
    QLabel* cityLabel = find<QLabel>("Label4");
    QLabel* stateLabel = find<QLabel>("Label21");
    QLabel* siteWarning = find<QLabel>("SiteWarning");
    QLabel* clockCaption = find<QLabel>("SheetClockCaption");
    QLabel* latitudeCaption = find<QLabel>("Label1");
    NumEdit* latitudeEdit = find<NumEdit>("PBNumEdit1");
    QLabel* longitudeCaption = find<QLabel>("Label2");
    NumEdit* longitudeEdit = find<NumEdit>("PBNumEdit2");
    QLabel* altitudeCaption = find<QLabel>("Label7");
    NumEdit* altitudeEdit = find<NumEdit>("PBNumEdit3");
    QPushButton* calculateButton = find<QPushButton>("Button1");     // "Calcular"
    QPushButton* printButton = find<QPushButton>("Button2");         // "Imprimir"
    QPushButton* saveButton = find<QPushButton>("Button3");          // "Gravar"
    QPushButton* perCityButton = find<QPushButton>("Button4");       // "Por cidade"
    QPushButton* perSatelliteButton = find<QPushButton>("Button7");  // "Por satélite"
    QPushButton* gridButton = find<QPushButton>("Button8");          // "Grade"

    // "Fita"
    QScrollArea* tapeScrollArea = find<QScrollArea>("ScrollBox1");
    ImageView* tapeView = find<ImageView>("Image1");
    QLabel* perimeterCaption = find<QLabel>("Label5");
    QLineEdit* perimeterEdit = find<QLineEdit>("Edit1");  // mm
    QLabel* perimeterUnit = find<QLabel>("Label10");
    QLabel* fontSizeCaption = find<QLabel>("Label9");
    QLineEdit* fontSizeEdit = find<QLineEdit>("Edit3");
    UpDown* fontSizeSpinner = find<UpDown>("UpDown1");
    QCheckBox* boldCheck = find<QCheckBox>("CheckBox1");
    QPushButton* drawButton = find<QPushButton>("Button5");       // "Executar"
    QPushButton* saveImageButton = find<QPushButton>("Button6");  // "Gravar Imagem"
    QLabel* resolutionCaption = find<QLabel>("Label6");
    QLineEdit* resolutionEdit = find<QLineEdit>("Edit2");  // dpi, hidden
    QLabel* resolutionUnit = find<QLabel>("Label8");
    QLabel* diameterCaption = find<QLabel>("Label11");
    QLineEdit* diameterEdit = find<QLineEdit>("Edit4");  // mm
    QPushButton* tapePrintButton = find<QPushButton>("Button11");  // "Imprimir"
    QPushButton* savePdfButton = find<QPushButton>("Button12");    // "Gravar PDF"
    QLabel* satelliteListCaption = find<QLabel>("Label12");
    QListWidget* satelliteList = find<QListWidget>("ListBox1");
    QPushButton* checkAllButton = find<QPushButton>("Button9");     // "Marcar todos"
    QPushButton* uncheckAllButton = find<QPushButton>("Button10");  // "Desmarcar todos"
    QPushButton* visibleAboveButton = find<QPushButton>("Button13");  // "Só os visíveis acima de"
    QLineEdit* visibleAboveEdit = find<QLineEdit>("Edit5");            // its N, degrees

    // "Apontamento"
    PointingPage* pointingPage = find<PointingPage>("TabSheet3");
    QDateEdit* dateEdit = find<QDateEdit>("DateEdit");
    QLineEdit* satelliteField = find<QLineEdit>("SatelliteField");
    QLineEdit* trueAzimuthField = find<QLineEdit>("TrueAzimuthField");
    QLineEdit* declinationField = find<QLineEdit>("DeclinationField");
    QLineEdit* magneticAzimuthField = find<QLineEdit>("MagneticAzimuthField");
    QLineEdit* elevationField = find<QLineEdit>("ElevationField");
    QLineEdit* skewField = find<QLineEdit>("SkewField");
    QLineEdit* shadowTimeField = find<QLineEdit>("ShadowTimeField");
    QLabel* pointingLine = find<QLabel>("PointingLine");
    QLabel* zoneLine = find<QLabel>("ZoneLine");
    QPushButton* saveFigureButton = find<QPushButton>("SaveFigureButton");  // "Gravar figura"
    SkyWidget* skyView = find<SkyWidget>("SkyView");                        // "Céu"
    QScrollArea* pointingColumn = find<QScrollArea>("PointingColumn");      // the captions and fields
    QPushButton* jobSheetButton = find<QPushButton>("JobSheetButton");      // "Ficha de instalação"
    QAction* jobSheetPrintAction = find<QAction>("JobSheetPrintAction");    // "Imprimir..."
    QAction* jobSheetPdfAction = find<QAction>("JobSheetPdfAction");        // "Gravar PDF..."
    // "Interferência solar"
    QLineEdit* dishDiameterEdit = find<QLineEdit>("DishDiameterEdit");  // m
    QLineEdit* frequencyEdit = find<QLineEdit>("FrequencyEdit");        // GHz
    QComboBox* bandChoice = find<QComboBox>("BandChoice");              // "Banda Ku", "Banda C"
    QLabel* outageLine = find<QLabel>("OutageLine");
    QTableWidget* outageTable = find<QTableWidget>("OutageTable");
};

#endif
