/*
 * Builds and shows the About box as a plain Win32 window. The constructor creates the picture,
 * four labels and the OK button, then LayOut sizes the fonts, icon, controls and frame for a DPI.
 * LayOut runs again on WM_DPICHANGED, freeing the previous fonts and icon first. ShowModal centres
 * the box and passes closed_ to RunModal; only a click on OK sets closed_. HandleMessage colours
 * the labels and paints the icon.
 */
#include "win/About.h"

#include "win/app_info.h"
#include "win/resource_ids.h"

namespace zondar::win {

namespace {

// Control IDs count up from 100, so kButtonOK is 105; WM_COMMAND tests for this ID.
enum : int { kImage1 = 100, kLabel1, kLabel2, kLabelVersion, kLabel4, kButtonOK };

// The same styles go to Create and to FrameAround, so the computed frame matches the real window's
// borders and caption.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
// The client area inside the outer size of 392 x 312 of a standard frame.
constexpr int kClientWidth = 384;
constexpr int kClientHeight = 278;

}  // namespace

TFormAbout::TFormAbout(HWND owner) : owner_(owner) {
    Create(L"ZondarAbout", Wide(window::text::kAboutCaption).c_str(), kStyle, kExStyle, owner,
           COLOR_WINDOW, nullptr, nullptr);
    Image1 = AddControl(window_, kImage1, L"STATIC", L"", WS_VISIBLE | SS_OWNERDRAW);
    Label1 = AddControl(window_, kLabel1, L"STATIC", kAppTitle, WS_VISIBLE | SS_NOPREFIX);
    Label2 = AddControl(window_, kLabel2, L"STATIC", kDescription, WS_VISIBLE | SS_NOPREFIX);
    LabelVersion =
        AddControl(window_, kLabelVersion, L"STATIC", kVersionText, WS_VISIBLE | SS_NOPREFIX);
    Label4 = AddControl(window_, kLabel4, L"STATIC", kTerms, WS_VISIBLE | SS_NOPREFIX);
    ButtonOK = AddControl(window_, kButtonOK, L"BUTTON", Wide(window::text::kOkButton),
                          WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    // The first layout uses the DPI of the window just created.
    LayOut(WindowDpi(window_));
}

TFormAbout::~TFormAbout() {
    DeleteFonts();
    if (window_ != nullptr) DestroyWindow(window_);
}

void TFormAbout::DeleteFonts() {
    // Each handle is set to null after deletion, so the later call from LayOut or the destructor
    // deletes nothing twice.
    for (HFONT* font : {&font_, &titleFont_, &boldFont_}) {
        if (*font != nullptr) DeleteObject(*font);
        *font = nullptr;
    }
    if (icon_ != nullptr) DestroyIcon(icon_);
    icon_ = nullptr;
}

void TFormAbout::LayOut(int dpi) {
    scale_ = Scale{dpi};
    // Fonts and icon are made anew for each DPI, so the old ones are freed first.
    DeleteFonts();
    font_ = MakeFont(L"Tahoma", 11, false, scale_);
    titleFont_ = MakeFont(L"Arial", 16, true, scale_);
    boldFont_ = MakeFont(L"Tahoma", 13, true, scale_);
    icon_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ZONDAR_ICON),
                                          IMAGE_ICON, scale_(32), scale_(32), 0));
    // Every child first gets font_, then the title and the two bold labels are given their own
    // fonts; the reverse order would undo those.
    SetFontOfChildren(window_, font_);
    SendMessageW(Label1, WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_), TRUE);
    SendMessageW(Label2, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), TRUE);
    SendMessageW(LabelVersion, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), TRUE);

    Place(Image1, scale_, 16, 12, 32, 32);
    Place(Label1, scale_, 60, 20, 300, 22);
    Place(Label2, scale_, 16, 64, 213, 18);
    Place(LabelVersion, scale_, 16, 88, 300, 18);
    Place(Label4, scale_, 12, 120, 312, 52);
    // Label4 is placed first and then handed to GrowToFitText with its font, so its height follows
    // the terms' text.
    GrowToFitText(Label4, font_, scale_(212));
    Place(ButtonOK, scale_, 264, 220, 100, 35);
    // The window's outer size comes from the client size under the same styles. SWP_NOMOVE keeps
    // the position, since ShowModal centres the box later.
    const RECT frame =
        FrameAround({0, 0, scale_(kClientWidth), scale_(kClientHeight)}, kStyle, kExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void TFormAbout::ShowModal() {
    // Centred on the screen of the main window.
    RECT frame;
    GetWindowRect(window_, &frame);
    CentreOnScreenOf(window_, owner_, frame.right - frame.left, frame.bottom - frame.top);
    // Cleared before each showing; otherwise a second ShowModal would begin already closed.
    closed_ = false;
    SetFocus(ButtonOK);
    RunModal(window_, owner_, closed_);
}

LRESULT TFormAbout::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // Enter and Escape come as IDOK and IDCANCEL, which no button of the box carries.
            if (LOWORD(wParam) == kButtonOK && HIWORD(wParam) == BN_CLICKED) closed_ = true;
            return 0;
        case WM_CLOSE:
            return 0;  // only OK closes the box
        case WM_CTLCOLORSTATIC: {
            // The box takes its ground and text from the theme's content colours.
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            // The brush comes from GetSysColorBrush and belongs to the system, so it is not
            // deleted.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_WINDOW));
            // The icon is painted at the same scaled 32 units it was loaded at in LayOut.
            DrawIconEx(item->hDC, 0, 0, icon_, scale_(32), scale_(32), 0, nullptr, DI_NORMAL);
            return TRUE;
        }
        case WM_DPICHANGED:
            // For WM_DPICHANGED, the high word of wParam carries the new DPI.
            LayOut(HIWORD(wParam));
            return 0;
        default:
            return WindowBase::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace zondar::win
