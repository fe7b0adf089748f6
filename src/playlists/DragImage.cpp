// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/DragImage.h"

#include "app/shared/AppState.h"
#include "playlists/M3uList.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

namespace corvane::playlists {

// Lets a song be dragged from a picture label into other programs as a file. DragImage filters the
// label's mouse events, waits until a left press has moved far enough, and only then reads the
// song's path from the label's tooltip. songDragData turns that path into a file URL and plain
// text, taking a relative one from the catalogue's folder; an unusable path gives null, and no
// drag starts.
std::unique_ptr<QMimeData> songDragData(const QString &path, const QString &catalogueFolder)
{
    if (!isUsableSongPath(path))
        return nullptr;
    const QString file = QDir::isAbsolutePath(path) ? path : QDir(catalogueFolder).absoluteFilePath(path);
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(file)});
    data->setText(QDir::toNativeSeparators(file));
    return data;
}

std::unique_ptr<QMimeData> songDragData(const QString &path)
{
    return songDragData(path, QFileInfo(state().catalogPath()).absolutePath());
}

QPixmap dragImageIcon()
{
    constexpr int side = 32;
    QPixmap icon(side, side);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // A record: dark disc, label and spindle hole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 48));
    // The circles of the record share the centre (16, 16): 1 + 30 / 2 here, 5 + 22 / 2 for the
    // ring, 11 + 10 / 2 for the label.
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    p.setPen(QPen(QColor(90, 90, 104), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 5, side - 10, side - 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 64, 48));
    p.drawEllipse(QRectF(11, 11, 10, 10));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(15, 15, 2, 2));
    // A note over it.
    const QColor note(255, 214, 64);
    p.setBrush(note);
    p.drawEllipse(QRectF(15, 21, 7, 5));
    p.setPen(QPen(note, 2));
    p.drawLine(QPointF(21, 23), QPointF(21, 6));
    p.drawLine(QPointF(21, 6), QPointF(27, 10));
    // The painter has to let go of the pixmap before it is handed out.
    p.end();
    return icon;
}

// The label is the parent, so the filter lives exactly as long as the label unless deleted
// earlier.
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
        // A shaky click is not a drag: the press stays pending until the pointer has gone the
        // system's drag distance.
        if ((move->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Cleared before exec, which runs its own loop and takes the button's release; a flag left
        // set would start another drag at the next move. It also limits an unusable path to one
        // try for each press.
        m_pressed = false;
        std::unique_ptr<QMimeData> data = songDragData(m_img1->toolTip());
        if (!data)
            return true;
        // Not deleted here: Qt disposes of a QDrag after the drag, and the drag owns the data
        // released to it.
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
