// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/DragImage.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace corvane::playlists {

std::unique_ptr<QMimeData> dragImageData(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

DragImage::DragImage(QLabel *img1) : QObject(img1), m_img1(img1)
{
    img1->installEventFilter(this);
}

bool DragImage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_img1)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        m_pressed = press->button() == Qt::LeftButton;
        m_pressedAt = press->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressed = false;
    } else if (event->type() == QEvent::MouseMove && m_pressed) {
        auto *move = static_cast<QMouseEvent *>(event);
        if ((move->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        m_pressed = false;
        std::unique_ptr<QMimeData> data = dragImageData(m_img1->toolTip());
        if (!data)
            return true;
        auto *drag = new QDrag(m_img1);
        drag->setMimeData(data.release());
        if (!m_img1->pixmap().isNull())
            drag->setPixmap(m_img1->pixmap());
        drag->exec(Qt::CopyAction, Qt::CopyAction);
        return true;
    }
    return false;
}

} // namespace corvane::playlists
