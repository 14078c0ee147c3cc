#include "win/preview_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "window/site_box_drag.h"

namespace zondar::win {

namespace {

constexpr UINT_PTR kSliceTimer = 1;
constexpr UINT_PTR kSettleTimer = 2;
// A slice of drawing takes at most this long, so the window keeps answering the mouse.
constexpr ULONGLONG kSliceMilliseconds = 30;
// A scene whose last picture took longer is drawn again only once the user has stopped
// moving the view for a moment; until then the last picture follows the mouse.
constexpr ULONGLONG kQuickPictureMilliseconds = 40;
constexpr UINT kSettleMilliseconds = 120;
// A picture slower than this shows as it is drawn rather than keeping the last one.
constexpr ULONGLONG kShowProgressMilliseconds = 300;
// The box of a site: dashed, so that it stands apart from the red outlines of buildings
// beneath it; its width and dashes in pixels at 96 dots per inch.
constexpr COLORREF kBoxColour = RGB(220, 0, 0);
constexpr int kBoxWidth = 2;

window::ViewPoint PointOf(LPARAM at) {
    return {static_cast<double>(GET_X_LPARAM(at)), static_cast<double>(GET_Y_LPARAM(at))};
}

}  // namespace

PreviewView::PreviewView(HWND parent, int id) {
    Create(L"ZondarPreviewView", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0,
           parent, COLOR_WINDOW, nullptr, nullptr);
    SetWindowLongPtrW(window_, GWLP_ID, id);
}

PreviewView::~PreviewView() {
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

window::ViewSize PreviewView::Size() const {
    RECT client{};
    GetClientRect(window_, &client);
    return {static_cast<double>(client.right), static_cast<double>(client.bottom)};
}

void PreviewView::SetScene(const window::PreviewScene* scene) {
    painter_.reset();
    last_ = Picture();
    lastDrawing_ = 0;
    scene_ = scene;
    shown_.assign(scene_ != nullptr ? scene_->Layers().size() : 0, true);
    fitted_ = false;
    Fit();
}

void PreviewView::SetLayerShown(int layer, bool shown) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= shown_.size()) return;
    shown_[static_cast<std::size_t>(layer)] = shown;
    Restart();
}

void PreviewView::Fit() {
    if (scene_ == nullptr) {
        Restart();
        return;
    }
    fitted_ = true;
    SetView(window::SceneView::Fitting(scene_->Square(), Size()));
}

void PreviewView::SetView(const window::SceneView& view) {
    view_ = view;
    Restart();
}

void PreviewView::SetBox(const std::optional<SiteBox>& box) {
    box_ = box;
    InvalidateRect(window_, nullptr, FALSE);
}

void PreviewView::StopTimers() {
    KillTimer(window_, kSliceTimer);
    KillTimer(window_, kSettleTimer);
    slicing_ = settling_ = false;
}

void PreviewView::MoveTo(const window::SceneView& view) {
    fitted_ = false;
    const ULONGLONG now = GetTickCount64();
    const bool drawingSlowly = painter_ && now - drawingSince_ > kQuickPictureMilliseconds;
    if (lastDrawing_ <= kQuickPictureMilliseconds && !drawingSlowly) {
        SetView(view);
        return;
    }
    // A picture half drawn but already on show, or the only one there is, follows the mouse.
    if (painter_ && (last_.Empty() || now - drawingSince_ >= kShowProgressMilliseconds)) {
        std::swap(last_, next_);
        lastView_ = nextView_;
    }
    view_ = view;
    painter_.reset();
    StopTimers();
    settling_ = true;
    SetTimer(window_, kSettleTimer, kSettleMilliseconds, nullptr);
    InvalidateRect(window_, nullptr, FALSE);
}

void PreviewView::ZoomAbout(window::ViewPoint at, double factor) {
    MoveTo(view_.ZoomedAbout(at, factor, scene_->Square(), Size()));
}

// A new picture for the present view, its first slice drawn at once: a small scene is done
// before the window shows anything else.
void PreviewView::Restart() {
    StopTimers();
    painter_.reset();
    const window::ViewSize size = Size();
    if (scene_ == nullptr || size.width <= 0 || size.height <= 0) {
        InvalidateRect(window_, nullptr, FALSE);
        return;
    }
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (next_.Width() == width && next_.Height() == height) {
        next_.FillWhite();
    } else {
        const HDC screen = GetDC(window_);
        next_ = Picture(screen, width, height);
        ReleaseDC(window_, screen);
    }
    if (next_.Empty()) {
        InvalidateRect(window_, nullptr, FALSE);
        return;
    }
    painter_ = std::make_unique<ScenePainter>(*scene_, shown_, view_, size);
    nextView_ = view_;
    drawingSince_ = GetTickCount64();
    Continue();
}

