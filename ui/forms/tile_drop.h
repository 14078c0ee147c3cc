#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace zondar::ui {

// The NTF tiles among the dropped items: local files whose extension is ".ntf" in any letter
// case, as the open dialog lists them, in native form and in the order they came.
QStringList DroppedTiles(const QMimeData* data);

// Lets a window take NTF tiles dragged onto it from a file manager. A drag is refused unless
// `ready` says the window may take files now and the drag holds a tile; a drop hands the
// tiles to `take` once the drop itself is over, so the source is not kept waiting.
class TileDrop : public QObject {
    Q_OBJECT
public:
    TileDrop(QWidget* window, std::function<void(const QStringList&)> take,
             std::function<bool()> ready);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> take_;
    std::function<bool()> ready_;
};

}  // namespace zondar::ui
