#include "app/SheetLook.h"

#include "formats/Contrast.h"
#include "formats/SansFont.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

const QColor kGridColour(0xC0, 0xC0, 0xC0);  // silver
const QColor kRankMarkColour(0xFF, 0xFF, 0x00);

// The application's style with the sheets' grid colour and a column border
// grab exactly as wide as the one HeaderClickSorts leaves alone.
class SheetStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Table_GridLineColor)
            return static_cast<int>(kGridColour.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_HeaderGripMargin)
            return kColumnBorderGrab;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style for every sheet, living as long as the application, so that no
// widget outlives the style it draws with.
QStyle* sheetStyle()
{
    static QPointer<SheetStyle> style;
    if (!style) {
        style = new SheetStyle;
        style->setParent(qApp);
    }
    return style;
}

// Data rows alternate between the bands of SheetBandsOf; the current cell
// gets no focus frame, since the whole row is what is current.
class BandDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const SheetBands bands = SheetBandsOf(option->palette);
        option->backgroundBrush = index.row() % 2 == 0 ? bands.first : bands.second;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const SheetBands selection = SheetBandsOf(option->palette, group);
            option->palette.setColor(group, QPalette::Highlight, selection.highlight);
            option->palette.setColor(group, QPalette::HighlightedText, selection.highlightedText);
        }
        option->state &= ~QStyle::State_HasFocus;
    }
};

Qt::Alignment alignmentOf(const QVariant& v)
{
    if (!v.isValid())
        return Qt::AlignLeft | Qt::AlignTop;
    if (v.metaType() == QMetaType::fromType<Qt::Alignment>())
        return v.value<Qt::Alignment>();
    return Qt::Alignment(v.toInt());
}

// A small triangle pointing up (ascending) or down inside box.
QPolygonF triangle(const QRectF& box, SortDirection direction)
{
    if (direction == SortDirection::Ascending)
        return QPolygonF({QPointF(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft()});
    return QPolygonF({box.topLeft(), box.topRight(), QPointF(box.center().x(), box.bottom())});
}

} // namespace

HtmlColours SheetHtmlColours(const QPalette& palette)
{
    HtmlColours c = HtmlColours::fromPalette(palette);
    const SheetBands bands = SheetBandsOf(palette);
    c.band1 = bands.first;
    c.band2 = bands.second;
    return c;
}

SheetBands SheetBandsOf(const QPalette& palette, QPalette::ColorGroup group)
{
    const QColor text = palette.color(group, QPalette::Text);
    SheetBands b;
    b.second = Readable(palette.color(group, QPalette::Base), {text});
    const QColor tip = palette.color(group, QPalette::ToolTipBase);
    b.first = ContrastRatio(tip, text) >= kBodyTextContrast ? tip
                                                           : Readable(palette.color(group, QPalette::AlternateBase), {text});
    if (b.first == b.second)
        // A palette whose alternate base is its base: a faint tint of the
        // text keeps the rows apart.
        b.first = Readable(Blend(b.second, text, 0.08), {text});
    b.highlightedText = palette.color(group, QPalette::HighlightedText);
    b.highlight = Readable(palette.color(group, QPalette::Highlight), {b.highlightedText});
    return b;
}

QFont SheetFont()
{
    return SansFont(QStringLiteral("Tahoma"), 8);
}

SheetHeader::SheetHeader(SheetKind kind, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_kind(kind)
{
    // The clicks are this header's own (see mouseReleaseEvent).
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setDefaultSectionSize(64);
    setMinimumSectionSize(1);
    setSectionResizeMode(kind == SheetKind::Satellite ? QHeaderView::Interactive : QHeaderView::Fixed);
    setFont(SheetFont());
}

void SheetHeader::setSortMarks(const std::vector<SortKey>& keys)
{
    m_marks = keys;
    viewport()->update();
}

QSize SheetHeader::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), kSheetRowHeight);
}

void SheetHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Active, QPalette::Button));
    painter->setPen(kGridColour);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    QRect textRect = rect.adjusted(3, 2, -3, -1);
    int rank = 0;
    for (size_t i = 0; i < m_marks.size(); ++i) {
        if (m_marks[i].column != logicalIndex)
            continue;
        rank = static_cast<int>(i) + 1;
        const bool ranked = m_kind == SheetKind::Satellite;
        const QSizeF size = ranked ? QSizeF(13, 11) : QSizeF(9, 6);
        const QRectF box(rect.right() - 3 - size.width(), rect.top() + (rect.height() - size.height()) / 2,
                         size.width(), size.height());
        const QPolygonF mark = triangle(box, m_marks[i].direction);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(palette().color(QPalette::Active, QPalette::ButtonText), 0.8));
        painter->setBrush(ranked ? kRankMarkColour : palette().color(QPalette::Active, QPalette::ButtonText));
        painter->drawPolygon(mark);
        if (ranked) {
            QFont small = font();
            small.setPixelSize(8);
            small.setBold(true);
            painter->setFont(small);
            painter->setPen(Qt::black);
            // The wide half of the triangle holds the digit.
            const QRectF digit = m_marks[i].direction == SortDirection::Ascending
                                     ? box.adjusted(0, box.height() * 0.35, 0, 0)
                                     : box.adjusted(0, 0, 0, -box.height() * 0.35);
            painter->drawText(digit, Qt::AlignCenter, QString::number(rank));
        }
        painter->setRenderHint(QPainter::Antialiasing, false);
        textRect.setRight(static_cast<int>(box.left()) - 2);
        break;
    }

    if (model()) {
        const QString text = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
        const Qt::Alignment align = alignmentOf(model()->headerData(logicalIndex, Qt::Horizontal,
                                                                    Qt::TextAlignmentRole));
        painter->setFont(font());
        painter->setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        painter->drawText(textRect, static_cast<int>(align | Qt::TextSingleLine), text);
    }
    painter->restore();
}

void SheetHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_pressCol = event->button() == Qt::LeftButton ? logicalIndexAt(p) : -1;
    m_pressX = m_pressCol >= 0 ? p.x() - sectionViewportPosition(m_pressCol) : 0;
    QHeaderView::mousePressEvent(event);
}

void SheetHeader::mouseReleaseEvent(QMouseEvent* event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    HeaderClick click;
    click.pressCol = m_pressCol;
    click.releaseCol = rect().contains(p) ? logicalIndexAt(p) : -1;
    click.x = m_pressX;
    click.width = m_pressCol >= 0 ? sectionSize(m_pressCol) : 0;
    click.resizableColumns = m_kind == SheetKind::Satellite;
    click.dataRows = model() ? model()->rowCount() : 0;
    m_pressCol = -1;
    if (HeaderClickSorts(click))
        emit sortClicked(click.releaseCol, event->modifiers().testFlag(Qt::ShiftModifier));
}

SheetSorter::SheetSorter(SheetHeader* header, SortFunction sort)
    : QObject(header), m_header(header), m_sort(std::move(sort))
{
    connect(header, &SheetHeader::sortClicked, this, &SheetSorter::click);
}

std::vector<SortKey> SheetSorter::keys() const
{
    if (m_header->kind() == SheetKind::City)
        return m_city.keys(m_header->count());
    return m_satellite.keys();
}

void SheetSorter::click(int col, bool shift)
{
    if (m_header->kind() == SheetKind::City) {
        m_city.click(col);
        m_header->setSortMarks({SortKey{col, m_city.direction()}});
    } else {
        m_satellite.click(col, shift);
        m_header->setSortMarks(m_satellite.keys());
    }
    if (m_sort)
        m_sort(keys());
}

SheetHeader* ApplySheetLook(QTableView* view, SheetKind kind, SheetSorter::SortFunction sort)
{
    view->setStyle(sheetStyle());
    view->setFont(SheetFont());
    view->setItemDelegate(new BandDelegate(view));
    view->setShowGrid(true);
    view->setGridStyle(Qt::SolidLine);
    view->setAlternatingRowColors(false);
    view->setWordWrap(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* rows = view->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kSheetRowHeight);

    // The new header takes over the widths the view had.
    QList<int> widths;
    if (QHeaderView* old = view->horizontalHeader()) {
        for (int c = 0; c < old->count(); ++c)
            widths << old->sectionSize(c);
    }
    auto* header = new SheetHeader(kind, view);
    header->setStyle(sheetStyle());
    view->setHorizontalHeader(header);
    for (int c = 0; c < widths.size() && c < header->count(); ++c)
        header->resizeSection(c, widths[c]);
    new SheetSorter(header, std::move(sort));
    return header;
}
