// The sheets' look, alignment and sorting, and the commands that hand the
// satellite sheet to the outside world: "Imprimir" and "Gravar".
#include "app/MainWindow.h"

#include "app/Dialogs.h"
#include "app/SheetPrinting.h"
#include "sheet/SheetAlignment.h"
#include "formats/SheetHtml.h"
#include "app/SheetLook.h"
#include "app/TableView.h"

#include <QDate>
#include <QPrinter>
#include <QPushButton>

namespace {

// The view's own alignment query, the one the screen answers from.
std::function<bool(int, int)> rightAlignedIn(const TableView* grid)
{
    return [grid](int row, int col) { return grid->sheetModel()->alignment(row, col).testFlag(Qt::AlignRight); };
}

SheetSorter::SortFunction sortRowsOf(TableView* grid)
{
    return [grid](const std::vector<SortKey>& keys) {
        grid->modifySheet([&](Sheet& sheet) { SortSheet(sheet, keys); });
    };
}

} // namespace

void TForm1::setUpSheets()
{
    ApplySheetLook(Grid1, SheetKind::Satellite, sortRowsOf(Grid1));
    ApplySheetLook(Grid2, SheetKind::City, sortRowsOf(Grid2));
    Grid1->setAlignmentHandler([this](int row, int col, Qt::Alignment& h, Qt::Alignment& v) {
        Grid1GetAlignment(row, col, h, v);
    });
    Grid2->setAlignmentHandler([this](int row, int col, Qt::Alignment& h, Qt::Alignment& v) {
        Grid2GetAlignment(row, col, h, v);
    });
    connect(Button2, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { Button3Click(); }); });
}

void TForm1::Grid1GetAlignment(int row, int col, Qt::Alignment& horizontal, Qt::Alignment& /*vertical*/)
{
    horizontal = SatelliteCellRightAligned(row, col) ? Qt::AlignRight : Qt::AlignLeft;
}

void TForm1::Grid2GetAlignment(int row, int col, Qt::Alignment& horizontal, Qt::Alignment& /*vertical*/)
{
    horizontal = CityCellRightAligned(row, col) ? Qt::AlignRight : Qt::AlignLeft;
}

void TForm1::Button2Click()
{
    // The printer keeps what the dialog chose for the next print.
    if (!m_printer)
        m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (!Dialogs().askPrint(this, *m_printer))
        return;
    PrintSheet(Grid1->sheet(), *m_printer, rightAlignedIn(Grid1), QDate::currentDate());
}

void TForm1::Button3Click()
{
    SaveFileRequest request;
    request.filters = QStringList{QStringLiteral("Arquivo htm (*.htm)")};
    request.defaultSuffix = QStringLiteral("htm");
    const auto answer = Dialogs().askSaveFile(this, request);
    if (!answer)
        return;
    SaveSheetAsHtml(Grid1->sheet(), answer->path, rightAlignedIn(Grid1), HtmlColours::fromPalette(Grid1->palette()));
}