void PreviewView::Continue() {
    if (!painter_) {
        KillTimer(window_, kSliceTimer);
        slicing_ = false;
        return;
    }
    if (painter_->Paint(next_.Dc(), GetTickCount64() + kSliceMilliseconds)) {
        painter_.reset();
        GdiFlush();
        std::swap(last_, next_);
        lastView_ = nextView_;
        lastDrawing_ = GetTickCount64() - drawingSince_;
        KillTimer(window_, kSliceTimer);
        slicing_ = false;
    } else if (!slicing_) {
        // The timer's message comes only when no other waits: the mouse and keys go first.
        SetTimer(window_, kSliceTimer, USER_TIMER_MINIMUM, nullptr);
        slicing_ = true;
    }
    InvalidateRect(window_, nullptr, FALSE);
}

Picture PreviewView::DrawnPicture(int width, int height) const {
    const HDC screen = GetDC(window_);
    Picture picture(screen, width, height);
    ReleaseDC(window_, screen);
    const window::ViewSize size = Size();
    if (picture.Empty() || scene_ == nullptr || size.width <= 0 || size.height <= 0) {
        return picture;
    }
    window::SceneView view = view_;
    view.pixelsPerMetre *= std::min(width / size.width, height / size.height);
    ScenePainter(*scene_, shown_, view, {static_cast<double>(width), static_cast<double>(height)})
        .PaintAll(picture.Dc());
    GdiFlush();
    return picture;
}

// Composed in memory and put on the screen at once, so that nothing flickers.
void PreviewView::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    const window::ViewSize size = Size();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    Picture frame(dc, width, height);
    if (!frame.Empty()) {
        if (painter_ && GetTickCount64() - drawingSince_ >= kShowProgressMilliseconds) {
            BitBlt(frame.Dc(), 0, 0, next_.Width(), next_.Height(), next_.Dc(), 0, 0, SRCCOPY);
        } else if (!last_.Empty()) {
            PaintLast(frame.Dc(), size);
        }
        PaintBox(frame.Dc(), size);
        BitBlt(dc, 0, 0, width, height, frame.Dc(), 0, 0, SRCCOPY);
    }
    EndPaint(window_, &paint);
}

void PreviewView::PaintLast(HDC dc, window::ViewSize size) {
    // The last picture, moved and scaled to where its scene now lies.
    const window::ViewSize lastSize{static_cast<double>(last_.Width()),
                                    static_cast<double>(last_.Height())};
    const PlanePoint corner = lastView_.ToScene({0, 0}, lastSize);
    const double scale = view_.pixelsPerMetre / lastView_.pixelsPerMetre;
    const window::ViewPoint at = view_.ToPixels(corner.x, corner.y, size);
    const auto left = static_cast<int>(std::lround(at.x));
    const auto top = static_cast<int>(std::lround(at.y));
    if (scale == 1) {
        BitBlt(dc, left, top, last_.Width(), last_.Height(), last_.Dc(), 0, 0, SRCCOPY);
        return;
    }
    // Scaled far in, only the part that lands in the view is stretched.
    SetStretchBltMode(dc, scale < 1 ? HALFTONE : COLORONCOLOR);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    const double x0 = std::clamp(-at.x / scale, 0.0, lastSize.width);
    const double y0 = std::clamp(-at.y / scale, 0.0, lastSize.height);
    const double x1 = std::clamp((size.width - at.x) / scale, 0.0, lastSize.width);
    const double y1 = std::clamp((size.height - at.y) / scale, 0.0, lastSize.height);
    if (x1 <= x0 || y1 <= y0) return;
    const int sx0 = static_cast<int>(std::floor(x0));
    const int sy0 = static_cast<int>(std::floor(y0));
    const int sx1 = static_cast<int>(std::ceil(x1));
    const int sy1 = static_cast<int>(std::ceil(y1));
    StretchBlt(dc, static_cast<int>(std::lround(at.x + sx0 * scale)),
               static_cast<int>(std::lround(at.y + sy0 * scale)),
               static_cast<int>(std::lround((sx1 - sx0) * scale)),
               static_cast<int>(std::lround((sy1 - sy0) * scale)), last_.Dc(), sx0, sy0, sx1 - sx0,
               sy1 - sy0, SRCCOPY);
}

void PreviewView::PaintBox(HDC dc, window::ViewSize size) {
    if (!box_ || scene_ == nullptr) return;
    const PlanePoint origin = scene_->Origin();
    const window::ViewPoint a = view_.ToPixels(box_->West - origin.x, box_->North - origin.y, size);
    const window::ViewPoint b = view_.ToPixels(box_->East - origin.x, box_->South - origin.y, size);
    const auto clampPixel = [](double value) {
        return static_cast<int>(std::lround(std::clamp(value, -1e6, 1e6)));
    };
    const int width = MulDiv(kBoxWidth, dpi_, 96);
    // Dashes of four widths, gaps of two.
    const DWORD dashes[] = {static_cast<DWORD>(4 * width), static_cast<DWORD>(2 * width)};
    const LOGBRUSH brush{BS_SOLID, kBoxColour, 0};
    const HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                                  static_cast<DWORD>(width), &brush, 2, dashes);
    const HGDIOBJ oldPen = SelectObject(dc, pen != nullptr ? pen : GetStockObject(BLACK_PEN));
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, clampPixel(a.x), clampPixel(a.y), clampPixel(b.x), clampPixel(b.y));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    if (pen != nullptr) DeleteObject(pen);
}

