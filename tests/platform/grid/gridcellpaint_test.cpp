// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/GridView.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;

namespace {

// Compares paintPlainTextCell with the Fusion style: both draw the same item option on equal white
// images, and the results must match pixel for pixel. A Cell describes the case, option() turns it
// into the QStyleOptionViewItem both painters get, and canvas() supplies the images. Where the
// short way declines a cell it must return false and leave the image untouched, so that the style
// can still draw it. The second test changes one thing at a time in a plain cell to see which
// changes make the short way decline.
struct Cell {
    const char *what;
    QString text;
    QSize size;
    Qt::Alignment alignment;
    QStyle::State state;
    bool bold;
    Qt::LayoutDirection direction;
    bool painted; // by the short way
};

class GridCellPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // style being there.
        style.reset(QStyleFactory::create(QStringLiteral("Fusion")));
        ASSERT_TRUE(style);
        // QWidget::setStyle does not take ownership; the fixture keeps the style alive.
        view.setStyle(style.get());
    }

    // Builds by hand what a delegate would normally prepare, so that each case controls every
    // property it varies.
    QStyleOptionViewItem option(const Cell &c) const
    {
        QStyleOptionViewItem o;
        // This has to come first: initFrom sets state, direction, rectangle, palette and font
        // metrics from the view, and would overwrite the values of the case.
        o.initFrom(&view);
        // paintPlainTextCell gets no widget argument, so the option is its way to the view and the
        // style set there.
        o.widget = &view;
        // The cell starts at (3, 2) and not at the origin, so a painter that ignores the offset of
        // the rectangle is found out.
        o.rect = QRect(QPoint(3, 2), c.size);
        o.text = c.text;
        o.features = QStyleOptionViewItem::HasDisplay;
        QFont f = view.font();
        f.setBold(c.bold);
        o.font = f;
        // The metrics must be those of the bold or plain font just chosen; the ones from initFrom
        // belong to the view's own font.
        o.fontMetrics = QFontMetrics(f);
        // Text and background get unusual colours, so that falling back to black on white would
        // show in the comparison.
        o.palette.setColor(QPalette::Text, QColor(0x20, 0x40, 0xa0));
        o.backgroundBrush = QColor(0xff, 0xf0, 0xc0);
        o.displayAlignment = c.alignment;
        o.state = c.state;
        o.direction = c.direction;
        o.showDecorationSelected = true;
        o.textElideMode = Qt::ElideRight;
        return o;
    }

    // Leaves a margin of 3 pixels left and right and 2 above and below the cell. A cell of 120 x
    // 20 gets an image of 126 x 24, in which drawing beyond the cell is seen too.
    static QImage canvas(QSize size)
    {
        QImage image(size + QSize(6, 4), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, which would make two untouched canvases differ.
        image.fill(Qt::white);
        return image;
    }

    // Declared before the view, so destroyed after it: the view never outlives the style it uses.
    std::unique_ptr<QStyle> style;
    QTableView view;
};

