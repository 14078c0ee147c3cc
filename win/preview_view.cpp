/*
 * Implements the preview's child window that draws a scene into an off-screen picture one time
 * slice at a time. A PreviewViewState decides how the mouse, wheel and keys move the view, and it
 * calls back into this window through DrawPicture, DrawOnceSettled, DrawNothing and Repaint.
 * DrawPicture creates a painter, and Continue runs it once per slice-timer message until it
 * reports done; the finished picture is then swapped into last_. Paint builds each frame in memory
 * from either the half-drawn next_ or last_ placed where the state says, then draws the site box
 * on top. Two timers share the window: one drives the slices, and the other tells the state that a
 * settle pause has ended.
 */
#include "win/preview_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "window/preview_rules.h"

namespace zondar::win {

namespace {

// These two IDs must differ, because WM_TIMER tells the slice timer from the settle timer by this
// number alone.
constexpr UINT_PTR kSliceTimer = 1;
constexpr UINT_PTR kSettleTimer = 2;

// GET_X_LPARAM keeps the sign, so under capture a point left of or above the window comes out
// negative rather than as a large positive number.
window::ViewPoint PointOf(LPARAM at) {
    return {static_cast<double>(GET_X_LPARAM(at)), static_cast<double>(GET_Y_LPARAM(at))};
}

// Both the keypad keys and the main-row plus and minus keys zoom. Any other key gives none, so
// WM_KEYDOWN passes it on to the base handler.
std::optional<window::PreviewKey> PreviewKeyOf(WPARAM key) {
    switch (key) {
        case VK_ADD:
        case VK_OEM_PLUS:
            return window::PreviewKey::ZoomIn;
        case VK_SUBTRACT:
        case VK_OEM_MINUS:
            return window::PreviewKey::ZoomOut;
        case VK_HOME:
            return window::PreviewKey::Fit;
        case VK_ESCAPE:
            return window::PreviewKey::Escape;
        case VK_LEFT:
            return window::PreviewKey::Left;
        case VK_RIGHT:
            return window::PreviewKey::Right;
        case VK_UP:
            return window::PreviewKey::Up;
        case VK_DOWN:
            return window::PreviewKey::Down;
        default:
            return std::nullopt;
    }
}

// Hand falls out of the switch and gets the arrow, like any value not listed.
const wchar_t* CursorOf(window::PreviewPointer pointer) {
    switch (pointer) {
        case window::PreviewPointer::Cross:
            return IDC_CROSS;
        case window::PreviewPointer::Grabbing:
            return IDC_SIZEALL;
        case window::PreviewPointer::Hand:
            break;
    }
    return IDC_ARROW;
}

}  // namespace

// The state is given this window as its display, so its drawing and box callbacks land here. The
// control ID is set after creation so that the parent can find the view by it.
PreviewView::PreviewView(HWND parent, int id) : state_(*this) {
    Create(L"ZondarPreviewView", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0,
           parent, COLOR_WINDOW, nullptr, nullptr);
    SetWindowLongPtrW(window_, GWLP_ID, id);
}

// The window is destroyed only if the handle still names a live window, because destroying a
// parent also destroys its children.
PreviewView::~PreviewView() {
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

// A client rectangle always starts at 0,0, so its right and bottom are the width and height.
window::ViewSize PreviewView::Size() const {
    RECT client{};
    GetClientRect(window_, &client);
    return {static_cast<double>(client.right), static_cast<double>(client.bottom)};
}

// The painter and both pictures are dropped before the state hears of the new scene, so that
// nothing from the old scene is drawn or shown when the state asks for a picture.
void PreviewView::SetScene(const window::PreviewScene* scene) {
    painter_.reset();
    last_ = Picture();
    next_ = Picture();
    state_.SetScene(scene);
}

// Clearing slicing_ makes the next unfinished Continue start the slice timer again.
void PreviewView::StopTimers() {
    KillTimer(window_, kSliceTimer);
    KillTimer(window_, kSettleTimer);
    slicing_ = false;
}

// With keepHalfDrawn, the partly drawn next_ becomes last_, and Paint shows it moved and scaled
// while the view settles. No slice runs again until the settle timer fires and the state is told.
void PreviewView::DrawOnceSettled(bool keepHalfDrawn) {
    if (keepHalfDrawn) std::swap(last_, next_);
    painter_.reset();
    StopTimers();
    SetTimer(window_, kSettleTimer, window::kSettleMilliseconds, nullptr);
    InvalidateRect(window_, nullptr, FALSE);
}

// Both pictures are kept, so the repaint still shows last_ when it holds one.
void PreviewView::DrawNothing() {
    StopTimers();
    painter_.reset();
    InvalidateRect(window_, nullptr, FALSE);
}

// A new picture for the present view, its first slice drawn at once: a small scene is done
// before the window shows anything else.
void PreviewView::DrawPicture() {
    // Any picture under way is stopped first, so that only one painter ever draws into next_.
    StopTimers();
    painter_.reset();
    const window::ViewSize size = state_.Size();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // A bitmap of the same size is reused and only whitened; any other size gets a new bitmap
    // compatible with the screen.
    if (next_.Width() == width && next_.Height() == height) {
        next_.FillWhite();
    } else {
        const HDC screen = GetDC(window_);
        next_ = Picture(screen, width, height);
        ReleaseDC(window_, screen);
    }
    // When no bitmap could be made, the state is told and the repaint falls back to last_.
    if (next_.Empty()) {
        state_.PictureDropped();
        InvalidateRect(window_, nullptr, FALSE);
        return;
    }
    // The painter is built for the state's present view and size. Continue then draws the first
    // slice before returning.
    painter_ = std::make_unique<ScenePainter>(*state_.Scene(), state_.Shown(), state_.View(), size);
    Continue();
}

// A slice-timer message can still be queued after the painter was dropped. In that case the timer
// simply stops.
void PreviewView::Continue() {
    if (!painter_) {
        KillTimer(window_, kSliceTimer);
        slicing_ = false;
        return;
    }
    // Paint stops at a deadline kSliceMilliseconds from now and returns true only when the picture
    // is finished. GdiFlush ensures the bitmap is complete before it becomes last_. The old last_
    // moves into next_, where the next DrawPicture reuses it if the size matches.
    if (painter_->Paint(next_.Dc(), GetTickCount64() + window::kSliceMilliseconds)) {
        painter_.reset();
        GdiFlush();
        std::swap(last_, next_);
        state_.PictureDone();
        KillTimer(window_, kSliceTimer);
        slicing_ = false;
    } else if (!slicing_) {
        // The timer's message comes only when no other waits: the mouse and keys go first.
        SetTimer(window_, kSliceTimer, USER_TIMER_MINIMUM, nullptr);
        slicing_ = true;
    }
    // A repaint after every slice shows the progress when the state wants the picture under way
    // shown, and shows the finished picture when it is done.
    InvalidateRect(window_, nullptr, FALSE);
}

// Draws the whole picture at once, for a view the state fits to the requested size. It never
// touches next_ or last_. When the state gives no view, the new picture is returned unpainted.
Picture PreviewView::DrawnPicture(int width, int height) const {
    const HDC screen = GetDC(window_);
    Picture picture(screen, width, height);
    ReleaseDC(window_, screen);
    const std::optional<window::SceneView> view =
        state_.PictureView({static_cast<double>(width), static_cast<double>(height)});
    if (picture.Empty() || !view) return picture;
    ScenePainter(*state_.Scene(), state_.Shown(), *view,
                 {static_cast<double>(width), static_cast<double>(height)})
        .PaintAll(picture.Dc());
    GdiFlush();
    return picture;
}

// Composed in memory and put on the screen at once, so that nothing flickers.
void PreviewView::Paint() {
    // The frame matches the client size. next_ is copied from its origin only while a painter runs
    // and the state asks for it; otherwise last_ is placed. The box goes over either one.
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    const window::ViewSize size = Size();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    Picture frame(dc, width, height);
    if (!frame.Empty()) {
        if (painter_ && state_.ShowsPictureUnderWay()) {
            BitBlt(frame.Dc(), 0, 0, next_.Width(), next_.Height(), next_.Dc(), 0, 0, SRCCOPY);
        } else if (!last_.Empty()) {
            PaintLast(frame.Dc(), size);
        }
        PaintBox(frame.Dc());
        BitBlt(dc, 0, 0, width, height, frame.Dc(), 0, 0, SRCCOPY);
    }
    EndPaint(window_, &paint);
}

void PreviewView::PaintLast(HDC dc, window::ViewSize size) {
    // The last picture, moved and scaled to where its scene now lies.
    const window::ViewSize lastSize{static_cast<double>(last_.Width()),
                                    static_cast<double>(last_.Height())};
    // The state supplies the scale from last_'s pixels to the view's pixels and the view position
    // of last_'s top-left corner.
    const window::PicturePlacement place = state_.LastPicturePlacement(lastSize);
    const double scale = place.scale;
    const window::ViewPoint at = place.corner;
    const auto left = static_cast<int>(std::lround(at.x));
    const auto top = static_cast<int>(std::lround(at.y));
    // At a scale of exactly 1, a plain copy at the rounded corner is enough.
    if (scale == 1) {
        BitBlt(dc, left, top, last_.Width(), last_.Height(), last_.Dc(), 0, 0, SRCCOPY);
        return;
    }
    // Scaled far in, only the part that lands in the view is stretched.
    SetStretchBltMode(dc, scale < 1 ? HALFTONE : COLORONCOLOR);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    // View pixels 0 to the view size are mapped back into last_ and clamped to it. For example,
    // with at.x = -300, scale 4, view width 800 and last width 1000, x0 = 75 and x1 = 275. Those
    // pixels are drawn at -300 + 75 × 4 = 0, with width 200 × 4 = 800.
    const double x0 = std::clamp(-at.x / scale, 0.0, lastSize.width);
    const double y0 = std::clamp(-at.y / scale, 0.0, lastSize.height);
    const double x1 = std::clamp((size.width - at.x) / scale, 0.0, lastSize.width);
    const double y1 = std::clamp((size.height - at.y) / scale, 0.0, lastSize.height);
    // Nothing of the picture lies inside the view.
    if (x1 <= x0 || y1 <= y0) return;
    // The edges are widened to whole source pixels, so a part pixel at an edge is still drawn.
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

void PreviewView::PaintBox(HDC dc) {
    // The corners are in view pixels. With no box, nothing is drawn.
    const auto corners = state_.BoxCorners();
    if (!corners) return;
    // Far in, a box corner can lie millions of pixels away. Clamping to ±1e6 keeps lround and the
    // int conversion in range.
    const auto clampPixel = [](double value) {
        return static_cast<int>(std::lround(std::clamp(value, -1e6, 1e6)));
    };
    const RECT box{clampPixel(corners->first.x), clampPixel(corners->first.y),
                   clampPixel(corners->second.x), clampPixel(corners->second.y)};
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // A white line beneath parts the dashes from the drawing's lines.
    const LOGBRUSH white{BS_SOLID, RGB(255, 255, 255), 0};
    // Widths are in layout pixels and scaled by the DPI; for example, a width of 2 at 144 DPI
    // gives MulDiv(2, 144, 96) = 3.
    const HPEN halo = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                                   static_cast<DWORD>(MulDiv(window::kBoxHaloWidth, dpi_, 96)),
                                   &white, 0, nullptr);
    // If the halo pen cannot be made, the box is drawn without it.
    if (halo != nullptr) {
        const HGDIOBJ old = SelectObject(dc, halo);
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        SelectObject(dc, old);
        DeleteObject(halo);
    }
    const int width = MulDiv(window::kBoxWidth, dpi_, 96);
    // Dashes of four widths, gaps of two.
    const DWORD dashes[] = {static_cast<DWORD>(4 * width), static_cast<DWORD>(2 * width)};
    const window::Rgb colour = window::kBoxColour;
    const LOGBRUSH brush{BS_SOLID, RGB(colour.Red, colour.Green, colour.Blue), 0};
    // PS_USERSTYLE takes its pattern from the two entries of dashes. If the pen fails, the stock
    // black pen is used so that the box still shows.
    const HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                                  static_cast<DWORD>(width), &brush, 2, dashes);
    const HGDIOBJ oldPen = SelectObject(dc, pen != nullptr ? pen : GetStockObject(BLACK_PEN));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    // The old objects are selected back before the pen is deleted, because a pen selected into a
    // DC cannot be deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    if (pen != nullptr) DeleteObject(pen);
}

void PreviewView::OnMouseMove(LPARAM at) {
    // Leave tracking is asked for once per entry. WM_MOUSELEAVE clears tracking_, so the next move
    // asks again.
    if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        tracking_ = TrackMouseEvent(&track) != FALSE;
    }
    state_.Move(PointOf(at));
}

