#include "app/SheetLook.h"
#include "formats/SansFont.h"

#include "tests/support/Palettes.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A view with the look over a plain model: the titles as header labels,
// rows of data; every sort the header asks for is recorded.
struct LookedView {
    QStandardItemModel model;
    QTableView view;
    SheetHeader* header = nullptr;
    std::vector<std::vector<SortKey>> sorts;

    LookedView(SheetKind kind, int dataRows, int cols)
    {
        model.setColumnCount(cols);
        model.setRowCount(dataRows);
        QStringList titles;
        for (int c = 0; c < cols; ++c)
            titles << QStringLiteral("T%1").arg(c);
        model.setHorizontalHeaderLabels(titles);
        view.setModel(&model);
        for (int c = 0; c < cols; ++c)
            view.setColumnWidth(c, 64 + 10 * c);
        header = ApplySheetLook(&view, kind, [this](const std::vector<SortKey>& k) { sorts.push_back(k); });
        view.resize(600, 300);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // A point in the header, x pixels from the left border of column col.
    QPoint at(int col, int x) const { return QPoint(header->sectionViewportPosition(col) + x, 10); }
    void click(int col, int x, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, mods, at(col, x));
    }
};

using D = SortDirection;

TEST(SansFont, ResolvesAsTheNamedFamilyBeforeItsStandIn)
{
    // The window's and the sheets' fonts name Windows families that are
    // seldom installed: each must come out as the family asked for when it
    // is there, else as the stand-in, exactly as when both are asked for.
    const QStringList installed = QFontDatabase::families();
    ASSERT_FALSE(installed.isEmpty());
    const QString present = installed.first();
    for (const QString& family : {QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"), present}) {
        for (const int points : {8, 12}) {
            for (const bool bold : {false, true}) {
                QFont font = SansFont(family, points);
                font.setBold(bold);
                QFont asked;
                asked.setFamilies({family, QStringLiteral("Liberation Sans")});
                asked.setStyleHint(QFont::SansSerif);
                asked.setPointSize(points);
                asked.setBold(bold);
                const QFontInfo got(font);
                const QFontInfo want(asked);
                const std::string what = family.toStdString() + " " + std::to_string(points) + (bold ? " bold" : "");
                EXPECT_EQ(got.family(), want.family()) << what;
                EXPECT_EQ(got.styleName(), want.styleName()) << what;
                EXPECT_EQ(got.pointSize(), points) << what;
                EXPECT_EQ(got.bold(), bold) << what;
            }
        }
    }
    EXPECT_EQ(SansFont(present, 8).families().value(0), present);
    EXPECT_EQ(QFontInfo(SansFont(present, 8)).family(), present);
}

TEST(SheetLook, SizesFontGridAndResizing)
{
    LookedView sat(SheetKind::Satellite, 3, 7);
    LookedView city(SheetKind::City, 3, 5);
    for (LookedView* v : {&sat, &city}) {
        EXPECT_EQ(v->header->height(), kSheetRowHeight);
        EXPECT_EQ(v->view.rowHeight(0), kSheetRowHeight);
        EXPECT_EQ(v->view.rowHeight(2), kSheetRowHeight);
        EXPECT_EQ(v->view.font().pointSize(), 8);
        EXPECT_EQ(QColor::fromRgba(static_cast<QRgb>(v->view.style()->styleHint(QStyle::SH_Table_GridLineColor,
                                                                                nullptr, &v->view))),
                  QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(v->view.selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(v->view.selectionMode(), QAbstractItemView::ExtendedSelection);
        // The widths set before the look stay.
        EXPECT_EQ(v->view.columnWidth(1), 74);
    }
    EXPECT_EQ(sat.header->sectionResizeMode(3), QHeaderView::Interactive);
    EXPECT_EQ(city.header->sectionResizeMode(3), QHeaderView::Fixed);
}

TEST(SheetLook, BandsHeaderColourAndRankMarksArePainted)
{
    LookedView v(SheetKind::Satellite, 4, 3);
    const QPalette pal = v.view.palette();
    v.click(1, 30);
    v.click(2, 30, Qt::ShiftModifier);
    ASSERT_NE(pal.color(QPalette::ToolTipBase), pal.color(QPalette::Base));
    v.view.clearSelection();
    v.view.setCurrentIndex(QModelIndex());
    const QImage clear = v.view.grab().toImage();
    const QPoint origin = v.view.viewport()->mapTo(&v.view, QPoint(0, 0));
    auto clearColour = [&](int row) {
        const QRect r = v.view.visualRect(v.model.index(row, 0));
        // Below the text, clear of the grid line.
        return clear.pixelColor(origin + QPoint(r.left() + 3, r.bottom() - 2));
    };
    EXPECT_EQ(clearColour(0), pal.color(QPalette::ToolTipBase));
    EXPECT_EQ(clearColour(1), pal.color(QPalette::Base));
    EXPECT_EQ(clearColour(2), pal.color(QPalette::ToolTipBase));
    EXPECT_EQ(clearColour(3), pal.color(QPalette::Base));

    auto yellowIn = [&](int col) {
        int yellow = 0;
        const int left = v.header->sectionViewportPosition(col);
        for (int x = left; x < left + v.header->sectionSize(col); ++x)
            for (int y = 0; y < v.header->height(); ++y)
                yellow += clear.pixelColor(QPoint(x, y) + v.header->mapTo(&v.view, QPoint(0, 0))) == QColor(Qt::yellow);
        return yellow;
    };
    EXPECT_EQ(yellowIn(0), 0);
    EXPECT_GT(yellowIn(1), 10);
    EXPECT_GT(yellowIn(2), 10);
    const QPoint headerCorner = v.header->mapTo(&v.view, QPoint(v.header->sectionViewportPosition(0) + 20, 18));
    EXPECT_EQ(clear.pixelColor(headerCorner), pal.color(QPalette::Button));
}

TEST(SheetLook, UnderADarkPaletteTheBandsAndTheSelectionAreTheReadableOnes)
{
    LookedView v(SheetKind::Satellite, 4, 3);
    const QPalette dark = DarkerPalette();
    v.view.setPalette(dark);
    v.view.clearSelection();
    v.view.setCurrentIndex(QModelIndex());
    v.view.selectionModel()->select(v.model.index(2, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QImage shown = v.view.grab().toImage();
    const QPoint origin = v.view.viewport()->mapTo(&v.view, QPoint(0, 0));
    auto colour = [&](int row) {
        const QRect r = v.view.visualRect(v.model.index(row, 0));
        return shown.pixelColor(origin + QPoint(r.left() + 3, r.bottom() - 2));
    };
    const SheetBands bands = SheetBandsOf(dark, v.view.isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    // Not the pale tooltip under white text.
    EXPECT_NE(colour(0), dark.color(QPalette::ToolTipBase));
    EXPECT_EQ(colour(0), bands.first);
    EXPECT_EQ(colour(1), bands.second);
    EXPECT_EQ(colour(2), bands.highlight);
    EXPECT_EQ(colour(3), bands.second);
}

TEST(SheetHeader, SatelliteClicksSortExceptNearABorder)
{
    LookedView v(SheetKind::Satellite, 3, 7);
    v.click(2, 30);
    v.click(3, 2);                           // a grab of the border to the left
    v.click(3, v.header->sectionSize(3) - 2);  // and to the right
    v.click(0, 30, Qt::ShiftModifier);
    v.click(2, 30, Qt::ShiftModifier);
    ASSERT_EQ(v.sorts.size(), 3u);
    EXPECT_EQ(v.sorts[0], (std::vector<SortKey>{{2, D::Ascending}}));
    EXPECT_EQ(v.sorts[1], (std::vector<SortKey>{{2, D::Ascending}, {0, D::Ascending}}));
    EXPECT_EQ(v.sorts[2], (std::vector<SortKey>{{2, D::Descending}, {0, D::Ascending}}));
    EXPECT_EQ(v.header->sortMarks(), v.sorts[2]);
}

TEST(SheetHeader, PressAndReleaseOnDifferentTitlesDoNotSort)
{
    LookedView v(SheetKind::City, 3, 5);
    QTest::mousePress(v.header->viewport(), Qt::LeftButton, Qt::NoModifier, v.at(1, 30));
    QTest::mouseRelease(v.header->viewport(), Qt::LeftButton, Qt::NoModifier, v.at(2, 30));
    EXPECT_TRUE(v.sorts.empty());
    v.click(1, 1);  // no column resizing here: the border is part of the title
    v.click(1, 40);
    ASSERT_EQ(v.sorts.size(), 2u);
    EXPECT_EQ(v.sorts[0], (std::vector<SortKey>{{1, D::Ascending}, {2, D::Ascending}, {3, D::Ascending},
                                                {4, D::Ascending}}));
    EXPECT_EQ(v.sorts[1].front(), (SortKey{1, D::Descending}));
    EXPECT_EQ(v.header->sortMarks(), (std::vector<SortKey>{{1, D::Descending}}));
}

TEST(SheetHeader, ASingleDataRowDoesNotSortNorChangeTheState)
{
    LookedView v(SheetKind::City, 1, 5);
    v.click(4, 30);
    EXPECT_TRUE(v.sorts.empty());
    EXPECT_TRUE(v.header->sortMarks().empty());
}

} // namespace