void PreviewView::OnResize() {
    // Until the user moves the view, it keeps showing the whole drawing.
    if (fitted_) {
        Fit();
    } else {
        Restart();
    }
}

PlanePoint PreviewView::GridAt(window::ViewPoint at) const {
    const PlanePoint point = view_.ToScene(at, Size());
    return {scene_->Origin().x + point.x, scene_->Origin().y + point.y};
}

void PreviewView::DragBoxTo(window::ViewPoint at) {
    if (scene_ == nullptr || !boxFrom_) return;
    box_ = window::DraggedBox(*boxFrom_, GridAt(at), 1 / view_.pixelsPerMetre);
    InvalidateRect(window_, nullptr, FALSE);
    if (BoxChanged) BoxChanged(box_);
}

// Shift and the left button draw a box, as a CAD program's window selection; the left button
// alone pans.
void PreviewView::OnButtonDown(LPARAM at, WPARAM keys) {
    SetFocus(window_);
    SetCapture(window_);
    if ((keys & MK_SHIFT) != 0 && scene_ != nullptr) {
        boxFrom_ = GridAt(PointOf(at));
        SetCursor(LoadCursorW(nullptr, IDC_CROSS));
        return;
    }
    dragFrom_ = PointOf(at);
    dragView_ = view_;
    SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
}

void PreviewView::OnMouseMove(LPARAM at) {
    if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        tracking_ = TrackMouseEvent(&track) != FALSE;
    }
    const window::ViewPoint point = PointOf(at);
    if (scene_ != nullptr && CursorMoved) CursorMoved(GridAt(point));
    if (boxFrom_) {
        DragBoxTo(point);
        return;
    }
    if (!dragFrom_) return;
    MoveTo(dragView_.Dragged(point.x - dragFrom_->x, point.y - dragFrom_->y));
}

void PreviewView::OnButtonUp(LPARAM at) {
    if (boxFrom_) DragBoxTo(PointOf(at));
    boxFrom_.reset();
    dragFrom_.reset();
    if (GetCapture() == window_) ReleaseCapture();
}

// The point under the pointer stays where it is.
void PreviewView::OnWheel(WPARAM wParam, LPARAM lParam) {
    if (scene_ == nullptr) return;
    const double notches = GET_WHEEL_DELTA_WPARAM(wParam) / static_cast<double>(WHEEL_DELTA);
    if (notches == 0) return;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window_, &at);
    ZoomAbout({static_cast<double>(at.x), static_cast<double>(at.y)},
              std::pow(window::kZoomPerNotch, notches));
}

// Plus and minus zoom about the middle, the arrows move the drawing, Home fits it, Escape
// takes the box away.
bool PreviewView::OnKey(WPARAM key) {
    if (scene_ == nullptr) return false;
    const window::ViewSize size = Size();
    const window::ViewPoint middle{size.width / 2, size.height / 2};
    switch (key) {
        case VK_ADD:
        case VK_OEM_PLUS:
            ZoomAbout(middle, window::kZoomPerNotch);
            return true;
        case VK_SUBTRACT:
        case VK_OEM_MINUS:
            ZoomAbout(middle, 1 / window::kZoomPerNotch);
            return true;
        case VK_HOME:
            Fit();
            return true;
        case VK_ESCAPE:
            if (!box_) return false;
            SetBox(std::nullopt);
            if (BoxChanged) BoxChanged(box_);
            return true;
        case VK_LEFT:
            MoveTo(view_.Stepped(-1, 0, size));
            return true;
        case VK_RIGHT:
            MoveTo(view_.Stepped(1, 0, size));
            return true;
        case VK_UP:
            MoveTo(view_.Stepped(0, 1, size));
            return true;
        case VK_DOWN:
            MoveTo(view_.Stepped(0, -1, size));
            return true;
        default:
            return false;
    }
}

LRESULT PreviewView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            OnResize();
            return 0;
        case WM_TIMER:
            if (wParam == kSliceTimer) {
                Continue();
            } else if (wParam == kSettleTimer) {
                Restart();
            }
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(lParam, wParam);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(lParam);
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(lParam);
            return 0;
        case WM_CAPTURECHANGED:
            boxFrom_.reset();
            dragFrom_.reset();
            return 0;
        case WM_MOUSELEAVE:
            tracking_ = false;
            if (CursorMoved) CursorMoved(std::nullopt);
            return 0;
        case WM_MOUSEWHEEL:
            OnWheel(wParam, lParam);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, boxFrom_    ? IDC_CROSS
                                               : dragFrom_ ? IDC_SIZEALL
                                                           : IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_KEYDOWN:
            if (OnKey(wParam)) return 0;
            break;
        case WM_GETDLGCODE: {
            // The arrows and the characters are the view's; Escape too while there is a box
            // to take away. Tab and the mnemonics of the window stay the window's.
            LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_ESCAPE && box_) {
                code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        default:
            break;
    }
    return WindowBase::HandleMessage(message, wParam, lParam);
}

}  // namespace zondar::win
