#include "ui/preview/preview_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "window/site_box_drag.h"

namespace zondar::ui {

namespace {

using window::kZoomPerNotch;
using window::SceneView;

// A slice of drawing takes at most this long, so the window keeps answering the mouse.
constexpr int kSliceMilliseconds = 30;
// A scene whose last picture took longer is drawn again only once the user has stopped
// moving the view for a moment; until then the last picture follows the mouse.
constexpr int kQuickPictureMilliseconds = 40;
constexpr int kSettleMilliseconds = 120;
// The box of a site.
const QColor kBoxColour(220, 0, 0);
// A picture slower than this shows as it is drawn rather than keeping the last one.
constexpr int kShowProgressMilliseconds = 300;

}  // namespace

PreviewView::PreviewView(QWidget* parent)
    : QWidget(parent), slices_(new QTimer(this)), settle_(new QTimer(this)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    setMinimumSize(200, 150);
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, &PreviewView::Continue);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMilliseconds);
    connect(settle_, &QTimer::timeout, this, &PreviewView::Restart);
}

PreviewView::~PreviewView() = default;

void PreviewView::SetScene(const window::PreviewScene* scene) {
    painter_.reset();
    scenePainter_.reset();
    last_ = QImage();
    lastDrawing_ = 0;
    scene_ = scene;
    shown_.assign(scene_ ? scene_->Layers().size() : 0, true);
    fitted_ = false;
    Fit();
}

void PreviewView::SetLayerShown(int layer, bool shown) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= shown_.size()) return;
    shown_[layer] = shown;
    Restart();
}

void PreviewView::Fit() {
    if (!scene_) {
        Restart();
        return;
    }
    fitted_ = true;
    SetView(SceneView::Fitting(scene_->Square(), ToViewSize(QSizeF(size()))));
}

void PreviewView::SetView(const SceneView& view) {
    view_ = view;
    Restart();
}

void PreviewView::MoveTo(const SceneView& view) {
    fitted_ = false;
    const bool drawingSlowly = painter_ && drawingFor_.elapsed() > kQuickPictureMilliseconds;
    if (lastDrawing_ <= kQuickPictureMilliseconds && !drawingSlowly) {
        SetView(view);
        return;
    }
    // A picture half drawn but already on show, or the only one there is, follows the mouse.
    if (painter_ && (last_.isNull() || drawingFor_.elapsed() >= kShowProgressMilliseconds)) {
        painter_.reset();
        last_ = std::move(next_);
        lastView_ = nextView_;
    }
    view_ = view;
    scenePainter_.reset();
    painter_.reset();
    slices_->stop();
    settle_->start();
    update();
}

void PreviewView::ZoomAbout(QPointF at, double factor) {
    MoveTo(
        view_.ZoomedAbout(ToViewPoint(at), factor, scene_->Square(), ToViewSize(QSizeF(size()))));
}

// A new picture for the present view, its first slice drawn at once: a small scene is done
// before the window shows anything else.
void PreviewView::Restart() {
    settle_->stop();
    scenePainter_.reset();
    painter_.reset();
    if (!scene_ || width() <= 0 || height() <= 0) {
        slices_->stop();
        update();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    next_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    next_.setDevicePixelRatio(ratio);
    next_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&next_);
    scenePainter_ = std::make_unique<ScenePainter>(*scene_, shown_, view_, QSizeF(size()));
    nextView_ = view_;
    drawingFor_.start();
    Continue();
}

void PreviewView::Continue() {
    if (!painter_) {
        slices_->stop();
        return;
    }
    if (scenePainter_->Paint(*painter_, QDeadlineTimer(kSliceMilliseconds))) {
        painter_.reset();
        scenePainter_.reset();
        last_ = std::move(next_);
        next_ = QImage();
        lastView_ = view_;
        lastDrawing_ = drawingFor_.elapsed();
        slices_->stop();
    } else if (!slices_->isActive()) {
        slices_->start();
    }
    update();
}

void PreviewView::SetBox(const std::optional<SiteBox>& box) {
    box_ = box;
    update();
}

bool PreviewView::Drawn() const { return !painter_ && !settle_->isActive(); }

