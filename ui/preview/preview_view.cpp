/*
 * Displays a preview scene that is drawn into an offscreen image a slice at a time, while
 * window::PreviewViewState decides what is drawn and when. The state calls back through the
 * private display overrides. DrawPicture starts a new image with a QPainter and a ScenePainter,
 * and Continue paints one time-limited slice per tick of a zero-interval timer until the
 * ScenePainter reports that it is done. The finished image then becomes the last picture.
 * paintEvent shows either the half-drawn image or the last picture, placed where the state says,
 * and then the dashed box. Mouse, wheel, key and leave events go to the state in view coordinates.
 */
#include "ui/preview/preview_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <optional>

#include "window/preview_rules.h"

namespace zondar::ui {

namespace {

// Plus and Equal both zoom in, so the key shared by "+" and "=" works without Shift. Any other key
// gives none and is left to QWidget.
std::optional<window::PreviewKey> PreviewKeyOf(int key) {
    switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return window::PreviewKey::ZoomIn;
        case Qt::Key_Minus:
            return window::PreviewKey::ZoomOut;
        case Qt::Key_Home:
            return window::PreviewKey::Fit;
        case Qt::Key_Escape:
            return window::PreviewKey::Escape;
        case Qt::Key_Left:
            return window::PreviewKey::Left;
        case Qt::Key_Right:
            return window::PreviewKey::Right;
        case Qt::Key_Up:
            return window::PreviewKey::Up;
        case Qt::Key_Down:
            return window::PreviewKey::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace

PreviewView::PreviewView(QWidget* parent)
    : QWidget(parent), state_(*this), slices_(new QTimer(this)), settle_(new QTimer(this)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    setMinimumSize(200, 150);
    // An interval of 0 fires whenever the event loop is idle, so each slice runs between the
    // window's other events.
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, &PreviewView::Continue);
    settle_->setSingleShot(true);
    // Single shot and restarted by each DrawOnceSettled, so the state hears of the settle's end
    // only after that long without another call.
    settle_->setInterval(window::kSettleMilliseconds);
    connect(settle_, &QTimer::timeout, this, [this] { state_.SettleEnded(); });
}

PreviewView::~PreviewView() = default;

void PreviewView::SetScene(const window::PreviewScene* scene) {
    // The painters end before the images are dropped: painter_ paints into next_, and the
    // ScenePainter reads the scene that is being replaced.
    painter_.reset();
    scenePainter_.reset();
    last_ = QImage();
    next_ = QImage();
    state_.SetScene(scene);
}

// A new picture for the present view, its first slice drawn at once: a small scene is done
// before the window shows anything else.
void PreviewView::DrawPicture() {
    // A pending settle would otherwise end while the new picture is being drawn.
    settle_->stop();
    scenePainter_.reset();
    painter_.reset();
    const qreal ratio = devicePixelRatioF();
    // The image is made in device pixels: a 400 x 300 widget at ratio 1.5 gives 600 x 450. The
    // ratio set below makes it cover the widget at (0, 0).
    next_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    // Null when the image cannot be allocated; the state is told that the picture was dropped.
    if (next_.isNull()) {
        state_.PictureDropped();
        DrawNothing();
        return;
    }
    next_.setDevicePixelRatio(ratio);
    next_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&next_);
    scenePainter_ = std::make_unique<ScenePainter>(*state_.Scene(), state_.Shown(), state_.View(),
                                                   QSizeF(size()));
    Continue();
}

void PreviewView::DrawNothing() {
    settle_->stop();
    scenePainter_.reset();
    painter_.reset();
    slices_->stop();
    update();
}

void PreviewView::DrawOnceSettled(bool keepHalfDrawn) {
    scenePainter_.reset();
    painter_.reset();
    // With keepHalfDrawn, whatever part of the new view has been drawn replaces the last picture;
    // otherwise the last picture stays.
    if (keepHalfDrawn) last_ = std::move(next_);
    next_ = QImage();
    slices_->stop();
    settle_->start();
    update();
}

void PreviewView::Continue() {
    // The timer can still fire after the drawing was dropped, so it is stopped here.
    if (!painter_) {
        slices_->stop();
        return;
    }
    // Paint returns true once the whole scene is drawn. Each call stops at the slice deadline, so
    // one slice takes about kSliceMilliseconds.
    if (scenePainter_->Paint(*painter_, QDeadlineTimer(window::kSliceMilliseconds))) {
        painter_.reset();
        scenePainter_.reset();
        last_ = std::move(next_);
        next_ = QImage();
        state_.PictureDone();
        slices_->stop();
    } else if (!slices_->isActive()) {
        // The first call comes straight from DrawPicture; the timer carries on from the second
        // slice.
        slices_->start();
    }
    // The widget is repainted after every slice, so a partial picture appears while the state asks
    // for it.
    update();
}

QImage PreviewView::Picture(QSize size) const {
    QImage picture(size, QImage::Format_RGB32);
    // A picture too large for the memory left is null, and saving it fails.
    if (picture.isNull()) return picture;
    picture.fill(Qt::white);
    // The picture gets its own view from the state, sized to the picture rather than the widget;
    // it uses a separate ScenePainter that paints everything at once, apart from the on-screen
    // drawing.
    const std::optional<window::SceneView> view = state_.PictureView(ToViewSize(QSizeF(size)));
    if (!view) return picture;
    QPainter painter(&picture);
    ScenePainter(*state_.Scene(), state_.Shown(), *view, QSizeF(size)).PaintAll(painter);
    return picture;
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The half-drawn image is shown only while drawing is under way and the state wants it;
    // otherwise the last picture is placed to the present view.
    if (painter_ && state_.ShowsPictureUnderWay()) {
        painter.drawImage(QPointF(0, 0), next_);
    } else if (!last_.isNull()) {
        PaintLast(painter);
    }
    const auto corners = state_.BoxCorners();
    if (!corners) return;
    const window::Rgb colour = window::kBoxColour;
    const QRectF box(ToQPointF(corners->first), ToQPointF(corners->second));
    // The same rectangle is drawn twice: a solid white halo first, then the coloured dashes on
    // top, so the dashes must come last.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // A white line beneath parts the dashes from the drawing's lines.
    painter.setPen(
        QPen(Qt::white, window::kBoxHaloWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(box);
    painter.setPen(QPen(QColor(colour.Red, colour.Green, colour.Blue), window::kBoxWidth,
                        Qt::DashLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(box);
}

void PreviewView::PaintLast(QPainter& painter) {
    // The last picture, moved and scaled to where its scene now lies.
    const QSizeF lastSize = last_.deviceIndependentSize();
    const window::PicturePlacement place = state_.LastPicturePlacement(ToViewSize(lastSize));
    // Smooth scaling is used only when scaling; at scale 1 the image is drawn pixel for pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, place.scale != 1);
    // For a last picture 400 x 300 in size and a scale of 2, it is drawn 800 x 600 from the corner
    // the state gives.
    painter.drawImage(QRectF(ToQPointF(place.corner), lastSize * place.scale), last_);
}

void PreviewView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The state receives the size in logical pixels and decides whether to draw again.
    state_.Resize(ToViewSize(QSizeF(size())));
}

void PreviewView::ShowPointer() {
    // The cursor shape follows the state after a press or a release; moves do not change it here.
    switch (state_.Pointer()) {
        case window::PreviewPointer::Hand:
            setCursor(Qt::OpenHandCursor);
            break;
        case window::PreviewPointer::Grabbing:
            setCursor(Qt::ClosedHandCursor);
            break;
        case window::PreviewPointer::Cross:
            setCursor(Qt::CrossCursor);
            break;
    }
}

void PreviewView::mousePressEvent(QMouseEvent* event) {
    // Only the left button drags; other buttons are ignored.
    if (event->button() != Qt::LeftButton) return;
    // Shift held at the press is passed on; the header describes a site box as dragged with Shift
    // held.
    state_.Press(ToViewPoint(event->position()), (event->modifiers() & Qt::ShiftModifier) != 0);
    ShowPointer();
}

void PreviewView::mouseMoveEvent(QMouseEvent* event) {
    state_.Move(ToViewPoint(event->position()));
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    state_.Release(ToViewPoint(event->position()));
    ShowPointer();
}

void PreviewView::wheelEvent(QWheelEvent* event) {
    // angleDelta is in eighths of a degree, and 120 is one notch of a common wheel, so one notch
    // gives 1.0 and finer wheels give fractions. The event is accepted only when the state used
    // it.
    if (state_.Wheel(ToViewPoint(event->position()), event->angleDelta().y() / 120.0)) {
        event->accept();
    }
}

void PreviewView::keyPressEvent(QKeyEvent* event) {
    const std::optional<window::PreviewKey> key = PreviewKeyOf(event->key());
    // Unmapped keys, and keys that the state does not take, go to QWidget's handler, which lets
    // the parent have them.
    if (!key || !state_.Key(*key)) QWidget::keyPressEvent(event);
}

void PreviewView::leaveEvent(QEvent* event) {
    // The state is told that the pointer left, so it can take the cursor note away.
    state_.Leave();
    QWidget::leaveEvent(event);
}

}  // namespace zondar::ui
