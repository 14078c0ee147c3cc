#include "window/main_layout.h"

#include <algorithm>
#include <tuple>

#include "win/app_info.h"
#include "win/main.h"
#include "win/main_parts.h"
#include "win/resource_ids.h"
#include "window/texts.h"

namespace zondar::win {

using namespace main_window;
using namespace window::layout;

void TFormMain::BuildControls() {
    const HWND w = window_;
    // The splash lies over everything; the group boxes, which draw only their frames, under
    // everything. Between them the controls that Tab visits come first, in its order.
    using namespace window::text;
    PanelSplash = AddControl(w, kPanelSplash, L"STATIC", L"", WS_VISIBLE | SS_OWNERDRAW);
    // Tab visits the controls in the order of the screen, top down: the links beside the note,
    // the files, the output, the layer naming, then the buttons at the foot.
    const DWORD link = WS_TABSTOP | WS_GROUP | LWS_RIGHT;
    LabelPreview = AddControl(w, kLabelPreview, WC_LINK,
                              L"<a>" + Wide(WithoutMnemonic(kPreviewLink)) + L"</a>", link);
    // At the right end of the note's line, clear of the longest note.
    LabelOutputFolder = AddControl(w, kLabelOutputFolder, WC_LINK,
                                   L"<a>" + Wide(WithoutMnemonic(kFolderLink)) + L"</a>", link);
    const DWORD button = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;
    ButtonSelectLLFile = AddControl(w, kButtonSelectLLFile, L"BUTTON", Wide(kSelectButton), button);
    EditDXFFile = AddControl(w, kEditDXFFile, L"EDIT", L"",
                             WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    ButtonChangeDXFFile =
        AddControl(w, kButtonChangeDXFFile, L"BUTTON", Wide(kChangeButton), button);
    // Tab reaches the layer naming through whichever radio button is checked.
    RadioButtonStandardNaming =
        AddControl(w, kRadioButtonStandardNaming, L"BUTTON", Wide(kStandardRadio),
                   WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON);
    RadioButtonDescriptiveNaming =
        AddControl(w, kRadioButtonDescriptiveNaming, L"BUTTON", Wide(kDescriptiveRadio),
                   WS_VISIBLE | BS_AUTORADIOBUTTON);
    SendMessageW(RadioButtonStandardNaming, BM_SETCHECK, BST_CHECKED, 0);
    ButtonHelp = AddControl(w, kButtonHelp, L"BUTTON", Wide(kHelpButton), button);
    ButtonAbout = AddControl(w, kButtonAbout, L"BUTTON", Wide(kAboutButton), button);
    ButtonTranslate = AddControl(w, kButtonTranslate, L"BUTTON", Wide(kTranslateButton), button);
    ButtonExit = AddControl(w, kButtonExit, L"BUTTON", Wide(kCloseButton), button);
    // Drawn by the window, so that a long path gives up folders in the middle.
    ListBoxLL_Files =
        AddControl(w, kListBoxLL_Files, L"LISTBOX", L"",
                   WS_VISIBLE | WS_GROUP | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT |
                       LBS_NOSEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                   WS_EX_CLIENTEDGE);

    const DWORD label = WS_VISIBLE | SS_NOPREFIX;
    LabelSelect = AddControl(w, kLabelSelect, L"STATIC", Wide(kPrompt), SS_NOPREFIX);
    LabelTranslating = AddControl(w, kLabelTranslating, L"STATIC", L"", SS_NOPREFIX);
    LabelComplete = AddControl(w, kLabelComplete, L"STATIC", Wide(kComplete), SS_NOPREFIX);
    Label5 = AddControl(w, kLabel5, L"STATIC", Wide(kFilesSelected), label);
    LabelNumberOfFiles = AddControl(w, kLabelNumberOfFiles, L"STATIC", L"0", label | SS_RIGHT);
    Label6 = AddControl(w, kLabel6, L"STATIC", Wide(kFilesTranslated), label);
    LabelFilesTranslated = AddControl(w, kLabelFilesTranslated, L"STATIC", L"0", label | SS_RIGHT);
    Label2 = AddControl(w, kLabel2, L"STATIC", Wide(kRecordsRead), label);
    LabelNTFRecords = AddControl(w, kLabelNTFRecords, L"STATIC", L"0", label | SS_RIGHT);
    Label1 = AddControl(w, kLabel1, L"STATIC", Wide(kEntitiesCreated), label);
    LabelRecordsTranslated =
        AddControl(w, kLabelRecordsTranslated, L"STATIC", L"0", label | SS_RIGHT);
    Label7 = AddControl(w, kLabel7, L"STATIC", Wide(kScaleStart), label);
    Label9 = AddControl(w, kLabel9, L"STATIC", Wide(kScaleMiddle), label);
    Label8 = AddControl(w, kLabel8, L"STATIC", Wide(kScaleEnd), label);
    ProgressBarConversion =
        AddControl(w, kProgressBarConversion, PROGRESS_CLASSW, L"", WS_VISIBLE | PBS_SMOOTH);
    SendMessageW(ProgressBarConversion, PBM_SETRANGE32, 0, 100);
    Label4 = AddControl(w, kLabel4, L"STATIC", kVersionText, label);

    const DWORD group = WS_VISIBLE | BS_GROUPBOX;
    GroupBox1 = AddControl(w, kGroupBox1, L"BUTTON", Wide(kFilesGroup), group);
    GroupBox2 = AddControl(w, kGroupBox2, L"BUTTON", Wide(kOutputGroup), group);
    RadioGroup1 = AddControl(w, kRadioGroup1, L"BUTTON", Wide(kNamingGroup), group);
    GroupBox4 = AddControl(w, kGroupBox4, L"BUTTON", L"", group);
    GroupBox5 = AddControl(w, kGroupBox5, L"BUTTON", L"", group);
    GroupBox3 = AddControl(w, kGroupBox3, L"BUTTON", Wide(kProgressGroup), group);
    AddTips();
}

// The hints of the controls, and of the list the whole path of the tile under the mouse.
void TFormMain::AddTips() {
    using namespace window::text;
    Tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    // A long path stays on one line.
    SendMessageW(Tips, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    // Translate and Close carry no hint.
    for (const auto& [control, hint] :
         {std::pair{ButtonSelectLLFile, kSelectHint}, std::pair{EditDXFFile, kOutputHint},
          std::pair{ButtonChangeDXFFile, kChangeHint}, std::pair{ButtonHelp, kHelpHint},
          std::pair{ButtonAbout, kAboutHint}, std::pair{RadioButtonStandardNaming, kStandardHint},
          std::pair{RadioButtonDescriptiveNaming, kDescriptiveHint},
          std::pair{ListBoxLL_Files, std::string_view()}}) {
        tipTexts_.push_back(Wide(hint));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = control == ListBoxLL_Files ? LPSTR_TEXTCALLBACKW : tipTexts_.back().data();
        SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// The tile of the list under the mouse; -1 for none.
int TFormMain::FileUnderMouse() const {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(ListBoxLL_Files, &point);
    const LRESULT found =
        SendMessageW(ListBoxLL_Files, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    return HIWORD(found) == 0 ? static_cast<int>(LOWORD(found)) : -1;
}

// The tip of the list: the whole path of the tile under the mouse, or the list's hint.
void TFormMain::ListTip(LPARAM request) {
    auto& tip = *reinterpret_cast<NMTTDISPINFOW*>(request);
    const int item = FileUnderMouse();
    const std::vector<std::wstring> files = Files();
    listTip_ = item >= 0 && item < static_cast<int>(files.size())
                   ? files[static_cast<std::size_t>(item)]
                   : Wide(window::text::kFilesHint);
    tip.lpszText = listTip_.data();
    tipFile_ = item;
}

void TFormMain::DeleteGraphics() {
    for (HFONT* font : {&font_, &noteFont_}) {
        if (*font != nullptr) DeleteObject(*font);
        *font = nullptr;
    }
    if (icon_ != nullptr) DestroyIcon(icon_);
    icon_ = nullptr;
    if (splashPicture_ != nullptr) DeleteObject(splashPicture_);
    splashPicture_ = nullptr;
}

// Every place of the layout at 96 dots per inch, times the screen's dots per inch over 96; the
// fonts and the pictures are made again for the new size.
void TFormMain::LayOut(int dpi) {
    scale_ = Scale{dpi};
    DeleteGraphics();
    font_ = MakeFont(L"Tahoma", 11, false, scale_);
    noteFont_ = MakeFont(L"Tahoma", 13, true, scale_);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    icon_ = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(ZONDAR_ICON), IMAGE_ICON, scale_(32), scale_(32), 0));
    splashPicture_ = static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(ZONDAR_SPLASH), IMAGE_BITMAP, 0, 0, 0));
    SetFontOfChildren(window_, font_);
    for (HWND note : {LabelSelect, LabelTranslating, LabelComplete}) {
        SendMessageW(note, WM_SETFONT, reinterpret_cast<WPARAM>(noteFont_), TRUE);
    }
    SendMessageW(ListBoxLL_Files, LB_SETITEMHEIGHT, 0, scale_(13));

    followers_.clear();
    const auto follow = [this](HWND control, int left, int top, int width, int height, int how) {
        followers_.push_back({control, {left, top, width, height}, how, true});
    };
    follow(PanelSplash, 130, 95, 311, 211, FollowOf(Control::Splash));
    follow(LabelSelect, kNoteLeft, kNoteTop, 349, kNoteHeight, kStays);
    // The note of the file being translated runs to the panel's right margin.
    follow(LabelTranslating, kNoteLeft, kNoteTop, kClientWidth - kNoteLeft - 5, kNoteHeight,
           FollowOf(Control::Translating));
    follow(LabelComplete, kNoteLeft, kNoteTop, 355, kNoteHeight, kStays);
    // At the right end of the note's line, clear of the longest note.
    {
        // Each link as wide as its text, so that the text stands where the control does on
        // every system (Wine's links leave the text at the left whatever their style says).
        const int folderWidth =
            TextWidth(window_, font_,
                      Wide(window::text::WithoutMnemonic(window::text::kFolderLink))) +
            scale_(kLinkSlack);
        const int folderLeft = scale_(kFolderLinkLeft + kFolderLinkWidth) - folderWidth;
        const int previewWidth =
            TextWidth(window_, font_,
                      Wide(window::text::WithoutMnemonic(window::text::kPreviewLink))) +
            scale_(kLinkSlack);
        const int previewLeft = folderLeft - scale_(kLinkGap) - previewWidth;
        for (const auto& [link, left, width] :
             {std::tuple{LabelOutputFolder, folderLeft, folderWidth},
              std::tuple{LabelPreview, previewLeft, previewWidth}}) {
            followers_.push_back({link,
                                  {left, scale_(16), width, scale_(kNoteHeight)},
                                  FollowOf(Control::Links),
                                  false});
        }
    }

    follow(GroupBox1, 15, 57, 556, 114, FollowOf(Control::FilesGroup));
    follow(ListBoxLL_Files, 15 + 15, 57 + 25, 366, 71, FollowOf(Control::FilesList));
    follow(ButtonSelectLLFile, 15 + 420, 57 + 40, 100, 35, FollowOf(Control::SelectButton));
    follow(GroupBox2, 15, 179, 556, 71, FollowOf(Control::OutputGroup));
    follow(EditDXFFile, 15 + 15, 179 + 25, 366, 21, FollowOf(Control::OutputBox));
    follow(ButtonChangeDXFFile, 15 + 420, 179 + 20, 100, 35, FollowOf(Control::ChangeButton));

    const int below = FollowOf(Control::BelowOutput);
    follow(RadioGroup1, 10, 265, 106, 66, below);
    // The classic radio mark is narrower than the captions need at 8 points of Tahoma: the
    // buttons take the frame's width.
    follow(RadioButtonStandardNaming, 20, 285, 90, 17, below);
    follow(RadioButtonDescriptiveNaming, 20, 305, 90, 17, below);

    // The counter boxes are wider than the classic layout, and the progress box narrower by
    // as much, so that every counter shows nine digits beside its caption.
    struct Counter {
        HWND caption;
        HWND number;
        int groupLeft;
        int left;
        int top;
    };
    for (const Counter& counter : {Counter{Label5, LabelNumberOfFiles, 120, 15, 12},
                                   Counter{Label6, LabelFilesTranslated, 120, 9, 42},
                                   Counter{Label2, LabelNTFRecords, 270, 15, 12},
                                   Counter{Label1, LabelRecordsTranslated, 270, 6, 42}}) {
        const int width = TextWidth(window_, font_, TextOf(counter.caption));
        const int left = scale_(counter.groupLeft + counter.left);
        const int top = scale_(265 + counter.top);
        const int height = scale_(kLabelHeight);
        followers_.push_back({counter.caption, {left, top, width, height}, below, false});
        const int numberLeft = left + width + scale_(2);
        const int numberRight = scale_(counter.groupLeft + 146 - 3);
        followers_.push_back(
            {counter.number, {numberLeft, top, numberRight - numberLeft, height}, below, false});
    }
    follow(GroupBox4, 120, 265, 146, 66, below);
    follow(GroupBox5, 270, 265, 146, 66, below);
    follow(GroupBox3, 420, 265, 151, 66, below);
    follow(Label7, 420 + 15, 265 + 20, 30, kLabelHeight, below);
    follow(Label9, 420 + 66, 265 + 20, 30, kLabelHeight, below);
    follow(Label8, 420 + 112, 265 + 20, 30, kLabelHeight, below);
    follow(ProgressBarConversion, 420 + 15, 265 + 35, 121, 16, below);
    follow(Label4, 16, 334, 150, kLabelHeight, below);

    const int buttonTop = kClientHeight - kBottomPanelHeight + 10;
    follow(ButtonHelp, 10, buttonTop, 100, 35, FollowOf(Control::HelpButton));
    follow(ButtonAbout, 165, buttonTop, 100, 35, FollowOf(Control::AboutButton));
    follow(ButtonTranslate, 320, buttonTop, 100, 35, FollowOf(Control::TranslateButton));
    follow(ButtonExit, 477, buttonTop, 100, 35, FollowOf(Control::CloseButton));
    Arrange();
}

void TFormMain::Arrange() {
    RECT client;
    GetClientRect(window_, &client);
    const int dx = std::max<int>(0, client.right - scale_(kClientWidth));
    const int dy = std::max<int>(0, client.bottom - scale_(kClientHeight));
    for (const Follower& follower : followers_) {
        const RECT& p = follower.Place;
        const auto place = [&](int value) { return follower.Scaled ? scale_(value) : value; };
        const window::layout::Place at = Followed(
            {place(p.left), place(p.top), place(p.right), place(p.bottom)}, follower.How, dx, dy);
        SetWindowPos(follower.Control, nullptr, at.Left, at.Top, at.Width, at.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

void TFormMain::Show() {
    const RECT frame =
        FrameAround({0, 0, scale_(kClientWidth), scale_(kClientHeight)}, kStyle, 0, scale_.dpi);
    CentreOnScreenOf(window_, window_, frame.right - frame.left, frame.bottom - frame.top);
    FitClient();
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

// The frame that the system reckons for a DPI may differ from the frame it draws (Wine's
// does): the client area is measured and the window corrected by the difference.
void TFormMain::FitClient() {
    RECT client;
    GetClientRect(window_, &client);
    const int dx = scale_(kClientWidth) - client.right;
    const int dy = scale_(kClientHeight) - client.bottom;
    if (dx == 0 && dy == 0) return;
    RECT frame;
    GetWindowRect(window_, &frame);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + dx,
                 frame.bottom - frame.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zondar::win
