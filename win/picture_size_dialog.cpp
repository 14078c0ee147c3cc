/*
 * Shows a modal dialog that asks for a picture's width and height in pixels, starting from the
 * size of the shown view. The constructor builds the controls, pairs each spin with its edit box,
 * sets ranges and initial values, and lays everything out for the window's DPI. Ask centres the
 * dialog on its owner and runs the modal loop until closed_ is set, returning the two sides only
 * after OK. While Keep proportions is checked, each change to one side recomputes the other from
 * the shown view's proportions; following_ keeps that rewrite from triggering a change in return.
 */
#include "win/picture_size_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <tuple>

#include "win/controls.h"
#include "win/window_base.h"
#include "window/picture_size.h"
#include "window/preview_texts.h"

namespace zondar::win {

namespace {

// Numbered from 100 so they stay apart from IDOK and IDCANCEL, which OnCommand tests beside them.
enum : int {
    kLabelWidth = 100,
    kEditWidth,
    kSpinWidth,
    kLabelHeight,
    kEditHeight,
    kSpinHeight,
    kCheckKeepProportions,
    kLabelWidthUnit,
    kLabelHeightUnit
};

// These same styles go to both Create and FrameAround, so the computed frame fits the window that
// was made.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
// Client size in unscaled units; LayOut scales it.
constexpr int kClientWidth = 262;
constexpr int kClientHeight = 132;

class PictureSizeDialog : public WindowBase {
public:
    PictureSizeDialog(HWND owner, SIZE shown) : owner_(owner), shown_(shown) {
        Create(L"ZondarPictureSize", Wide(window::kSavePictureTitle).c_str(), kStyle, kExStyle,
               owner, COLOR_BTNFACE, nullptr, nullptr);
        const HWND w = window_;
        LabelWidth =
            AddControl(w, kLabelWidth, L"STATIC", Wide(window::kPictureWidthCaption), WS_VISIBLE);
        EditWidth = AddControl(w, kEditWidth, L"EDIT", L"",
                               WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_NUMBER, WS_EX_CLIENTEDGE);
        SpinWidth = AddControl(w, kSpinWidth, UPDOWN_CLASSW, L"", WS_VISIBLE | SpinStyle());
        LabelWidthUnit =
            AddControl(w, kLabelWidthUnit, L"STATIC", Wide(window::kPixelsUnit), WS_VISIBLE);
        LabelHeight =
            AddControl(w, kLabelHeight, L"STATIC", Wide(window::kPictureHeightCaption), WS_VISIBLE);
        EditHeight = AddControl(w, kEditHeight, L"EDIT", L"",
                                WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_NUMBER, WS_EX_CLIENTEDGE);
        SpinHeight = AddControl(w, kSpinHeight, UPDOWN_CLASSW, L"", WS_VISIBLE | SpinStyle());
        LabelHeightUnit =
            AddControl(w, kLabelHeightUnit, L"STATIC", Wide(window::kPixelsUnit), WS_VISIBLE);
        CheckKeepProportions =
            AddControl(w, kCheckKeepProportions, L"BUTTON", Wide(window::kKeepProportionsCaption),
                       WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX);
        ButtonOK = AddControl(w, IDOK, L"BUTTON", L"OK",
                              WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON);
        ButtonCancel = AddControl(w, IDCANCEL, L"BUTTON", L"Cancel",
                                  WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
        // A picture of another shape would show the view with bands beside it: unless the
        // user unlocks them, the sides keep the view's proportions.
        SendMessageW(CheckKeepProportions, BM_SETCHECK, BST_CHECKED, 0);
        // SetSide raises following_ while it writes, so filling both boxes here does not make one
        // side recompute the other.
        for (const auto& [spin, edit, side] : {std::tuple{SpinWidth, EditWidth, shown.cx},
                                               std::tuple{SpinHeight, EditHeight, shown.cy}}) {
            SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
            // The arrows stay between 1 and the largest side that Side also clamps to.
            SendMessageW(spin, UDM_SETRANGE32, 1, window::kLargestPictureSide);
            SetSide(edit, static_cast<int>(side));
        }
        LayOut(WindowDpi(window_));
    }

    ~PictureSizeDialog() override {
        if (font_ != nullptr) DeleteObject(font_);
        if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    }

    std::optional<SIZE> Ask() {
        // Centred on the window that asks.
        RECT owner;
        RECT frame;
        GetWindowRect(owner_, &owner);
        GetWindowRect(window_, &frame);
        // With the owner spanning 100 to 900 and a frame 300 wide, left = (100 + 900 - 300) / 2 =
        // 350.
        SetWindowPos(window_, nullptr, (owner.left + owner.right - (frame.right - frame.left)) / 2,
                     (owner.top + owner.bottom - (frame.bottom - frame.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetFocus(EditWidth);
        SendMessageW(EditWidth, EM_SETSEL, 0, -1);
        // RunModal is handed closed_, the flag that OK, Cancel and WM_CLOSE set.
        RunModal(window_, owner_, closed_);
        // accepted_ is set only by OK, so closing from the caption also gives nullopt.
        if (!accepted_) return std::nullopt;
        return SIZE{Side(EditWidth), Side(EditHeight)};
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_COMMAND:
                OnCommand(LOWORD(wParam), HIWORD(wParam));
                return 0;
            // The window is not destroyed here; the destructor destroys it after Ask has read the
            // boxes.
            case WM_CLOSE:
                closed_ = true;
                return 0;
            // The high word of wParam is the new DPI.
            case WM_DPICHANGED:
                LayOut(HIWORD(wParam));
                return 0;
            case WM_NEXTDLGCTL:
                // The dialog handling moves the focus with this message, as for the Alt key of
                // a label, which only a dialog's own procedure would answer.
                NextControl(LOWORD(lParam) != 0
                                ? reinterpret_cast<HWND>(wParam)
                                : GetNextDlgTabItem(window_, GetFocus(), wParam != 0));
                return 0;
            default:
                return WindowBase::HandleMessage(message, wParam, lParam);
        }
    }

private:
    static DWORD SpinStyle() {
        return UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    }

    // Place takes unscaled left, top, width and height; the font is rebuilt at the new scale and
    // the old one is deleted first.
    void LayOut(int dpi) {
        scale_ = Scale{dpi};
        if (font_ != nullptr) DeleteObject(font_);
        font_ = MakeFont(L"Tahoma", 11, false, scale_);
        SetFontOfChildren(window_, font_);
        Place(LabelWidth, scale_, 12, 15, 60, 16);
        Place(EditWidth, scale_, 76, 12, 90, 21);
        Place(LabelWidthUnit, scale_, 172, 15, 80, 16);
        Place(LabelHeight, scale_, 12, 42, 60, 16);
        Place(EditHeight, scale_, 76, 39, 90, 21);
        Place(LabelHeightUnit, scale_, 172, 42, 80, 16);
        // The arrows sit inside the right end of their box.
        SendMessageW(SpinWidth, UDM_SETBUDDY, reinterpret_cast<WPARAM>(EditWidth), 0);
        SendMessageW(SpinHeight, UDM_SETBUDDY, reinterpret_cast<WPARAM>(EditHeight), 0);
        Place(CheckKeepProportions, scale_, 76, 66, 170, 18);
        Place(ButtonOK, scale_, 96, 96, 75, 25);
        Place(ButtonCancel, scale_, 177, 96, 75, 25);
        const RECT frame =
            FrameAround({0, 0, scale_(kClientWidth), scale_(kClientHeight)}, kStyle, kExStyle, dpi);
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    static void NextControl(HWND control) {
        if (control == nullptr) return;
        SetFocus(control);
        if ((SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
            SendMessageW(control, EM_SETSEL, 0, -1);
        }
    }

    // A box that does not parse gives 1. Before the cast the value is capped at 1 << 30 so it
    // cannot wrap to a negative int, and then it is clamped; "0" gives 1, and a huge number gives
    // kLargestPictureSide.
    static int Side(HWND edit) {
        BOOL ok = FALSE;
        const UINT value = GetDlgItemInt(GetParent(edit), GetDlgCtrlID(edit), &ok, FALSE);
        return std::clamp(ok ? static_cast<int>(std::min<UINT>(value, 1u << 30)) : 1, 1,
                          window::kLargestPictureSide);
    }

    // SetDlgItemInt sends EN_CHANGE while it runs, and following_ tells OnCommand to ignore that
    // change.
    void SetSide(HWND edit, int side) {
        following_ = true;
        SetDlgItemInt(window_, GetDlgCtrlID(edit), static_cast<UINT>(side), FALSE);
        following_ = false;
    }

    void OnCommand(int id, int code) {
        // An unchecked box, or a change made by SetSide, leaves the other side as it is.
        if ((id == kEditWidth || id == kEditHeight) && code == EN_CHANGE) {
            if (following_ ||
                SendMessageW(CheckKeepProportions, BM_GETCHECK, 0, 0) != BST_CHECKED) {
                return;
            }
            if (id == kEditWidth) {
                // The height follows the width in the shown view's ratio, and the result stays
                // within kLargestPictureSide.
                SetSide(EditHeight, window::ProportionalSide(Side(EditWidth), shown_.cx, shown_.cy,
                                                             window::kLargestPictureSide));
            } else {
                SetSide(EditWidth, window::ProportionalSide(Side(EditHeight), shown_.cy, shown_.cx,
                                                            window::kLargestPictureSide));
            }
            return;
        }
        // Both buttons end the modal loop; only OK marks the answer as accepted.
        if (id == IDOK || id == IDCANCEL) {
            accepted_ = id == IDOK;
            closed_ = true;
        }
    }

    HWND owner_;
    SIZE shown_;
    bool closed_ = false;
    bool accepted_ = false;
    bool following_ = false;  // a side is being set to follow the other
    Scale scale_;
    HFONT font_ = nullptr;
    HWND LabelWidth = nullptr;
    HWND EditWidth = nullptr;
    HWND SpinWidth = nullptr;
    HWND LabelWidthUnit = nullptr;
    HWND LabelHeight = nullptr;
    HWND EditHeight = nullptr;
    HWND SpinHeight = nullptr;
    HWND LabelHeightUnit = nullptr;
    HWND CheckKeepProportions = nullptr;
    HWND ButtonOK = nullptr;
    HWND ButtonCancel = nullptr;
};

}  // namespace

// The dialog lives only for this call, and its destructor destroys the window and the font.
std::optional<SIZE> AskPictureSize(HWND owner, SIZE shown) {
    PictureSizeDialog dialog(owner, shown);
    return dialog.Ask();
}

}  // namespace zondar::win
