// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/MenuFit.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace corvane {

namespace {

// Fits a pop-up menu into the usable part of the screen before it opens. popupOnScreen passes the
// wanted point to fitMenu, which shortens items that are too wide and returns a corrected point
// for the popup. While an item is shortened, its whole text is kept on the action in a dynamic
// property of this name, and the presence of that property marks the item as shortened.
const char *const kFullText = "corvaneFullText";

} // namespace

QRect availableAreaAt(const QPoint &at)
{
    if (const QScreen *s = QGuiApplication::screenAt(at))
        return s->availableGeometry();
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return {};
}

QPoint fitMenu(QMenu *menu, const QPoint &at)
{
    const QRect area = availableAreaAt(at);
    // Without a screen there is nothing to fit to, so the point is returned unchanged.
    if (area.isEmpty())
        return at;
    const QList<QAction *> actions = menu->actions();
    // Items shortened for an earlier opening get their whole text back first.
    for (QAction *a : actions) {
        // Needed when a fitted menu was never opened and so never hid: otherwise a shortened text
        // would be measured and stored as the whole one.
        const QVariant full = a->property(kFullText);
        if (full.isValid()) {
            a->setText(full.toString());
            a->setToolTip(QString());
            // Setting an invalid QVariant removes the dynamic property.
            a->setProperty(kFullText, QVariant());
        }
    }
    QSize size = menu->sizeHint();
    if (size.width() > area.width()) {
        const QFontMetrics fm(menu->font());
        // What an item needs beside its text (margins, check and icon room).
        int longest = 0;
        for (const QAction *a : std::as_const(actions))
            longest = qMax(longest, fm.horizontalAdvance(a->text()));
        // For an area 1000 wide, a menu 1400 wide and a longest text of 1250, 150 goes to margins
        // and icons, leaving 850 for text. The minimum of ten average characters keeps items
        // readable on a very narrow area.
        const int room = qMax(fm.averageCharWidth() * 10, area.width() - (size.width() - longest));
        for (QAction *a : actions) {
            if (a->isSeparator() || fm.horizontalAdvance(a->text()) <= room)
                continue;
            const QString full = a->text();
            a->setProperty(kFullText, full);
            a->setToolTip(full);
            a->setText(fm.elidedText(full, Qt::ElideMiddle, room));
        }
        menu->setToolTipsVisible(true);
        // Connected for one hide only, so handlers do not pile up over repeated openings.
        QObject::connect(
            menu, &QMenu::aboutToHide, menu,
            [menu] {
                for (QAction *a : menu->actions()) {
                    const QVariant full = a->property(kFullText);
                    if (full.isValid()) {
                        a->setText(full.toString());
                        a->setToolTip(QString());
                        a->setProperty(kFullText, QVariant());
                    }
                }
            },
            Qt::SingleShotConnection);
        menu->adjustSize();
        size = menu->sizeHint();
    }
    const int w = qMin(size.width(), area.width());
    const int h = qMin(size.height(), area.height());
    QPoint to = at;
    // QRect::right() is the last column inside, hence the ones. With columns 0 to 999 and a menu
    // 300 wide at 800, the end would be 1099, so x becomes 700.
    if (to.x() + w - 1 > area.right())
        to.setX(area.right() - w + 1);
    if (to.y() + h - 1 > area.bottom())
        to.setY(area.bottom() - h + 1);
    // Covers a point left of or above the area, as can happen when the primary screen stands in.
    to.setX(qMax(to.x(), area.left()));
    to.setY(qMax(to.y(), area.top()));
    return to;
}

void popupOnScreen(QMenu *menu, const QPoint &at)
{
    const QPoint to = fitMenu(menu, at);
    menu->popup(to);
}

} // namespace corvane