LRESULT PreviewView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            // The background is never erased, because Paint covers the whole client area and an
            // erase would flicker.
            return 1;
        case WM_SIZE:
            // The state learns the new size and decides for itself whether to draw again.
            state_.Resize(Size());
            return 0;
        case WM_TIMER:
            if (wParam == kSliceTimer) {
                Continue();
            } else if (wParam == kSettleTimer) {
                // The settle timer is used once, so it is killed before the state is told.
                KillTimer(window_, kSettleTimer);
                state_.SettleEnded();
            }
            return 0;
        case WM_LBUTTONDOWN:
            // Focus lets keys reach the view, and capture keeps moves and the release coming when
            // the pointer leaves the window. Shift is passed through for dragging a box.
            SetFocus(window_);
            SetCapture(window_);
            state_.Press(PointOf(lParam), (wParam & MK_SHIFT) != 0);
            SetCursor(LoadCursorW(nullptr, CursorOf(state_.Pointer())));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(lParam);
            return 0;
        case WM_LBUTTONUP:
            state_.Release(PointOf(lParam));
            // ReleaseCapture sends WM_CAPTURECHANGED, and so CancelPress. The release has already
            // been handled by then.
            if (GetCapture() == window_) ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            // Capture taken away by anything else cancels the drag the press began.
            state_.CancelPress();
            return 0;
        case WM_MOUSELEAVE:
            tracking_ = false;
            state_.Leave();
            return 0;
        case WM_MOUSEWHEEL: {
            // Wheel positions arrive in screen coordinates. The delta is given in notches: 120
            // gives 1.0 and -240 gives -2.0.
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(window_, &at);
            state_.Wheel({static_cast<double>(at.x), static_cast<double>(at.y)},
                         GET_WHEEL_DELTA_WPARAM(wParam) / static_cast<double>(WHEEL_DELTA));
            return 0;
        }
        case WM_SETCURSOR:
            // Only the client area gets the state's cursor. Elsewhere the base handler sets its
            // own.
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, CursorOf(state_.Pointer())));
                return TRUE;
            }
            break;
        case WM_KEYDOWN: {
            const std::optional<window::PreviewKey> key = PreviewKeyOf(wParam);
            // Keys the state does not use fall through to the base handler.
            if (key && state_.Key(*key)) return 0;
            break;
        }
        case WM_GETDLGCODE: {
            // The arrows and the characters are the view's; Escape too while there is a box
            // to take away. Tab and the mnemonics of the window stay the window's.
            LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            // lParam may be null when the dialog manager asks without a message.
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_ESCAPE &&
                state_.WantsEscape()) {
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
