// The table view behind both sheets: a QTableView over a Sheet. Row 0 of
// the sheet is the header row and is drawn by the horizontal header
// (section c shows cell (c, 0)); data row r of the sheet is model row
// r - 1. Whole rows are selected, nothing is edited in place.
//
// Everything outside addresses cells as the sheet does, (column, row) with
// row 0 the header; model rows appear only inside the view.
#ifndef PARVOLIN_TABLEVIEW_H
#define PARVOLIN_TABLEVIEW_H

#include "sheet/Sheet.h"
#include "sheet/TypeAhead.h"

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>

#include <functional>

// The model the view shows: the sheet's data rows, its header row as the
// horizontal header's titles.
class SheetModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Presets horizontal left and vertical top; the handler may change both.
    using AlignmentHandler =
        std::function<void(int row, int col, Qt::Alignment& horizontal, Qt::Alignment& vertical)>;

    explicit SheetModel(QObject* parent = nullptr);

    const Sheet& sheet() const { return m_sheet; }
    // Model rows are sheet rows - 1.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The alignment of a cell by sheet row and column (row 0 = header).
    Qt::Alignment alignment(int row, int col) const;
    void setAlignmentHandler(AlignmentHandler handler);
    // A data cell's tooltip by sheet row and column; none by default.
    using ToolTipHandler = std::function<QString(int row, int col)>;
    void setToolTipHandler(ToolTipHandler handler) { m_toolTip = std::move(handler); }

private:
    friend class TableView;
    // Tells the views what changed since the sizes last reported.
    void publishChanges();
    void publishCell(int col, int row);

    Sheet m_sheet;
    int m_shownRows = 0;  // data rows the views know of
    int m_shownCols = 0;
    AlignmentHandler m_alignment;
    ToolTipHandler m_toolTip;
};

class TableView : public QTableView {
    Q_OBJECT
public:
    // Raised before a data row becomes current (by a click on any cell, the
    // current row's too, or by the keyboard), with the cell's sheet column
    // and row. Clearing canSelect refuses the move; so does an error leaving
    // the handler, which is shown in the standard error box.
    using SelectCellHandler = std::function<void(int col, int row, bool& canSelect)>;

    explicit TableView(QWidget* parent = nullptr);

    const Sheet& sheet() const { return m_model->sheet(); }
    SheetModel* sheetModel() const { return m_model; }

    // Changes the sheet through plain code, then tells the view, also when
    // f throws (what f had written stays).
    template <class F>
    void modifySheet(F&& f)
    {
        struct Publish {
            TableView* view;
            ~Publish() { view->afterSheetChange(); }
        } publish{this};
        f(m_model->m_sheet);
    }
    void setSheet(const Sheet& sheet);

    int rowCount() const { return sheet().rowCount(); }
    int colCount() const { return sheet().colCount(); }
    void setRowCount(int rows);
    void setColCount(int cols);
    QString cell(int col, int row) const { return sheet().cell(col, row); }
    void setCell(int col, int row, const QString& text);

    // The sheet row of the current row, or -1 when there is none.
    int currentRow() const;
    // Makes a data row current (and selected) without a selection event.
    void setCurrentRowSilently(int row, int col = 0);

    void setSelectCellHandler(SelectCellHandler handler) { m_selectCell = std::move(handler); }
    void setAlignmentHandler(SheetModel::AlignmentHandler handler);

    // Column widths from column 0; columns beyond keep the default width.
    void setColumnWidths(const QList<int>& widths);

    // Type-ahead on a column (-1, the default, leaves Qt's own search):
    // letters typed in quick succession move the current row to the first
    // row whose cell in that column starts with them, with the selection
    // event as for a click. A prefix that matches no row moves nothing.
    void setTypeAheadColumn(int column) { m_typeAheadColumn = column; }
    void keyboardSearch(const QString& search) override;
    // The steady clock in milliseconds that tells letters typed in quick
    // succession from a pause; tests give one they move themselves.
    using SteadyClockMs = std::function<qint64()>;
    void setTypingClock(SteadyClockMs clock) { m_typingClock = std::move(clock); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;

private:
    friend class GatedSelectionModel;
    void afterSheetChange();
    // Asks the handler whether the model index may become current.
    bool mayBecomeCurrent(const QModelIndex& index);

    SheetModel* m_model;
    SelectCellHandler m_selectCell;
    bool m_silent = false;        // programmatic moves raise no event
    bool m_inMousePress = false;  // a press raises the event for the current cell too
    bool m_refused = false;       // the handler refused: no selection until the next press or key
    int m_typeAheadColumn = -1;
    TypedPrefix m_typed;
    SteadyClockMs m_typingClock;
    int m_typeAheadRow = -1;      // the row the letters typed so far last reached
    bool m_inTypeAhead = false;   // type-ahead raises the event for the current row too
};

#endif
