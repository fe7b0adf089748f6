// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The drag image img1 of the main window: the result grid's F6 and the
// start of a drag from the grid put a song's file path in its tooltip and
// show it; dragging the image onto a player, or any program that takes
// dropped files, hands that program the file as a file list, as a drag
// from the grid itself does.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

class QLabel;
class QMimeData;
class QPixmap;

namespace corvane::playlists {

// What a drag of a song's file hands over, from the image and from the
// result grid alike: the path as one absolute local file URL
// (text/uri-list) and as text, an absolute path exactly as stored, a
// relative one taken against the catalogue's folder (receivers take a
// relative URL against their own folder); nothing for an empty path or one
// holding a control character (its lines would reach the receiver as
// further files that are no song of the catalogue).
std::unique_ptr<QMimeData> songDragData(const QString &path, const QString &catalogueFolder);
// The same, against the folder of the catalogue open now.
std::unique_ptr<QMimeData> songDragData(const QString &path);

// The image's own picture: a note on a record, 32 by 32 pixels.
QPixmap dragImageIcon();

// Starts the drag when the image is dragged with the left mouse button.
// Lives as long as the image it watches.
class DragImage final : public QObject {
public:
    explicit DragImage(QLabel *img1);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLabel> m_img1;
    QPoint m_pressedAt;
    bool m_pressed = false;
};

} // namespace corvane::playlists
