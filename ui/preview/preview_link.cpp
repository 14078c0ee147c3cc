/*
 * Shows a rich-text link on the line of a neighbouring label that, once a job has left drawings,
 * opens a preview window of them. Offer keeps the tiles and the layer-name choice, then either
 * hides the link for an empty list or places it with PlaceBeside and shows it. Clicking the link
 * runs Open, which creates the PreviewWindow once and hands it the tiles each time.
 */
#include "ui/preview/preview_link.h"

#include <QEvent>

#include "ui/common/readable_style.h"
#include "ui/preview/preview_window.h"
#include "window/preview_texts.h"

namespace zondar::ui {

namespace {

// Between the two links, as between words of a sentence apart.
constexpr int kGap = 16;

// The caption's UTF-8 view is converted with its explicit length, so it need not end in a null
// character.
QString Caption() {
    return QString::fromUtf8(window::kPreviewLinkCaption.data(),
                             static_cast<qsizetype>(window::kPreviewLinkCaption.size()));
}

}  // namespace

PreviewLink::PreviewLink(MeasureText& measure, QWidget* parent)
    : QLabel(parent), measure_(measure) {
    setTextFormat(Qt::RichText);
    setText(ReadableLink(this, QStringLiteral("preview"), Caption()));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setFocusPolicy(Qt::NoFocus);
    setOpenExternalLinks(false);
    // On the folder link's baseline.
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    setToolTip(QString::fromUtf8(window::kPreviewLinkTip.data(),
                                 static_cast<qsizetype>(window::kPreviewLinkTip.size())));
    // The link's target is ignored: any activation opens the preview.
    connect(this, &QLabel::linkActivated, this, [this] { Open(); });
    hide();
}

void PreviewLink::Offer(const QList<PreviewTile>& tiles, bool standard, const QLabel* neighbour) {
    // Kept before the empty check, so an empty offer also empties what Open would show.
    tiles_ = tiles;
    standard_ = standard;
    if (tiles_.isEmpty()) {
        hide();
        return;
    }
    PlaceBeside(neighbour);
    raise();
    show();
}

void PreviewLink::PlaceBeside(const QLabel* neighbour) {
    const QRect line = neighbour->geometry();
    const int width = sizeHint().width();
    // The right edge is the neighbour's right minus the width of its text and the gap. For
    // example, a neighbour ending at x 499 with text 150 wide gives 333; a link 80 wide then
    // starts at 254, because QRect's right() is x + width - 1.
    const int right = line.right() - neighbour->sizeHint().width() - kGap;
    setGeometry(right - width + 1, line.y(), width, line.height());
}

void PreviewLink::Open() {
    if (tiles_.isEmpty()) return;
    // The window is made on the first click and reused after; it is parented to this label's
    // top-level window.
    if (!window_) window_ = new PreviewWindow(measure_, window());
    window_->ShowTiles(tiles_, standard_);
}

void PreviewLink::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        setText(ReadableLink(this, QStringLiteral("preview"), Caption()));
    }
}

}  // namespace zondar::ui
