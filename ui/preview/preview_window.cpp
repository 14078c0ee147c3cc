/*
 * Previews a job's drawings in a top-level window. ShowTiles hands the tiles, with native
 * separators, to window::PreviewSession and fills the drawing choice. The session reads tiles
 * through the Translator and calls back through the PreviewSessionDisplay overrides, while the
 * Translator reports progress and errors and pumps events through the StatusDisplay overrides.
 * Errors are gathered in errors_ until TakeErrors empties it. The scene goes to the PreviewView,
 * whose box and cursor signals update the notes and the save-box button. The enabled state of each
 * control comes from window::ControlsOf, and every control handler runs inside Guarded, so that a
 * thrown exception becomes a message box. Closing drops the scene and trims the heap.
 */
#include "ui/preview/preview_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <exception>
#include <utility>

#include "core/tile_selection.h"
#include "ui/common/app_icon.h"
#include "ui/forms/message_boxes.h"
#include "ui/forms/output_text.h"
#include "ui/preview/picture_size_dialog.h"
#include "ui/preview/preview_view.h"
#include "ui/preview/shortened_label.h"
#include "window/output_box.h"
#include "window/preview_rules.h"
#include "window/preview_texts.h"
#include "window/site_box_drag.h"

namespace zondar::ui {

namespace {

constexpr int kPumpIntervalMilliseconds = 20;
constexpr int kLayerListWidth = 190;

// The heap keeps what a large scene freed for the program's next use of it; a closed preview
// hands it back, so that the system sees the memory free again.
void ReleaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QIcon Swatch(int colourIndex) {
    // A 1-pixel pen on the rectangle from 0 to 11 covers pixels 0 through 11, so the outline fits
    // inside the 12 pixels.
    QPixmap swatch(12, 12);
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    painter.setPen(Qt::gray);
    painter.setBrush(LayerColour(colourIndex));
    painter.drawRect(0, 0, 11, 11);
    return QIcon(swatch);
}

}  // namespace

PreviewWindow::PreviewWindow(MeasureText& measure, QWidget* parent)
    : QWidget(parent, Qt::Window), translator_(*this, measure), session_(translator_, *this) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowIcon(ProgramIcon());
    // Closing the main window ends the program, preview or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    BuildControls();
    // A first size for an unbounded room; ShowTiles sizes the window to the screen before it first
    // shows.
    const window::ViewSize first = window::FirstPreviewSize({1e9, 1e9});
    resize(static_cast<int>(first.width), static_cast<int>(first.height));
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::BuildControls() {
    tileChoice_ = new QComboBox(this);
    tileChoice_->setObjectName(QStringLiteral("TileChoice"));
    tileChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tileChoice_->setToolTip(Text(window::kDrawingChoiceTip));
    fit_ = new QPushButton(Text(window::kFitCaption), this);
    fit_->setObjectName(QStringLiteral("ButtonFit"));
    fit_->setToolTip(Text(window::kFitTip));
    savePicture_ = new QPushButton(Text(window::kSavePictureCaption), this);
    savePicture_->setObjectName(QStringLiteral("ButtonSavePicture"));
    savePicture_->setToolTip(Text(window::kSavePictureTip));
    saveBox_ = new QPushButton(Text(window::kSaveBoxCaption), this);
    saveBox_->setObjectName(QStringLiteral("ButtonSaveBox"));
    // Disabled until a box is drawn; ShowBox and SetBus decide it afterwards.
    saveBox_->setEnabled(false);
    saveBox_->setToolTip(Text(window::SaveBoxTip(false)));
    box_ = new QLabel(this);
    box_->setObjectName(QStringLiteral("LabelBox"));
    box_->setTextFormat(Qt::PlainText);
    box_->setToolTip(Text(window::kBoxNoteTip));
    // Empty until a box is drawn, and then as wide as its note: it asks for no room before.
    box_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    cursor_ = new QLabel(this);
    cursor_->setObjectName(QStringLiteral("LabelCursor"));
    cursor_->setTextFormat(Qt::PlainText);
    cursor_->setToolTip(Text(window::kCursorNoteTip));

    layers_ = new QListWidget(this);
    layers_->setObjectName(QStringLiteral("LayerList"));
    layers_->setFixedWidth(kLayerListWidth);
    layers_->setToolTip(Text(window::kLayerListTip));
    view_ = new PreviewView(this);
    view_->setObjectName(QStringLiteral("PreviewView"));

    status_ = new ShortenedLabel(this);
    status_->setObjectName(QStringLiteral("LabelStatus"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBarPreview"));
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(200);
    progress_->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(tileChoice_);
    top->addWidget(fit_);
    top->addWidget(savePicture_);
    top->addWidget(saveBox_);
    top->addStretch();
    top->addWidget(box_);
    top->addSpacing(12);
    top->addWidget(cursor_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(layers_);
    middle->addWidget(view_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(progress_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(middle, 1);
    column->addLayout(bottom);

    // activated comes only from the user's choice, so BeginDrawing's setCurrentIndex does not
    // start a second load.
    connect(tileChoice_, &QComboBox::activated, this,
            [this](int index) { Guarded([this, index] { Load(index); }); });
    connect(fit_, &QPushButton::clicked, this, [this] { Guarded([this] { view_->Fit(); }); });
    connect(savePicture_, &QPushButton::clicked, this,
            [this] { Guarded([this] { SavePictureClick(); }); });
    connect(saveBox_, &QPushButton::clicked, this, [this] { Guarded([this] { SaveBoxClick(); }); });
    connect(view_, &PreviewView::BoxChanged, this,
            [this](const std::optional<SiteBox>& box) { Guarded([this, box] { ShowBox(box); }); });
    connect(view_, &PreviewView::CursorMoved, this, [this](std::optional<PlanePoint> grid) {
        Guarded([this, grid] { ShowCursor(grid); });
    });
    // The item's UserRole holds the layer's index in the scene, because the list order can differ
    // from the scene's order.
    connect(layers_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        Guarded([this, item] {
            view_->SetLayerShown(item->data(Qt::UserRole).toInt(),
                                 item->checkState() == Qt::Checked);
        });
    });
}

void PreviewWindow::ShowTiles(const QList<PreviewTile>& tiles, bool standard) {
    tiles_ = tiles;
    // Read and named as the user's system names paths.
    std::vector<window::PreviewTile> named;
    for (const PreviewTile& tile : tiles_) {
        // tiles_ keeps the paths as offered; only the copies given to the session use native
        // separators.
        PreviewTile native{{}, QDir::toNativeSeparators(tile.dxfPath)};
        for (const QString& path : tile.ntfPaths) native.ntfPaths << QDir::toNativeSeparators(path);
        for (const QString& path : tile.jobFailures) {
            native.jobFailures << QDir::toNativeSeparators(path);
        }
        named.push_back(ToWindowTile(native));
    }
    session_.Offer(std::move(named), standard);
    tileChoice_->clear();
    for (const PreviewTile& tile : tiles_) {
        tileChoice_->addItem(QFileInfo(tile.dxfPath).fileName());
        tileChoice_->setItemData(tileChoice_->count() - 1, QDir::toNativeSeparators(tile.dxfPath),
                                 Qt::ToolTipRole);
    }
    // Only whether the choice is shown is taken here, and that depends on the number of tiles.
    tileChoice_->setVisible(
        window::ControlsOf(static_cast<int>(tiles_.size()), false, false).chooseDrawingShown);
    // Sized and centred on the screen only when the window is not already showing; a window still
    // on screen keeps its size and place.
    if (!isVisible()) {
        const QRect room = screen()->availableGeometry();
        const window::ViewSize first = window::FirstPreviewSize(
            {static_cast<double>(room.width()), static_cast<double>(room.height())});
        resize(static_cast<int>(first.width), static_cast<int>(first.height));
        move(room.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
    // The first drawing is loaded after the window is shown, so the window is on screen while the
    // tile is read. The result is not needed here, because the window reports failures itself.
    Load(0);
}

// During loading, the session calls back BeginDrawing, ShowScene, SetStatus and the progress
// methods.
bool PreviewWindow::Load(int index) { return session_.Load(index); }

void PreviewWindow::BeginDrawing(int index, const window::PreviewTile& tile) {
    // Keeps the choice in step with the drawing being loaded, whatever started the load.
    tileChoice_->setCurrentIndex(index);
    setWindowTitle(FromCorePath(
        window::PreviewTitle(ToCorePath(QFileInfo(FromCorePath(tile.dxfPath)).fileName()))));
}

void PreviewWindow::ShowScene(const window::PreviewScene* scene) {
    view_->SetScene(scene);
    // A null scene empties the layer list.
    if (scene)
        FillLayers();
    else
        layers_->clear();
}

void PreviewWindow::SetStatus(const std::string& text) {
    status_->SetWholeText(FromCorePath(text));
}

void PreviewWindow::ShowReading(const std::string& ntfPath) {
    status_->SetWholeText(FromCorePath(window::ReadingNote(ntfPath)));
}

// Hands over the gathered errors and leaves errors_ empty for the next tile.
std::string PreviewWindow::TakeErrors() { return std::exchange(errors_, {}); }

// The layers by name, each item knowing its layer in the scene.
void PreviewWindow::FillLayers() {
    // Blocks signals so that checking each new item does not emit itemChanged and reach the view
    // while the list is being built.
    const QSignalBlocker quiet(layers_);
    layers_->clear();
    const std::vector<window::SceneLayer>& layers = session_.Scene()->Layers();
    for (const int index : window::LayerListOrder(layers)) {
        const window::SceneLayer& layer = layers[index];
        auto* item = new QListWidgetItem(
            Swatch(layer.colour),
            QString::fromLatin1(layer.name.data(), qsizetype(layer.name.size())), layers_);
        item->setData(Qt::UserRole, index);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Each layer starts checked.
        item->setCheckState(Qt::Checked);
    }
}

bool PreviewWindow::SavePicture(const QString& path, QSize size) const {
    return view_->Picture(size).save(path, "PNG");
}

void PreviewWindow::SavePictureClick() {
    if (!session_.Scene()) return;
    // The proposed size is the view in device pixels: 800 x 600 at ratio 1.25 gives 1000 x 750.
    const QSize shown = (QSizeF(view_->size()) * view_->devicePixelRatioF()).toSize();
    const std::optional<QSize> size = AskPictureSize(this, shown);
    if (!size) return;
    const QString proposed = FromCorePath(window::PictureProposal(
        ToCorePath(QDir::toNativeSeparators(tiles_.value(tileChoice_->currentIndex()).dxfPath)),
        ToCorePath(QDir::toNativeSeparators(pictureFolder_))));
    const QString chosen = QFileDialog::getSaveFileName(this, Text(window::kSavePictureTitle),
                                                        proposed, Text(window::kPngFilterName));
    if (chosen.isEmpty()) return;
    const QString path = FromCorePath(window::WithPngExtension(ToCorePath(chosen)));
    // Remembered and proposed as the folder of the next picture.
    pictureFolder_ = QFileInfo(path).path();
    // The whole picture is drawn at once, which a large tile makes take a while.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = SavePicture(path, *size);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        QMessageBox::warning(
            this, Text(window::kPreviewMessageTitle),
            FromCorePath(window::PictureNotWritten(ToCorePath(QDir::toNativeSeparators(path)))));
    }
}

// The box belongs to the job, not to the drawing on show: any of the job's tiles that meet it
// go into the site's drawing.
bool PreviewWindow::SaveBox(const QString& path) {
    const std::optional<SiteBox> box = view_->Box();
    if (!box) return false;
    const std::optional<JobResult> result =
        session_.SaveBox(*box, ToCorePath(QDir::toNativeSeparators(path)));
    // Success needs a result with at least one file translated and no stop.
    return result && result->FilesTranslated > 0 && !result->Stopped;
}

void PreviewWindow::SaveBoxClick() {
    if (!view_->Box()) return;
    // Used only to propose the site drawing's name.
    const QString shown = tiles_.value(tileChoice_->currentIndex()).dxfPath;
    QFileDialog dialog(
        this, Text(window::kSaveBoxTitle),
        FromCorePath(window::SiteDrawingProposal(ToCorePath(QDir::toNativeSeparators(shown)))),
        Text(window::kDxfFilterName) + QStringLiteral(" (") + Text(window::kDxfPattern) + u')');
    dialog.setObjectName(QStringLiteral("SaveBoxDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    // Nothing is done when the dialog is cancelled or returns no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = FromCorePath(window::WithDxfExtension(
        ToCorePath(QDir::toNativeSeparators(dialog.selectedFiles().first()))));
    if (!SaveBox(path)) {
        // The status text, set by the session, says why nothing was written.
        QMessageBox::warning(this, Text(window::kPreviewMessageTitle), status_->WholeText());
    }
}

void PreviewWindow::ShowBox(const std::optional<SiteBox>& box) {
    // Enabled according to the number of tiles, whether the session is busy, and whether there is
    // a box.
    saveBox_->setEnabled(
        window::ControlsOf(static_cast<int>(tiles_.size()), session_.Busy(), box.has_value())
            .saveBox);
    saveBox_->setToolTip(Text(window::SaveBoxTip(box.has_value())));
    box_->setText(box ? QString::fromStdString(window::BoxNote(*box)) : QString());
}

void PreviewWindow::ShowCursor(std::optional<PlanePoint> grid) {
    if (!grid) {
        cursor_->clear();
        return;
    }
    cursor_->setText(QString::fromStdString(window::CursorNote(*grid)));
}

void PreviewWindow::SetBusy(bool busy) {
    const window::PreviewControls controls =
        window::ControlsOf(static_cast<int>(tiles_.size()), busy, view_->Box().has_value());
    tileChoice_->setEnabled(controls.chooseDrawing);
    fit_->setEnabled(controls.fit);
    savePicture_->setEnabled(controls.savePicture);
    saveBox_->setEnabled(controls.saveBox);
    progress_->setVisible(controls.progressShown);
    // The bar restarts at 0 for each busy period.
    if (busy) progress_->setValue(0);
}

void PreviewWindow::ForgetBox() {
    // Clears both the view's box and the note and button that follow it.
    view_->SetBox(std::nullopt);
    ShowBox(std::nullopt);
}

template <typename Handler>
void PreviewWindow::Guarded(Handler handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        // A failure with a message has that message put in the note; any other failure gets a note
        // with no detail.
        QtMessageBoxes().ShowFailure(this,
                                     FromCorePath(window::PreviewFailureNote(failure.what())));
    } catch (...) {
        QtMessageBoxes().ShowFailure(this, FromCorePath(window::PreviewFailureNote({})));
    }
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    // A closed preview holds no drawing, and gives the memory it took back to the system.
    session_.Close();
    // Trimmed after the session has dropped the scene, so that the freed memory can go back.
    ReleaseFreedMemory();
    QWidget::closeEvent(event);
}

// The maximum is at least 1; a QProgressBar with a range of 0 to 0 shows a busy indicator instead
// of a position.
void PreviewWindow::SetProgressRange(int max) { progress_->setRange(0, std::max(max, 1)); }

void PreviewWindow::SetProgress(int position) { progress_->setValue(position); }

void PreviewWindow::ShowError(const std::string& message) {
    // Messages are joined with single spaces.
    if (!errors_.empty()) errors_ += ' ';
    errors_ += message;
}

void PreviewWindow::PumpMessages() {
    // As in the main window: the reading calls this after every record.
    if (pumpClock_.isValid() && pumpClock_.elapsed() < kPumpIntervalMilliseconds) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    pumpClock_.start();
}

}  // namespace zondar::ui
