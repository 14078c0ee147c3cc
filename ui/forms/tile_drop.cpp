/*
 * Filters a window's drag and drop events so that it can take NTF tiles. On each drag enter and
 * move, the payload is scanned anew and the action is accepted only when the window is ready and
 * at least one tile is present; a drop repeats both checks before handing the tiles on. The filter
 * consumes all three kinds of event, so the window's own handlers never see them, while every
 * other event passes on.
 */
#include "ui/forms/tile_drop.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zondar::ui {

QStringList DroppedTiles(const QMimeData* data) {
    QStringList tiles;
    if (!data || !data->hasUrls()) return tiles;
    for (const QUrl& url : data->urls()) {
        // URLs that are not local files are skipped.
        if (!url.isLocalFile()) continue;
        const QFileInfo file(url.toLocalFile());
        // isFile rules out folders and paths that don't exist, even when their names end in
        // ".ntf".
        if (file.isFile() && file.fileName().endsWith(QLatin1String(".ntf"), Qt::CaseInsensitive)) {
            tiles << QDir::toNativeSeparators(file.absoluteFilePath());
        }
    }
    return tiles;
}

TileDrop::TileDrop(QWidget* window, std::function<void(const QStringList&)> take,
                   std::function<bool()> ready)
    : QObject(window), take_(std::move(take)), ready_(std::move(ready)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool TileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (ready_() && !DroppedTiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            // Returning true stops the event here, whether it was accepted or ignored.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList tiles = DroppedTiles(drop->mimeData());
            // Readiness is checked again at the drop, since it may have changed after the last
            // move.
            if (!ready_() || tiles.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // The tiles are copied into the queued call, so take_ runs from the event loop after
            // this filter has returned.
            QMetaObject::invokeMethod(
                this, [this, tiles] { take_(tiles); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace zondar::ui
