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
        style.reset(QStyleFactory::create(QStringLiteral("Fusion")));
        ASSERT_TRUE(style);
        view.setStyle(style.get());
    }

    QStyleOptionViewItem option(const Cell &c) const
    {
        QStyleOptionViewItem o;
        o.initFrom(&view);
        o.widget = &view;
        o.rect = QRect(QPoint(3, 2), c.size);
        o.text = c.text;
        o.features = QStyleOptionViewItem::HasDisplay;
        QFont f = view.font();
        f.setBold(c.bold);
        o.font = f;
        o.fontMetrics = QFontMetrics(f);
        o.palette.setColor(QPalette::Text, QColor(0x20, 0x40, 0xa0));
        o.backgroundBrush = QColor(0xff, 0xf0, 0xc0);
        o.displayAlignment = c.alignment;
        o.state = c.state;
        o.direction = c.direction;
        o.showDecorationSelected = true;
        o.textElideMode = Qt::ElideRight;
        return o;
    }

    static QImage canvas(QSize size)
    {
        QImage image(size + QSize(6, 4), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    }

    std::unique_ptr<QStyle> style;
    QTableView view;
};

TEST_F(GridCellPaintTest, PaintsPlainCellsAsTheStyleDoesAndLeavesTheRestToIt)
{
    const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active;
    const Qt::Alignment middle = Qt::AlignVCenter;
    const Cell cells[] = {
        {"short text", QStringLiteral("Abba"), {120, 20}, Qt::AlignLeft | middle, on, false, Qt::LeftToRight, true},
        {"accents",
         QStringLiteral("Björk – Édith Piaf"),
         {200, 20},
         Qt::AlignLeft | middle,
         on,
         false,
         Qt::LeftToRight,
         true},
        {"right aligned", QStringLiteral("128"), {80, 20}, Qt::AlignRight | middle, on, false, Qt::LeftToRight, true},
        {"centred, bold",
         QStringLiteral("House"),
         {90, 24},
         Qt::AlignHCenter | middle,
         on,
         true,
         Qt::LeftToRight,
         true},
        {"top", QStringLiteral("Waterloo"), {120, 40}, Qt::AlignLeft | Qt::AlignTop, on, false, Qt::LeftToRight, true},
        {"selected",
         QStringLiteral("The Sign"),
         {120, 20},
         Qt::AlignLeft | middle,
         on | QStyle::State_Selected,
         false,
         Qt::LeftToRight,
         true},
        {"inactive window",
         QStringLiteral("Army of Me"),
         {120, 20},
         Qt::AlignLeft | middle,
         QStyle::State_Enabled | QStyle::State_Selected,
         false,
         Qt::LeftToRight,
         true},
        {"disabled",
         QStringLiteral("Army of Me"),
         {120, 20},
         Qt::AlignLeft | middle,
         QStyle::State_None,
         false,
         Qt::LeftToRight,
         true},
        {"right to left",
         QStringLiteral("שלום עולם"),
         {150, 20},
         Qt::AlignLeft | middle,
         on,
         false,
         Qt::RightToLeft,
         true},
        {"lower than its text",
         QStringLiteral("Moby"),
         {120, 6},
         Qt::AlignLeft | middle,
         on,
         false,
         Qt::LeftToRight,
         true},
        {"cut short",
         QStringLiteral("A title far too long for the narrow column it is in"),
         {60, 20},
         Qt::AlignLeft | middle,
         on,
         false,
         Qt::LeftToRight,
         false},
        {"two lines",
         QStringLiteral("first") + QChar(QChar::LineSeparator) + QStringLiteral("second"),
         {120, 40},
         Qt::AlignLeft | middle,
         on,
         false,
         Qt::LeftToRight,
         false},
        {"current cell",
         QStringLiteral("Queen"),
         {120, 20},
         Qt::AlignLeft | middle,
         on | QStyle::State_HasFocus,
         false,
         Qt::LeftToRight,
         false},
        {"empty", QString(), {120, 20}, Qt::AlignLeft | middle, on, false, Qt::LeftToRight, false},
    };
    for (const Cell &c : cells) {
        SCOPED_TRACE(c.what);
        const QStyleOptionViewItem o = option(c);
        QImage byStyle = canvas(c.size);
        {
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
        if (painted)
            EXPECT_TRUE(ours == byStyle);
        else
            EXPECT_TRUE(ours == canvas(c.size)); // nothing painted
    }
}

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
    view.setStyle(windows.get());
    EXPECT_FALSE(paintPlainTextCell(&p, option(plain)));
    view.setStyle(style.get());
    EXPECT_TRUE(paintPlainTextCell(&p, option(plain)));
}

} // namespace
