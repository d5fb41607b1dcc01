#include "app/MainWindow.h"

#include "app/Dialogs.h"
#include "app/ImageView.h"
#include "app/NumEdit.h"
#include "formats/SansFont.h"
#include "app/TableView.h"
#include "app/BatchButtons.h"
#include "app/UpDown.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include <algorithm>

namespace {

template <class W>
W* place(W* widget, const char* name, int x, int y, int w, int h)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// A label that is as wide as its text when no size is given; a caption
// whose text needs more than the given width in this font gets it rather
// than being cut.
QLabel* makeLabel(QWidget* page, const char* name, const QString& text, int x, int y, int w = -1, int h = 13)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QLatin1String(name));
    if (w < 0) {
        label->move(x, y);
        label->adjustSize();
    } else {
        label->setGeometry(x, y, std::max(w, label->sizeHint().width()), h);
    }
    return label;
}

void setAutoSizedText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

QPushButton* makeButton(QWidget* page, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* button = place(new QPushButton(text, page), name, x, y, w, h);
    // No default button anywhere: Enter starts no command.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QString folderWithSeparator(QString folder)
{
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

Sheet TForm1::BuiltInSatelliteSheet()
{
    return Sheet::withTitles({QStringLiteral("Satelite"), QStringLiteral("Posição"), QStringLiteral("Azimute"),
                              QStringLiteral("Elevação"), QStringLiteral("Hora Az."),
                              QStringLiteral("Polarização"), QString()},
                             100);
}

Sheet TForm1::BuiltInCitySheet()
{
    return Sheet::withTitles({QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("Latitude"),
                              QStringLiteral("Longitude"), QStringLiteral("Altitude")},
                             10);
}

TForm1::TForm1(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(folderWithSeparator(programFolder)), m_sunTime(TodaySunTime())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Parvolin v. 0.5 beta"));
    setFont(SansFont(QStringLiteral("MS Sans Serif"), 8));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(PageControl1);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Planilhas"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Fita"));
    buildSheetsPage();
    buildTapePage();
    PageControl1->setCurrentIndex(0);

    resize(790, 504);
    move(190, 126);

    RunHandler(this, [this] { FormCreate(); });
}

void TForm1::buildSheetsPage()
{
    QWidget* page = TabSheet1;
    Grid2 = place(new TableView(page), "Grid2", 0, 8, 545, 201);
    Grid1 = place(new TableView(page), "Grid1", 0, 221, 545, 260);
    Grid1->setSheet(BuiltInSatelliteSheet());
    Grid2->setSheet(BuiltInCitySheet());
    Grid1->setColumnWidths({128, 64, 64, 64, 64, 64, 64});
    Grid2->setColumnWidths({192, 128, 64, 61, 67});

    Bevel1 = place(new QFrame(page), "Bevel1", 552, 13, 201, 150);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Label3 = makeLabel(page, "Label3", QStringLiteral("Local : "), 560, 16, 35, 13);
    Label4 = makeLabel(page, "Label4", QString(), 608, 16);
    Label21 = makeLabel(page, "Label21", QString(), 608, 32);

    Label1 = makeLabel(page, "Label1", QStringLiteral("Latitude"), 560, 51, 38, 13);
    PBNumEdit1 = place(new NumEdit(page), "PBNumEdit1", 616, 48, 68, 21);
    Label2 = makeLabel(page, "Label2", QStringLiteral("Longitude"), 560, 75, 47, 13);
    PBNumEdit2 = place(new NumEdit(page), "PBNumEdit2", 616, 72, 68, 21);
    Label7 = makeLabel(page, "Label7", QStringLiteral("Altitude"), 560, 99, 35, 13);
    PBNumEdit3 = place(new NumEdit(page), "PBNumEdit3", 616, 96, 68, 21);
    PBNumEdit1->setValue(-21);
    PBNumEdit2->setValue(-45);
    PBNumEdit3->setValue(0);
    Label1->setBuddy(PBNumEdit1);
    Label2->setBuddy(PBNumEdit2);
    Label7->setBuddy(PBNumEdit3);

    Button1 = makeButton(page, "Button1", QStringLiteral("Calcular"), 592, 127, 121, 30);
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    Button2 = makeButton(page, "Button2", QStringLiteral("Imprimir"), 552, 232, 75, 25);
    Button3 = makeButton(page, "Button3", QStringLiteral("Gravar"), 552, 264, 75, 25);

    QWidget::setTabOrder(PBNumEdit1, PBNumEdit2);
    QWidget::setTabOrder(PBNumEdit2, Button1);
    QWidget::setTabOrder(Button1, Grid1);
    QWidget::setTabOrder(Grid1, Grid2);
    QWidget::setTabOrder(Grid2, PBNumEdit3);
    QWidget::setTabOrder(PBNumEdit3, Button2);
    QWidget::setTabOrder(Button2, Button3);
    SetUpBatchButtons(*this);

    // Typing the first letters of a city's name finds it among thousands.
    Grid2->setTypeAheadColumn(0);
    Grid2->setSelectCellHandler([this](int col, int row, bool& canSelect) { Grid2SelectCell(col, row, canSelect); });
    Grid1->setSelectCellHandler([this](int col, int row, bool& canSelect) { Grid1SelectCell(col, row, canSelect); });
    connect(Button1, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { Button1Click(); }); });
    setUpSheets();
}

