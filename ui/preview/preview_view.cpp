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

// A slice of drawing takes at most this long, so the window keeps answering the mouse.
constexpr int kSliceMilliseconds = 30;
// A scene whose last picture took longer is drawn again only once the user has stopped
// moving the view for a moment; until then the last picture follows the mouse.
constexpr int kQuickPictureMilliseconds = 40;
constexpr int kSettleMilliseconds = 120;
// An arrow key moves the view by this share of its size.
constexpr double kStepShare = 0.125;
// The box of a site.
const QColor kBoxColour(220, 0, 0);
// A picture slower than this shows as it is drawn rather than keeping the last one.
constexpr int kShowProgressMilliseconds = 300;
// One notch of the wheel zooms by this factor.
constexpr double kZoomPerNotch = 1.25;
// The closest zoom, in pixels per metre, and the farthest, as a share of the fitting one.
constexpr double kClosest = 2000;
constexpr double kFarthestShare = 0.02;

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

void PreviewView::SetScene(const PreviewScene* scene) {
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
    SetView(SceneView::Fitting(scene_->Square(), size()));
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
    const QSizeF area(size());
    const PlanePoint under = view_.ToScene(at, area);
    const double fitting = SceneView::Fitting(scene_->Square(), area).pixelsPerMetre;
    SceneView view = view_;
    view.pixelsPerMetre = std::clamp(view_.pixelsPerMetre * factor, fitting * kFarthestShare,
                                     std::max(kClosest, fitting));
    view.centreX = under.x - (at.x() - area.width() / 2) / view.pixelsPerMetre;
    view.centreY = under.y + (at.y() - area.height() / 2) / view.pixelsPerMetre;
    MoveTo(view);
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
    SceneView view = view_;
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
    const QPointF corner0 =
        view_.ToPixels(box_->West - origin.x, box_->North - origin.y, QSizeF(size()));
    const QPointF corner1 =
        view_.ToPixels(box_->East - origin.x, box_->South - origin.y, QSizeF(size()));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kBoxColour, 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(corner0, corner1));
}

void PreviewView::PaintLast(QPainter& painter) {
    // The last picture, moved and scaled to where its scene now lies.
    const QSizeF lastSize = last_.deviceIndependentSize();
    const PlanePoint corner = lastView_.ToScene({0, 0}, lastSize);
    const double scale = view_.pixelsPerMetre / lastView_.pixelsPerMetre;
    const QRectF target(view_.ToPixels(corner.x, corner.y, QSizeF(size())), lastSize * scale);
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
    SceneView view = dragView_;
    view.centreX -= moved.x() / view.pixelsPerMetre;
    view.centreY += moved.y() / view.pixelsPerMetre;
    MoveTo(view);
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
    SceneView view = view_;
    const double stepX = kStepShare * width() / view.pixelsPerMetre;
    const double stepY = kStepShare * height() / view.pixelsPerMetre;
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
            view.centreX -= stepX;
            break;
        case Qt::Key_Right:
            view.centreX += stepX;
            break;
        case Qt::Key_Up:
            view.centreY += stepY;
            break;
        case Qt::Key_Down:
            view.centreY -= stepY;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    MoveTo(view);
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
    const PlanePoint point = view_.ToScene(at, QSizeF(size()));
    return {scene_->Origin().x + point.x, scene_->Origin().y + point.y};
}

void PreviewView::DragBoxTo(QPointF at) {
    if (!scene_) return;
    box_ = window::DraggedBox(*boxFrom_, GridAt(at), 1 / view_.pixelsPerMetre);
    update();
    emit BoxChanged(box_);
}

}  // namespace zondar::ui
