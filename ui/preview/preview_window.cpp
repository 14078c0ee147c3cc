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
#include <numeric>
#include <utility>

#include "core/tile_selection.h"
#include "ui/common/app_icon.h"
#include "ui/forms/output_text.h"
#include "ui/preview/picture_size_dialog.h"
#include "ui/preview/preview_view.h"
#include "window/output_box.h"
#include "window/site_box_drag.h"

namespace zondar::ui {

namespace {

constexpr int kPumpIntervalMilliseconds = 20;
constexpr int kLayerListWidth = 190;
constexpr int kWidth = 900;
constexpr int kHeight = 640;

QIcon Swatch(int colourIndex) {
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
    resize(kWidth, kHeight);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::BuildControls() {
    tileChoice_ = new QComboBox(this);
    tileChoice_->setObjectName(QStringLiteral("TileChoice"));
    tileChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tileChoice_->setToolTip(QStringLiteral("The drawing to show"));
    fit_ = new QPushButton(QString::fromLatin1(window::kFitCaption), this);
    fit_->setObjectName(QStringLiteral("ButtonFit"));
    fit_->setToolTip(QStringLiteral("Show the whole drawing"));
    savePicture_ = new QPushButton(QString::fromLatin1(window::kSavePictureCaption), this);
    savePicture_->setObjectName(QStringLiteral("ButtonSavePicture"));
    savePicture_->setToolTip(QStringLiteral("Save what the preview shows as a PNG picture"));
    saveBox_ = new QPushButton(QString::fromLatin1(window::kSaveBoxCaption), this);
    saveBox_->setObjectName(QStringLiteral("ButtonSaveBox"));
    saveBox_->setEnabled(false);
    saveBox_->setToolTip(QString::fromLatin1(window::kBoxHint));
    box_ = new QLabel(this);
    box_->setObjectName(QStringLiteral("LabelBox"));
    box_->setTextFormat(Qt::PlainText);
    box_->setToolTip(QStringLiteral("The box of the site, in metres of the National Grid"));
    cursor_ = new QLabel(this);
    cursor_->setObjectName(QStringLiteral("LabelCursor"));
    cursor_->setTextFormat(Qt::PlainText);
    cursor_->setToolTip(QStringLiteral("National Grid coordinates under the cursor, in metres"));

    layers_ = new QListWidget(this);
    layers_->setObjectName(QStringLiteral("LayerList"));
    layers_->setFixedWidth(kLayerListWidth);
    layers_->setToolTip(QStringLiteral("Untick a layer to hide it"));
    view_ = new PreviewView(this);
    view_->setObjectName(QStringLiteral("PreviewView"));

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabelStatus"));
    status_->setTextFormat(Qt::PlainText);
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

    connect(tileChoice_, &QComboBox::activated, this, [this](int index) { Load(index); });
    connect(fit_, &QPushButton::clicked, view_, &PreviewView::Fit);
    connect(savePicture_, &QPushButton::clicked, this, [this] { SavePictureClick(); });
    connect(saveBox_, &QPushButton::clicked, this, [this] { SaveBoxClick(); });
    connect(view_, &PreviewView::BoxChanged, this,
            [this](const std::optional<SiteBox>& box) { ShowBox(box); });
    connect(view_, &PreviewView::CursorMoved, this,
            [this](std::optional<PlanePoint> grid) { ShowCursor(grid); });
    connect(layers_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        view_->SetLayerShown(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
}

void PreviewWindow::ShowTiles(const QList<PreviewTile>& tiles, bool standard) {
    tiles_ = tiles;
    // Read and named as the user's system names paths.
    std::vector<window::PreviewTile> named;
    for (const PreviewTile& tile : tiles_) {
        PreviewTile native{{}, QDir::toNativeSeparators(tile.dxfPath)};
        for (const QString& path : tile.ntfPaths) native.ntfPaths << QDir::toNativeSeparators(path);
        named.push_back(ToWindowTile(native));
    }
    session_.Offer(std::move(named), standard);
    tileChoice_->clear();
    for (const PreviewTile& tile : tiles_) {
        tileChoice_->addItem(QFileInfo(tile.dxfPath).fileName());
        tileChoice_->setItemData(tileChoice_->count() - 1, QDir::toNativeSeparators(tile.dxfPath),
                                 Qt::ToolTipRole);
    }
    tileChoice_->setVisible(tiles_.size() > 1);
    if (!isVisible()) {
        // No larger than most of the screen, which a scaled screen makes small.
        const QRect room = screen()->availableGeometry();
        resize(std::min(kWidth, room.width() * 9 / 10), std::min(kHeight, room.height() * 9 / 10));
    }
    show();
    raise();
    activateWindow();
    Load(0);
}

bool PreviewWindow::Load(int index) { return session_.Load(index); }

void PreviewWindow::BeginDrawing(int index, const window::PreviewTile& tile) {
    tileChoice_->setCurrentIndex(index);
    setWindowTitle(FromCorePath(
        window::PreviewTitle(ToCorePath(QFileInfo(FromCorePath(tile.dxfPath)).fileName()))));
}

void PreviewWindow::ShowScene(const window::PreviewScene* scene) {
    view_->SetScene(scene);
    if (scene)
        FillLayers();
    else
        layers_->clear();
}

void PreviewWindow::SetStatus(const std::string& text) { status_->setText(FromCorePath(text)); }

void PreviewWindow::ShowReading(const std::string& ntfPath) {
    status_->setText(FromCorePath(window::ReadingNote(ntfPath)));
}

std::string PreviewWindow::TakeErrors() {
    const QString errors = errors_.join(u' ');
    errors_.clear();
    return ToCorePath(errors);
}

// The layers by name, each item knowing its layer in the scene.
void PreviewWindow::FillLayers() {
    const QSignalBlocker quiet(layers_);
    layers_->clear();
    const std::vector<window::SceneLayer>& layers = session_.Scene()->Layers();
    std::vector<int> order(layers.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&layers](int a, int b) { return layers[a].name < layers[b].name; });
    for (const int index : order) {
        const window::SceneLayer& layer = layers[index];
        auto* item = new QListWidgetItem(
            Swatch(layer.colour),
            QString::fromLatin1(layer.name.data(), qsizetype(layer.name.size())), layers_);
        item->setData(Qt::UserRole, index);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

bool PreviewWindow::SavePicture(const QString& path, QSize size) const {
    return view_->Picture(size).save(path, "PNG");
}

void PreviewWindow::SavePictureClick() {
    if (!session_.Scene()) return;
    const QSize shown = (QSizeF(view_->size()) * view_->devicePixelRatioF()).toSize();
    const std::optional<QSize> size = AskPictureSize(this, shown);
    if (!size) return;
    const QString proposed =
        (pictureFolder_.isEmpty()
             ? QFileInfo(tiles_.value(tileChoice_->currentIndex()).dxfPath).path()
             : pictureFolder_) +
        u'/' + QFileInfo(tiles_.value(tileChoice_->currentIndex()).dxfPath).completeBaseName() +
        QStringLiteral(".png");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"), proposed,
                                                QStringLiteral("PNG pictures (*.png)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
    pictureFolder_ = QFileInfo(path).path();
    // The whole picture is drawn at once, which a large tile makes take a while.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = SavePicture(path, *size);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        QMessageBox::warning(
            this, QStringLiteral("ZONDAR"),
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
    return result && result->FilesTranslated > 0 && !result->Stopped;
}

void PreviewWindow::SaveBoxClick() {
    if (!view_->Box()) return;
    const QString shown = tiles_.value(tileChoice_->currentIndex()).dxfPath;
    QFileDialog dialog(
        this, QString::fromLatin1(window::kSaveBoxTitle),
        FromCorePath(window::SiteDrawingProposal(ToCorePath(QDir::toNativeSeparators(shown)))),
        QStringLiteral("dxf files [*.dxf] (*.dxf)"));
    dialog.setObjectName(QStringLiteral("SaveBoxDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = FromCorePath(window::WithDxfExtension(
        ToCorePath(QDir::toNativeSeparators(dialog.selectedFiles().first()))));
    if (!SaveBox(path)) {
        QMessageBox::warning(this, QStringLiteral("ZONDAR"), status_->text());
    }
}

void PreviewWindow::ShowBox(const std::optional<SiteBox>& box) {
    saveBox_->setEnabled(box && !session_.Busy());
    saveBox_->setToolTip(box ? QStringLiteral("Write the job's tiles that meet the box, cut to "
                                              "it, as one drawing")
                             : QString::fromLatin1(window::kBoxHint));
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
    tileChoice_->setEnabled(!busy);
    fit_->setEnabled(!busy);
    savePicture_->setEnabled(!busy);
    saveBox_->setEnabled(!busy && view_->Box());
    progress_->setVisible(busy);
    if (busy) progress_->setValue(0);
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    // A closed preview holds no drawing.
    session_.Close();
    QWidget::closeEvent(event);
}

void PreviewWindow::SetProgressRange(int max) { progress_->setRange(0, std::max(max, 1)); }

void PreviewWindow::SetProgress(int position) { progress_->setValue(position); }

void PreviewWindow::ShowError(const std::string& message) {
    errors_ << QString::fromLocal8Bit(message);
}

void PreviewWindow::PumpMessages() {
    // As in the main window: the reading calls this after every record.
    if (pumpClock_.isValid() && pumpClock_.elapsed() < kPumpIntervalMilliseconds) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    pumpClock_.start();
}

}  // namespace zondar::ui