void TForm1::buildTapePage()
{
    QWidget* page = TabSheet2;
    ScrollBox1 = place(new QScrollArea(page), "ScrollBox1", 0, 0, 782, 385);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setWidgetResizable(false);
    Image1 = new ImageView;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->resize(ScrollBox1->viewport()->size());
    ScrollBox1->setWidget(Image1);
    // The scroll box follows the page's width; the rest keeps its place.
    page->installEventFilter(this);

    const QString decimal = QString(CurrentNumberLocale().decimal);
    Label5 = makeLabel(page, "Label5", QStringLiteral("Perimetro"), 8, 400);
    Edit1 = place(new QLineEdit(QStringLiteral("239") + decimal + QStringLiteral("389"), page), "Edit1", 96, 396, 73,
                  21);
    Label10 = makeLabel(page, "Label10", QStringLiteral("Milimetros"), 176, 400);
    Label5->setBuddy(Edit1);

    Label9 = makeLabel(page, "Label9", QStringLiteral("Tamanho Fonte"), 8, 428);
    Edit3 = place(new QLineEdit(page), "Edit3", 96, 424, 41, 21);
    UpDown1 = place(new UpDown(page), "UpDown1", 137, 424, 16, 21);
    UpDown1->setRange(2, 100);
    UpDown1->setPosition(25);
    UpDown1->setAssociate(Edit3);
    Label9->setBuddy(Edit3);

    CheckBox1 = place(new QCheckBox(QStringLiteral("Negrito"), page), "CheckBox1", 176, 426, 97, 17);

    Button5 = makeButton(page, "Button5", QStringLiteral("Executar"), 296, 394, 113, 25);
    Button6 = makeButton(page, "Button6", QStringLiteral("Gravar Imagem"), 296, 422, 113, 25);

    // Every tape is drawn at 300 dpi: the resolution can be neither seen
    // nor changed.
    Label6 = makeLabel(page, "Label6", QStringLiteral("Resolução :"), 424, 400);
    Edit2 = place(new QLineEdit(QStringLiteral("300"), page), "Edit2", 488, 396, 41, 21);
    Label8 = makeLabel(page, "Label8", QStringLiteral("dpi"), 536, 400);
    Label6->setBuddy(Edit2);
    for (QWidget* w : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Label8)}) {
        w->setEnabled(false);
        w->hide();
    }

    QWidget::setTabOrder(Edit1, Edit3);
    QWidget::setTabOrder(Edit3, CheckBox1);
    QWidget::setTabOrder(CheckBox1, Button5);
    QWidget::setTabOrder(Button5, Button6);

    connect(Button5, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { Button5Click(); }); });
    connect(Button6, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { Button6Click(); }); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TabSheet2 && event->type() == QEvent::Resize)
        ScrollBox1->resize(TabSheet2->width(), ScrollBox1->height());
    return QMainWindow::eventFilter(watched, event);
}

Site TForm1::site() const
{
    Site s;
    s.lat = PBNumEdit1->value();
    s.lon = PBNumEdit2->value();
    s.altMetres = PBNumEdit3->value();
    return s;
}

void TForm1::FormCreate()
{
    // The probe succeeds only where the decimal separator is the point; the
    // decimal-point pair is then tried, and anything going wrong there falls
    // back silently to the decimal-comma pair.
    try {
        StrToFloat(QStringLiteral("1.99"));
        Grid1->LoadTableFile(m_programFolder + QStringLiteral("satelite.csv"));
        Grid2->LoadTableFile(m_programFolder + QStringLiteral("municipios.csv"));
        return;
    } catch (...) {
    }
    // Start again from the built-in sheets, so that the comma pair is not laid
    // over cells left by the point pair.
    Grid1->setSheet(BuiltInSatelliteSheet());
    Grid2->setSheet(BuiltInCitySheet());
    Grid1->LoadTableFile(m_programFolder + QStringLiteral("satelite_vg.csv"));
    Grid2->LoadTableFile(m_programFolder + QStringLiteral("municipios_vg.csv"));
}

void TForm1::Grid2SelectCell(int /*col*/, int row, bool& /*canSelect*/)
{
    const long double lat = StrToFloat(Grid2->cell(2, row));
    const long double lon = StrToFloat(Grid2->cell(3, row));
    const long double alt = StrToFloat(Grid2->cell(4, row));
    setAutoSizedText(Label4, Grid2->cell(0, row));
    setAutoSizedText(Label21, Grid2->cell(1, row));
    PBNumEdit1->setValue(lat);
    PBNumEdit2->setValue(lon);
    PBNumEdit3->setValue(alt);
}

void TForm1::Grid1SelectCell(int /*col*/, int /*row*/, bool& /*canSelect*/)
{
    // Choosing a satellite row only moves the highlight.
}

void TForm1::Button1Click()
{
    const Site s = site();
    Grid1->modifySheet([&](Sheet& sheet) { CalculateSheet(sheet, s, m_sunTime); });
}
