#pragma once

#include <QLabel>
#include <QList>

#include "core/measure_text.h"
#include "ui/preview/preview_tiles.h"

namespace zondar::ui {

class PreviewWindow;

// A link beside the note of a finished job that opens the preview of the drawings it wrote.
// Like the folder link, it takes no keyboard focus, so the window's Tab order stays.
class PreviewLink : public QLabel {
    Q_OBJECT
public:
    // `measure` places the names of the preview as the job placed them.
    PreviewLink(MeasureText& measure, QWidget* parent);

    // Shows the link for `tiles`, just left of the text of `neighbour` on its line; nothing is
    // offered for no tiles.
    void Offer(const QList<PreviewTile>& tiles, bool standard, const QLabel* neighbour);
    // Left of `neighbour`'s text, on its line; again whenever the window moves its neighbour.
    void PlaceBeside(const QLabel* neighbour);
    const QList<PreviewTile>& Tiles() const { return tiles_; }
    // Opens the preview of the tiles offered.
    void Open();
    // The preview, once opened.
    PreviewWindow* Window() const { return window_; }

protected:
    // A new palette gives the link a new colour, readable on the new ground.
    void changeEvent(QEvent* event) override;

private:
    MeasureText& measure_;
    QList<PreviewTile> tiles_;
    bool standard_ = true;
    PreviewWindow* window_ = nullptr;
};

}  // namespace zondar::ui
