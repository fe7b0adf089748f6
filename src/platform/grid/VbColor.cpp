// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/VbColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace corvane::vbcolor {

bool isSystemColor(int value)
{
    return (quint32(value) & 0xFF000000u) == 0x80000000u;
}

namespace {

QColor systemColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0: return pal.color(QPalette::Mid);              // scroll bars
    case 1: return pal.color(QPalette::Window);           // desktop
    case 2: return pal.color(QPalette::Highlight);        // active title
    case 3: return pal.color(QPalette::Mid);              // inactive title
    case 4: return pal.color(QPalette::Window);           // menu bar
    case 5: return pal.color(QPalette::Base);             // window background
    case 6: return pal.color(QPalette::Shadow);           // window frame
    case 7: return pal.color(QPalette::WindowText);       // menu text
    case 8: return pal.color(QPalette::Text);             // window text
    case 9: return pal.color(QPalette::HighlightedText);  // active title text
    case 10: case 11: return pal.color(QPalette::Mid);    // borders
    case 12: return pal.color(QPalette::Dark);            // MDI background
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);          // button face
    case 16: return pal.color(QPalette::Dark);            // button shadow
    case 17: return pal.color(QPalette::PlaceholderText); // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::Text);            // inactive title text
    case 20: return pal.color(QPalette::Light);           // button highlight
    case 21: return pal.color(QPalette::Shadow);          // 3D dark shadow
    case 22: return pal.color(QPalette::Midlight);        // 3D light
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    default: return pal.color(QPalette::Base);
    }
}

} // namespace

QColor toQColor(int value)
{
    if (isSystemColor(value))
        return systemColor(value & 0xFF);
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int fromQColor(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

} // namespace corvane::vbcolor