QImage PreviewView::Picture(QSize size) const {
    QImage picture(size, QImage::Format_RGB32);
    // A picture too large for the memory left is null, and saving it fails.
    if (picture.isNull()) return picture;
    picture.fill(Qt::white);
    if (!scene_ || width() <= 0 || height() <= 0) return picture;
    window::SceneView view = view_;
    view.pixelsPerMetre *= std::min(static_cast<double>(size.width()) / width(),
                                    static_cast<double>(size.height()) / height());
    QPainter painter(&picture);
    ScenePainter(*scene_, shown_, view, QSizeF(size)).PaintAll(painter);
    return picture;
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (painter_ && drawingFor_.elapsed() >= kShowProgressMilliseconds) {
        painter.drawImage(QPointF(0, 0), next_);
    } else if (!last_.isNull()) {
        PaintLast(painter);
    }
    if (!box_ || !scene_) return;
    // Dashed, so that it stands apart from the red outlines of buildings beneath it.
    const PlanePoint origin = scene_->Origin();
    const window::ViewSize area = ToViewSize(QSizeF(size()));
    const QPointF corner0 =
        ToQPointF(view_.ToPixels(box_->West - origin.x, box_->North - origin.y, area));
    const QPointF corner1 =
        ToQPointF(view_.ToPixels(box_->East - origin.x, box_->South - origin.y, area));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kBoxColour, 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(corner0, corner1));
}

void PreviewView::PaintLast(QPainter& painter) {
    // The last picture, moved and scaled to where its scene now lies.
    const QSizeF lastSize = last_.deviceIndependentSize();
    const PlanePoint corner = lastView_.ToScene({0, 0}, ToViewSize(lastSize));
    const double scale = view_.pixelsPerMetre / lastView_.pixelsPerMetre;
    const QRectF target(ToQPointF(view_.ToPixels(corner.x, corner.y, ToViewSize(QSizeF(size())))),
                        lastSize * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != 1);
    painter.drawImage(target, last_);
}

void PreviewView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Until the user moves the view, it keeps showing the whole drawing.
    if (fitted_)
        Fit();
    else
        Restart();
}

// Shift and the left button draw a box, as a CAD program's window selection; the left button
// alone pans.
void PreviewView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if ((event->modifiers() & Qt::ShiftModifier) && scene_) {
        boxFrom_ = GridAt(event->position());
        setCursor(Qt::CrossCursor);
        return;
    }
    dragFrom_ = event->position();
    dragView_ = view_;
    setCursor(Qt::ClosedHandCursor);
}

void PreviewView::mouseMoveEvent(QMouseEvent* event) {
    ReportCursor(event->position());
    if (boxFrom_) {
        DragBoxTo(event->position());
        return;
    }
    if (!dragFrom_) return;
    const QPointF moved = event->position() - *dragFrom_;
    MoveTo(dragView_.Dragged(moved.x(), moved.y()));
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (boxFrom_) {
        DragBoxTo(event->position());
        boxFrom_.reset();
    }
    dragFrom_.reset();
    setCursor(Qt::OpenHandCursor);
}

// The point under the cursor stays where it is.
void PreviewView::wheelEvent(QWheelEvent* event) {
    if (!scene_) return;
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    ZoomAbout(event->position(), std::pow(kZoomPerNotch, notches));
    event->accept();
}

// Plus and minus zoom about the middle, the arrows move the drawing, Home fits it.
void PreviewView::keyPressEvent(QKeyEvent* event) {
    if (!scene_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QPointF middle(width() / 2.0, height() / 2.0);
    int east = 0;
    int north = 0;
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            ZoomAbout(middle, kZoomPerNotch);
            return;
        case Qt::Key_Minus:
            ZoomAbout(middle, 1 / kZoomPerNotch);
            return;
        case Qt::Key_Home:
            Fit();
            return;
        case Qt::Key_Escape:
            if (!box_) {
                QWidget::keyPressEvent(event);
                return;
            }
            SetBox(std::nullopt);
            emit BoxChanged(box_);
            return;
        case Qt::Key_Left:
            east = -1;
            break;
        case Qt::Key_Right:
            east = 1;
            break;
        case Qt::Key_Up:
            north = 1;
            break;
        case Qt::Key_Down:
            north = -1;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    MoveTo(view_.Stepped(east, north, ToViewSize(QSizeF(size()))));
}

void PreviewView::leaveEvent(QEvent* event) {
    emit CursorMoved(std::nullopt);
    QWidget::leaveEvent(event);
}

void PreviewView::ReportCursor(QPointF at) {
    if (!scene_) return;
    emit CursorMoved(GridAt(at));
}

PlanePoint PreviewView::GridAt(QPointF at) const {
    const PlanePoint point = view_.ToScene(ToViewPoint(at), ToViewSize(QSizeF(size())));
    return {scene_->Origin().x + point.x, scene_->Origin().y + point.y};
}

void PreviewView::DragBoxTo(QPointF at) {
    if (!scene_) return;
    box_ = window::DraggedBox(*boxFrom_, GridAt(at), 1 / view_.pixelsPerMetre);
    update();
    emit BoxChanged(box_);
}

}  // namespace zondar::ui
