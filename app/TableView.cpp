#include "app/TableView.h"

#include "app/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

SheetModel::SheetModel(QObject* parent) : QAbstractTableModel(parent) {}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shownRows;
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shownCols;
}

Qt::Alignment SheetModel::alignment(int row, int col) const
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignTop;
    if (m_alignment)
        m_alignment(row, col, horizontal, vertical);
    return horizontal | vertical;
}

void SheetModel::setAlignmentHandler(AlignmentHandler handler)
{
    m_alignment = std::move(handler);
    if (m_shownRows > 0 && m_shownCols > 0)
        emit dataChanged(index(0, 0), index(m_shownRows - 1, m_shownCols - 1), {Qt::TextAlignmentRole});
    if (m_shownCols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_shownCols - 1);
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_sheet.cell(index.column(), row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(row, index.column()));
    case Qt::ToolTipRole:
        if (m_toolTip) {
            const QString tip = m_toolTip(row, index.column());
            if (!tip.isEmpty())
                return tip;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_sheet.cell(section, 0);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(0, section));
    default:
        return QVariant();
    }
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SheetModel::publishChanges()
{
    // The views are told the sizes step by step, so that rowCount() always
    // answers what they were last told.
    const int rows = std::max(m_sheet.rowCount() - 1, 0);
    const int cols = m_sheet.colCount();
    if (rows > m_shownRows) {
        beginInsertRows(QModelIndex(), m_shownRows, rows - 1);
        m_shownRows = rows;
        endInsertRows();
    } else if (rows < m_shownRows) {
        beginRemoveRows(QModelIndex(), rows, m_shownRows - 1);
        m_shownRows = rows;
        endRemoveRows();
    }
    if (cols > m_shownCols) {
        beginInsertColumns(QModelIndex(), m_shownCols, cols - 1);
        m_shownCols = cols;
        endInsertColumns();
    } else if (cols < m_shownCols) {
        beginRemoveColumns(QModelIndex(), cols, m_shownCols - 1);
        m_shownCols = cols;
        endRemoveColumns();
    }
    if (rows > 0 && cols > 0)
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    if (cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
}

void SheetModel::publishCell(int col, int row)
{
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

// Lets the view's selection event decide before the current index moves.
class GatedSelectionModel final : public QItemSelectionModel {
public:
    GatedSelectionModel(QAbstractItemModel* model, TableView* view)
        : QItemSelectionModel(model, view), m_view(view)
    {
    }

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (m_view->mayBecomeCurrent(index))
            QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TableView* m_view;
};

TableView::TableView(QWidget* parent) : QTableView(parent), m_model(new SheetModel(this))
{
    setModel(m_model);
    QItemSelectionModel* old = selectionModel();
    setSelectionModel(new GatedSelectionModel(m_model, this));
    delete old;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // Row heights, fonts and colours are the sheets' look (SheetLook).
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

void TableView::afterSheetChange()
{
    const bool wasSilent = m_silent;
    m_silent = true;
    m_model->publishChanges();
    m_silent = wasSilent;
    if (!currentIndex().isValid() && m_model->rowCount() > 0)
        setCurrentRowSilently(1);
}

void TableView::setSheet(const Sheet& sheet)
{
    modifySheet([&](Sheet& s) { s = sheet; });
}

void TableView::setRowCount(int rows)
{
    modifySheet([&](Sheet& s) { s.setRowCount(rows); });
}

void TableView::setColCount(int cols)
{
    modifySheet([&](Sheet& s) { s.setColCount(cols); });
}

void TableView::setCell(int col, int row, const QString& text)
{
    m_model->m_sheet.setCell(col, row, text);
    m_model->publishCell(col, row);
}

int TableView::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : -1;
}

void TableView::setCurrentRowSilently(int row, int col)
{
    const QModelIndex i = m_model->index(row - 1, col);
    if (!i.isValid())
        return;
    const bool wasSilent = m_silent;
    m_silent = true;
    selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_silent = wasSilent;
}

void TableView::setAlignmentHandler(SheetModel::AlignmentHandler handler)
{
    m_model->setAlignmentHandler(std::move(handler));
}

void TableView::setColumnWidths(const QList<int>& widths)
{
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths[c]);
}

bool TableView::mayBecomeCurrent(const QModelIndex& index)
{
    if (m_silent || !index.isValid() || !m_selectCell)
        return true;
    if (index == currentIndex() && !m_inMousePress && !m_inTypeAhead)
        return true;
    bool canSelect = true;
    bool failed = true;
    RunHandler(window(), [&] {
        m_selectCell(index.column(), index.row() + 1, canSelect);
        failed = false;
    });
    if (failed)
        canSelect = false;
    m_refused = !canSelect;
    return canSelect;
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    m_refused = false;
    m_inMousePress = true;
    QTableView::mousePressEvent(event);
    m_inMousePress = false;
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    m_refused = false;
    QTableView::keyPressEvent(event);
}

void TableView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (m_refused)
        return;
    QTableView::setSelection(rect, command);
}

void TableView::keyboardSearch(const QString& search)
{
    if (m_typeAheadColumn < 0) {
        QTableView::keyboardSearch(search);
        return;
    }
    if (std::any_of(search.begin(), search.end(), [](QChar c) { return !c.isPrint(); }))
        return;
    if (!m_typingClock) {
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        m_typingClock = [started] { return started->elapsed(); };
    }
    if (m_typed.type(search, m_typingClock(), QApplication::keyboardInputInterval()))
        m_typeAheadRow = -1;
    const int row = FindRowByPrefix(sheet(), m_typeAheadColumn, m_typed.text());
    // Each letter that keeps to the row already reached chooses it only once.
    if (row < 1 || row == m_typeAheadRow)
        return;
    m_typeAheadRow = row;
    const QModelIndex current = currentIndex();
    const QModelIndex target = m_model->index(row - 1, current.isValid() ? current.column() : 0);
    // The selection model asks the handler first, as for a keyboard move;
    // explicit flags, so that a modifier held for a capital letter does not
    // change how the row is selected.
    m_inTypeAhead = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_inTypeAhead = false;
    if (currentIndex() == target)
        scrollTo(target);
}