// The last field of a row says who has to paint. Shortened, selected and right-to-left texts still
// go the short way; a second line, the focus or an empty text do not.
TEST_F(GridCellPaintTest, PaintsPlainCellsAsTheStyleDoesAndLeavesTheRestToIt)
{
    const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active;
    const Qt::Alignment middle = Qt::AlignVCenter;
    const QStyle::State sel = on | QStyle::State_Selected;
    const Qt::LayoutDirection ltr = Qt::LeftToRight, rtl = Qt::RightToLeft;
    const QString longTitle = QStringLiteral("A title far too long for the narrow column it is in");
    const QString hebrew = QStringLiteral("שלום עולם");
    // Item views carry a line break within a text as this separator, not as a newline.
    const QString twoLines = QStringLiteral("first") + QChar(QChar::LineSeparator) + QStringLiteral("second");
    // clang-format off
    const Cell cells[] = {
        {"short text", QStringLiteral("Abba"), {120, 20}, Qt::AlignLeft | middle, on, false, ltr, true},
        {"accents", QStringLiteral("Björk – Édith Piaf"), {200, 20}, Qt::AlignLeft | middle, on, false, ltr, true},
        {"right aligned", QStringLiteral("128"), {80, 20}, Qt::AlignRight | middle, on, false, ltr, true},
        {"centred, bold", QStringLiteral("House"), {90, 24}, Qt::AlignHCenter | middle, on, true, ltr, true},
        {"top", QStringLiteral("Waterloo"), {120, 40}, Qt::AlignLeft | Qt::AlignTop, on, false, ltr, true},
        {"selected", QStringLiteral("The Sign"), {120, 20}, Qt::AlignLeft | middle, sel, false, ltr, true},
        {"inactive window", QStringLiteral("Army of Me"), {120, 20}, Qt::AlignLeft | middle,
         QStyle::State_Enabled | QStyle::State_Selected, false, ltr, true},
        {"disabled", QStringLiteral("Army of Me"), {120, 20}, Qt::AlignLeft | middle, QStyle::State_None, false, ltr,
         true},
        {"right to left", hebrew, {150, 20}, Qt::AlignLeft | middle, on, false, rtl, true},
        {"lower than its text", QStringLiteral("Moby"), {120, 6}, Qt::AlignLeft | middle, on, false, ltr, true},
        {"cut short", longTitle, {60, 20}, Qt::AlignLeft | middle, on, false, ltr, true},
        {"cut short, right aligned, selected", QStringLiteral("/music/8372/100468.mp3"), {70, 18},
         Qt::AlignRight | middle, sel, false, ltr, true},
        {"cut short, right to left", hebrew + hebrew + hebrew, {50, 20}, Qt::AlignLeft | middle, on, true, rtl, true},
        {"narrower than an ellipsis", QStringLiteral("Queen"), {6, 20}, Qt::AlignLeft | middle, on, false, ltr, true},
        {"two lines", twoLines, {120, 40}, Qt::AlignLeft | middle, on, false, ltr, false},
        {"current cell", QStringLiteral("Queen"), {120, 20}, Qt::AlignLeft | middle, on | QStyle::State_HasFocus,
         false, ltr, false},
        {"empty", QString(), {120, 20}, Qt::AlignLeft | middle, on, false, ltr, false},
    };
    // clang-format on
    for (const Cell &c : cells) {
        SCOPED_TRACE(c.what);
        const QStyleOptionViewItem o = option(c);
        QImage byStyle = canvas(c.size);
        {
            // The inner block ends the painter before the image is compared.
            QPainter p(&byStyle);
            style->drawControl(QStyle::CE_ItemViewItem, &o, &p, &view);
        }
        QImage ours = canvas(c.size);
        bool painted = false;
        {
            QPainter p(&ours);
            painted = paintPlainTextCell(&p, o);
        }
        EXPECT_EQ(painted, c.painted);
        // The expectation follows what the function returned and not what the table says, so a
        // wrong answer is still checked against what was really drawn.
        if (painted)
            EXPECT_TRUE(ours == byStyle);
        else
            EXPECT_TRUE(ours == canvas(c.size)); // nothing painted
    }
}

// Only the returned values count here, so one image and one painter serve all calls.
TEST_F(GridCellPaintTest, LeavesCellsOfOtherStylesAndWithCheckBoxesToTheStyle)
{
    const Cell plain{"plain",
                     QStringLiteral("Abba"),
                     {120, 20},
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStyle::State_Enabled | QStyle::State_Active,
                     false,
                     Qt::LeftToRight,
                     true};
    QImage image = canvas(plain.size);
    QPainter p(&image);

    QStyleOptionViewItem checked = option(plain);
    checked.features |= QStyleOptionViewItem::HasCheckIndicator;
    EXPECT_FALSE(paintPlainTextCell(&p, checked));

    QStyleOptionViewItem wrapped = option(plain);
    wrapped.features |= QStyleOptionViewItem::WrapText;
    EXPECT_FALSE(paintPlainTextCell(&p, wrapped));

    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(windows);
    // The option looks the same as before; only the style of the view differs, and that alone must
    // make the short way decline.
    view.setStyle(windows.get());
    EXPECT_FALSE(paintPlainTextCell(&p, option(plain)));
    // The view outlives the local style, so the fixture's style has to be put back before the test
    // ends. The same plain cell is then accepted, which shows that the refusals above came from
    // the changes.
    view.setStyle(style.get());
    EXPECT_TRUE(paintPlainTextCell(&p, option(plain)));
}

} // namespace
