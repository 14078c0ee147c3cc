#include "win/main.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <tuple>

#include "core/output_naming.h"
#include "core/tile_files.h"
#include "win/About.h"
#include "win/app_info.h"
#include "win/batchfolder.h"
#include "win/file_dialogs.h"
#include "win/preview_window.h"
#include "win/resource_ids.h"
#include "window/output_box.h"
#include "window/path_shortening.h"
#include "window/texts.h"

namespace zondar::win {

namespace {

enum : int {
    kPanelSplash = 100,
    kButtonSelectLLFile,
    kEditDXFFile,
    kButtonChangeDXFFile,
    kButtonHelp,
    kButtonAbout,
    kButtonTranslate,
    kButtonExit,
    kRadioButtonStandardNaming,
    kRadioButtonDescriptiveNaming,
    kListBoxLL_Files,
    kLabelSelect,
    kLabelTranslating,
    kLabelComplete,
    kLabelOutputFolder,
    kLabel4,
    kLabel5,
    kLabelNumberOfFiles,
    kLabel6,
    kLabelFilesTranslated,
    kLabel2,
    kLabelNTFRecords,
    kLabel1,
    kLabelRecordsTranslated,
    kLabel7,
    kLabel9,
    kLabel8,
    kProgressBarConversion,
    kGroupBox1,
    kGroupBox2,
    kRadioGroup1,
    kGroupBox4,
    kGroupBox5,
    kGroupBox3,
    kLabelPreview,
};

constexpr UINT_PTR kTimer1 = 1;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
constexpr int kClientWidth = 586;
constexpr int kClientHeight = 404;
constexpr int kTopPanelHeight = 46;
constexpr int kBottomPanelHeight = 52;
// The status notes all appear at the place of the prompt.
constexpr int kNoteLeft = 20;
constexpr int kNoteTop = 15;
constexpr int kLabelHeight = 14;
constexpr int kNoteHeight = 17;
// The folder link's place, and the room between it and the preview link, as between two
// words of a sentence apart.
constexpr int kFolderLinkLeft = 380;
constexpr int kFolderLinkWidth = 191;
constexpr int kLinkGap = 16;
constexpr int kLinkSlack = 2;

// A tile as a drop takes it: a file, named as a tile is.
bool IsTile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           IsTileName(Utf8(path));
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder that a job with this output text writes into: the folder of a batch, or the
// folder part of a drawing's name, made absolute; empty for an empty text.
std::wstring OutputFolderOf(const std::wstring& outputText) {
    if (outputText.empty()) return {};
    const std::string text = Utf8(outputText);
    std::string folder = window::FolderOfOutputText(text, PathStyle::Windows);
    if (folder.empty()) folder = FolderPart(text, PathStyle::Windows);
    if (folder.empty()) folder = ".";
    std::wstring full = windows::FullPath(Wide(folder));
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    return full;
}

// Widths of texts in one of the window's fonts, for paths shortened to fit.
class FontWidth : public window::TextWidth {
public:
    FontWidth(HWND window, HFONT font) : window_(window), font_(font) {}
    int Width(std::string_view utf8) override { return win::TextWidth(window_, font_, Wide(utf8)); }

private:
    HWND window_;
    HFONT font_;
};

// A batch failure's box with a second button beside OK; true when the user chose it. The
// task dialog comes with the common controls 6 of the manifest; without it, OK alone.
bool AskGoOn(HWND owner, const std::wstring& message, const std::wstring& goOn) {
    using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
    const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    const auto taskDialog = controls == nullptr
                                ? nullptr
                                : reinterpret_cast<TaskDialogFunction>(reinterpret_cast<void*>(
                                      GetProcAddress(controls, "TaskDialogIndirect")));
    if (taskDialog == nullptr) {
        ShowErrorBox(owner, message);
        return false;
    }
    constexpr int kGoOn = 100;
    const TASKDIALOG_BUTTON buttons[] = {{kGoOn, goOn.c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = kAppTitle;
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = message.c_str();
    config.cButtons = 1;
    config.pButtons = buttons;
    // OK, which stops at the next failure again, stays the answer of Enter.
    config.nDefaultButton = IDOK;
    int chosen = IDOK;
    if (FAILED(taskDialog(&config, &chosen, nullptr, nullptr))) {
        ShowErrorBox(owner, message);
        return false;
    }
    return chosen == kGoOn;
}

}  // namespace

TFormMain::TFormMain(UINT splashMilliseconds)
    : translator_(*this, *this), flow_(*this, translator_, PathStyle::Windows) {
    Create(L"ZondarMain", L"ZONDAR ", kStyle, 0, nullptr, COLOR_BTNFACE,
           static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ZONDAR_ICON),
                                         IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                         GetSystemMetrics(SM_CYICON), 0)),
           static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ZONDAR_ICON),
                                         IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                         GetSystemMetrics(SM_CYSMICON), 0)));
    BuildControls();
    LayOut(WindowDpi(window_));
    DragAcceptFiles(window_, TRUE);
    // The window waits behind the splash until the timer lets it go, once.
    Draw(flow_.State());
    SetTimer(window_, kTimer1, splashMilliseconds, nullptr);
}

TFormMain::~TFormMain() {
    formPreview_.reset();
    DeleteGraphics();
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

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
    follow(PanelSplash, 130, 95, 311, 211, kCentred);
    follow(LabelSelect, kNoteLeft, kNoteTop, 349, kNoteHeight, kFixed);
    // The note of the file being translated runs to the panel's right margin.
    follow(LabelTranslating, kNoteLeft, kNoteTop, kClientWidth - kNoteLeft - 5, kNoteHeight,
           kWider);
    follow(LabelComplete, kNoteLeft, kNoteTop, 355, kNoteHeight, kFixed);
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
            followers_.push_back(
                {link, {left, scale_(16), width, scale_(kNoteHeight)}, kRight, false});
        }
    }

    follow(GroupBox1, 15, 57, 556, 114, kWider | kTaller);
    follow(ListBoxLL_Files, 15 + 15, 57 + 25, 366, 71, kWider | kTaller);
    follow(ButtonSelectLLFile, 15 + 420, 57 + 40, 100, 35, kRight);
    follow(GroupBox2, 15, 179, 556, 71, kDown | kWider);
    follow(EditDXFFile, 15 + 15, 179 + 25, 366, 21, kDown | kWider);
    follow(ButtonChangeDXFFile, 15 + 420, 179 + 20, 100, 35, kDown | kRight);

    follow(RadioGroup1, 10, 265, 106, 66, kDown);
    // The classic radio mark is narrower than the captions need at 8 points of Tahoma: the
    // buttons take the frame's width.
    follow(RadioButtonStandardNaming, 20, 285, 90, 17, kDown);
    follow(RadioButtonDescriptiveNaming, 20, 305, 90, 17, kDown);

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
        followers_.push_back({counter.caption, {left, top, width, height}, kDown, false});
        const int numberLeft = left + width + scale_(2);
        const int numberRight = scale_(counter.groupLeft + 146 - 3);
        followers_.push_back(
            {counter.number, {numberLeft, top, numberRight - numberLeft, height}, kDown, false});
    }
    follow(GroupBox4, 120, 265, 146, 66, kDown);
    follow(GroupBox5, 270, 265, 146, 66, kDown);
    follow(GroupBox3, 420, 265, 151, 66, kDown);
    follow(Label7, 420 + 15, 265 + 20, 30, kLabelHeight, kDown);
    follow(Label9, 420 + 66, 265 + 20, 30, kLabelHeight, kDown);
    follow(Label8, 420 + 112, 265 + 20, 30, kLabelHeight, kDown);
    follow(ProgressBarConversion, 420 + 15, 265 + 35, 121, 16, kDown);
    follow(Label4, 16, 334, 150, kLabelHeight, kDown);

    const int buttonTop = kClientHeight - kBottomPanelHeight + 10;
    follow(ButtonHelp, 10, buttonTop, 100, 35, kDown);
    follow(ButtonAbout, 165, buttonTop, 100, 35, kDown);
    follow(ButtonTranslate, 320, buttonTop, 100, 35, kDown | kRight);
    follow(ButtonExit, 477, buttonTop, 100, 35, kDown | kRight);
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
        int left = place(p.left);
        int top = place(p.top);
        int width = place(p.right);
        int height = place(p.bottom);
        if (follower.How & kRight) left += dx;
        if (follower.How & kDown) top += dy;
        if (follower.How & kWider) width += dx;
        if (follower.How & kTaller) height += dy;
        if (follower.How & kCentred) {
            left += dx / 2;
            top += dy / 2;
        }
        SetWindowPos(follower.Control, nullptr, left, top, width, height,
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

void TFormMain::SetDialogs(TFormAbout* about, TFormBatchFolder* batchFolder) {
    formAbout_ = about;
    formBatchFolder_ = batchFolder;
}

// --- Painting

void TFormMain::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    // The top panel takes the theme's content colours, white in a light theme.
    RECT top = client;
    top.bottom = scale_(kTopPanelHeight);
    FillRect(dc, &top, GetSysColorBrush(COLOR_WINDOW));
    RECT bottom = client;
    bottom.top = client.bottom - scale_(kBottomPanelHeight);
    DrawEdge(dc, &bottom, BDR_SUNKENINNER, BF_RECT);
    EndPaint(window_, &paint);
}

void TFormMain::DrawSplash(const DRAWITEMSTRUCT& item) {
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(item.hDC, &item.rcItem, red);
    DeleteObject(red);
    if (splashPicture_ != nullptr) {
        BITMAP picture{};
        GetObjectW(splashPicture_, sizeof picture, &picture);
        const HDC source = CreateCompatibleDC(item.hDC);
        const HGDIOBJ old = SelectObject(source, splashPicture_);
        SetStretchBltMode(item.hDC, HALFTONE);
        SetBrushOrgEx(item.hDC, 0, 0, nullptr);
        StretchBlt(item.hDC, scale_(5), scale_(5), scale_(300), scale_(200), source, 0, 0,
                   picture.bmWidth, picture.bmHeight, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    DrawIconEx(item.hDC, scale_(15), scale_(160), icon_, scale_(32), scale_(32), 0, nullptr,
               DI_NORMAL);
}

// A tile of the list: a long path gives up folders in the middle, so that the tile's name
// always shows.
void TFormMain::DrawFile(const DRAWITEMSTRUCT& item) {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    if (item.itemID == static_cast<UINT>(-1)) return;
    const auto length = SendMessageW(ListBoxLL_Files, LB_GETTEXTLEN, item.itemID, 0);
    if (length <= 0) return;
    std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(ListBoxLL_Files, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(path.data()));
    path.resize(static_cast<std::size_t>(length));
    RECT text = item.rcItem;
    text.left += scale_(2);
    FontWidth measure(ListBoxLL_Files, font_);
    // A folder that tells the path from another listed one of the same name stays in sight.
    std::vector<std::string> listed;
    for (const std::wstring& file : Files()) listed.push_back(Utf8(file));
    const std::wstring shown = Wide(window::ShortenPathAmong(
        Utf8(path), listed, static_cast<int>(text.right - text.left), measure, PathStyle::Windows));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC,
                 GetSysColor(IsWindowEnabled(ListBoxLL_Files) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const HGDIOBJ old = SelectObject(item.hDC, font_);
    DrawTextW(item.hDC, shown.c_str(), static_cast<int>(shown.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(item.hDC, old);
}

HBRUSH TFormMain::StaticColours(HWND control, HDC dc) {
    // The notes and the folder link lie on the top panel.
    if (control == LabelSelect || control == LabelTranslating || control == LabelComplete ||
        control == LabelOutputFolder || control == LabelPreview) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

// --- Messages

LRESULT TFormMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
            if (notice->code == TTN_GETDISPINFOW &&
                notice->idFrom == reinterpret_cast<UINT_PTR>(ListBoxLL_Files)) {
                ListTip(lParam);
                return 0;
            }
            if (notice->idFrom == kLabelOutputFolder &&
                (notice->code == NM_CLICK || notice->code == NM_RETURN)) {
                RunHandler([this] { OpenOutputFolder(); });
            }
            if (notice->idFrom == kLabelPreview &&
                (notice->code == NM_CLICK || notice->code == NM_RETURN)) {
                RunHandler([this] { OpenPreview(); });
            }
            return 0;
        }
        case WM_TIMER:
            if (wParam == kTimer1) RunHandler([this] { Timer1Timer(); });
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HANDLE>(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(
                StaticColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
        case WM_DRAWITEM:
            if (wParam == kPanelSplash) {
                DrawSplash(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            if (wParam == kListBoxLL_Files) {
                DrawFile(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_SIZE:
            Arrange();
            return 0;
        case WM_GETMINMAXINFO: {
            // The classic layout is the least size; beyond it the paths take the room. The frame
            // is measured as drawn, around the client area it holds now.
            RECT frame;
            RECT client;
            GetWindowRect(window_, &frame);
            GetClientRect(window_, &client);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {
                frame.right - frame.left - client.right + scale_(kClientWidth),
                frame.bottom - frame.top - client.bottom + scale_(kClientHeight)};
            return 0;
        }
        case WM_MEASUREITEM:
            if (wParam == kListBoxLL_Files) {
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
                    static_cast<UINT>(scale_(13));
                return TRUE;
            }
            break;
        case WM_DPICHANGED: {
            // The system proposes the window's place and size at the new DPI; a message sent
            // by hand may carry none, and then the window keeps its corner.
            LayOut(HIWORD(wParam));
            RECT frame;
            if (lParam != 0) {
                frame = *reinterpret_cast<const RECT*>(lParam);
            } else {
                GetWindowRect(window_, &frame);
                const RECT size = FrameAround({0, 0, scale_(kClientWidth), scale_(kClientHeight)},
                                              kStyle, 0, scale_.dpi);
                frame.right = frame.left + size.right - size.left;
                frame.bottom = frame.top + size.bottom - size.top;
            }
            SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left,
                         frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
            if (lParam == 0) FitClient();
            return 0;
        }
        case WM_ACTIVATE:
            // Keys reach the window's controls: the first one takes the focus when none has it.
            if (LOWORD(wParam) != WA_INACTIVE && IsWindowEnabled(window_)) {
                const HWND focus = GetFocus();
                if (focus == nullptr || focus == window_ || !IsChild(window_, focus)) {
                    SetFocus(IsWindowEnabled(ButtonSelectLLFile) ? ButtonSelectLLFile
                                                                 : ButtonTranslate);
                }
                return 0;
            }
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return WindowBase::HandleMessage(message, wParam, lParam);
}

void TFormMain::OnCommand(int id, int code) {
    // Enter and Escape come as IDOK and IDCANCEL, which no control of the window carries: no
    // button answers them by itself.
    if (code != BN_CLICKED) return;
    switch (id) {
        case kButtonSelectLLFile:
            RunHandler([this] { ButtonSelectLLFileClick(); });
            break;
        case kButtonChangeDXFFile:
            RunHandler([this] { ButtonChangeDXFFileClick(); });
            break;
        case kButtonTranslate:
            RunHandler([this] { ButtonTranslateClick(); });
            break;
        case kButtonHelp:
            RunHandler([this] { ButtonHelpClick(); });
            break;
        case kButtonAbout:
            RunHandler([this] { ButtonAboutClick(); });
            break;
        case kButtonExit:
            RunHandler([this] { ButtonExitClick(); });
            break;
        case kRadioButtonStandardNaming:
            ChooseRadio(RadioButtonStandardNaming);
            break;
        case kRadioButtonDescriptiveNaming:
            ChooseRadio(RadioButtonDescriptiveNaming);
            break;
        default:
            break;
    }
}

void TFormMain::ChooseRadio(HWND checked) {
    for (HWND radio : {RadioButtonStandardNaming, RadioButtonDescriptiveNaming}) {
        SendMessageW(radio, BM_SETCHECK, radio == checked ? BST_CHECKED : BST_UNCHECKED, 0);
        const LONG_PTR style = GetWindowLongPtrW(radio, GWL_STYLE);
        SetWindowLongPtrW(radio, GWL_STYLE,
                          radio == checked ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
}

std::vector<std::wstring> TFormMain::Files() const {
    std::vector<std::wstring> files;
    const LRESULT count = SendMessageW(ListBoxLL_Files, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(ListBoxLL_Files, LB_GETTEXTLEN, i, 0);
        std::wstring item(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(ListBoxLL_Files, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
        files.push_back(item);
    }
    return files;
}

// --- Commands

void TFormMain::ButtonSelectLLFileClick() {
    ClearSelection();
    SelectFiles(OpenNtfFiles(window_));
}

void TFormMain::ClearSelection() {
    SendMessageW(ListBoxLL_Files, LB_RESETCONTENT, 0, 0);
    SetWindowTextW(EditDXFFile, L"");
    flow_.FilesChosen(0);
    UpdateWindow(window_);
}

void TFormMain::SelectFiles(const std::vector<std::wstring>& files) {
    for (const std::wstring& file : files) {
        SendMessageW(ListBoxLL_Files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.c_str()));
    }
    if (files.size() > 1) {
        SetWindowTextW(
            EditDXFFile,
            Wide(window::AutoOutputText(Utf8(files.front()), PathStyle::Windows)).c_str());
    } else if (files.size() == 1) {
        SetWindowTextW(EditDXFFile, Wide(window::SingleOutputText(Utf8(files.front()))).c_str());
    }
    flow_.FilesChosen(static_cast<int>(files.size()));
}

bool TFormMain::TakeDroppedFiles(const std::vector<std::wstring>& paths) {
    // Tiles dropped on the window are taken as if picked in the open dialog, whenever Select
    // File(s) could be clicked.
    if (!flow_.State().TakesDrop()) return false;
    std::vector<std::wstring> tiles;
    for (const std::wstring& path : paths) {
        if (IsTile(path)) tiles.push_back(path);
    }
    if (tiles.empty()) return false;
    RunHandler([this, &tiles] {
        ClearSelection();
        SelectFiles(tiles);
    });
    return true;
}

void TFormMain::OnDropFiles(HANDLE dropped) {
    const auto drop = static_cast<HDROP>(dropped);
    std::vector<std::wstring> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        paths.push_back(path);
    }
    DragFinish(drop);
    TakeDroppedFiles(paths);
}

void TFormMain::ButtonChangeDXFFileClick() {
    const LRESULT files = SendMessageW(ListBoxLL_Files, LB_GETCOUNT, 0, 0);
    const std::wstring shown = TextOf(EditDXFFile);
    if (files == 1) {
        // The dialog opens where the drawing goes now.
        const std::wstring name =
            SaveDxfFile(window_, shown.empty() ? lastSaveName_ : shown, false);
        if (name.empty()) return;
        lastSaveName_ = name;
        SetWindowTextW(EditDXFFile,
                       Wide(window::WithDxfExtension(Utf8(name), PathStyle::Windows)).c_str());
    } else if (files > 1 && formBatchFolder_ != nullptr) {
        const std::string text = Utf8(shown);
        const int count = static_cast<int>(files);
        formBatchFolder_->OpenAtOutput(
            window::MergesIntoOneDrawing(text, count, PathStyle::Windows)
                ? Wide(window::FolderOutputText(Utf8(OutputFolderOf(shown)), PathStyle::Windows))
                : shown);
        switch (formBatchFolder_->ShowModal()) {
            case TFormBatchFolder::Choice::Folder:
                SetWindowTextW(EditDXFFile, formBatchFolder_->ChosenText().c_str());
                break;
            case TFormBatchFolder::Choice::OneDrawing: {
                // One drawing of all the tiles, named in the save dialog as the drawing of one
                // tile is.
                const std::wstring name =
                    SaveDxfFile(window_,
                                Wide(window::MergedDrawingProposal(
                                    text, count, Utf8(Files().front()), PathStyle::Windows)),
                                true);
                if (name.empty()) return;
                lastSaveName_ = name;
                SetWindowTextW(
                    EditDXFFile,
                    Wide(window::WithDxfExtension(Utf8(name), PathStyle::Windows)).c_str());
                break;
            }
            case TFormBatchFolder::Choice::Cancelled:
                break;
        }
    }
}

void TFormMain::ButtonTranslateClick() {
    std::vector<std::string> paths;
    for (const std::wstring& file : Files()) paths.push_back(Utf8(file));
    flow_.Translate({paths, Utf8(TextOf(EditDXFFile)),
                     SendMessageW(RadioButtonStandardNaming, BM_GETCHECK, 0, 0) == BST_CHECKED});
}

void TFormMain::ButtonHelpClick() {
    // The help is HTML, shown by the browser the user chose.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window_, nullptr, helpFile_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return;
    const DWORD error = GetLastError();
    const std::string reason = windows::SystemReason(error != 0 ? error : ERROR_FILE_NOT_FOUND);
    // The page is there but no program shows web pages: the system's own words for that name
    // an executable and leave an insert unfilled.
    const bool noBrowser = result == SE_ERR_NOASSOC || result == SE_ERR_ASSOCINCOMPLETE ||
                           result == ERROR_BAD_FORMAT || error == ERROR_NO_ASSOCIATION ||
                           error == ERROR_BAD_EXE_FORMAT || reason.find('%') != std::string::npos;
    if (GetFileAttributesW(helpFile_.c_str()) != INVALID_FILE_ATTRIBUTES && noBrowser) {
        ShowErrorBox(window_, Wide(window::text::HelpWithoutBrowser(Utf8(helpFile_))));
    } else {
        ShowErrorBox(window_, Wide(window::text::HelpUnreadable(Utf8(helpFile_), reason)));
    }
}

void TFormMain::ButtonAboutClick() {
    if (formAbout_ != nullptr) formAbout_->ShowModal();
}

void TFormMain::ButtonExitClick() { SendMessageW(window_, WM_CLOSE, 0, 0); }

void TFormMain::Timer1Timer() {
    KillTimer(window_, kTimer1);
    if (!flow_.State().Splash) return;
    flow_.SplashEnded();
    if (GetActiveWindow() == window_) SetFocus(ButtonSelectLLFile);
    InvalidateRect(window_, nullptr, TRUE);
}

void TFormMain::OnClose() {
    if (flow_.CloseAsked()) DestroyWindow(window_);
}

void TFormMain::CloseWindow() { DestroyWindow(window_); }

void TFormMain::OpenPreview() {
    if (previewTiles_.empty()) return;
    if (!formPreview_) {
        formPreview_ =
            std::make_unique<TFormPreview>(window_, *this, [this] { HandleWaitingMessages(); });
    }
    formPreview_->ShowTiles(previewTiles_, previewStandard_);
}

void TFormMain::OpenOutputFolder() {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window_, L"explore", outputFolder_.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return;
    // A folder that is still there failed for want of a program that shows it.
    ShowErrorBox(window_, Wide(IsFolder(outputFolder_)
                                   ? window::text::FolderWithoutFileManager(Utf8(outputFolder_))
                                   : window::text::FolderUnopenable(Utf8(outputFolder_))));
}

// --- What the window shows

void TFormMain::Draw(const window::MainState& state) {
    using Note = window::MainState::Note;
    const bool all = !drawnOnce_;
    const window::MainState& was = drawn_;
    if (all || was.Splash != state.Splash) {
        ShowWindow(PanelSplash, state.Splash ? SW_SHOW : SW_HIDE);
        EnableWindow(window_, state.WindowEnabled());
    }
    if (state.Shown == Note::Translating) DrawTranslating(state.TranslatingPath);
    if (state.Shown == Note::Outcome && (all || was.NoteText != state.NoteText)) {
        SetWindowTextW(LabelComplete, Wide(state.NoteText).c_str());
    }
    if (all || was.Shown != state.Shown) {
        ShowWindow(LabelSelect, state.Shown == Note::Prompt ? SW_SHOW : SW_HIDE);
        ShowWindow(LabelTranslating, state.Shown == Note::Translating ? SW_SHOW : SW_HIDE);
        ShowWindow(LabelComplete, state.Shown == Note::Outcome ? SW_SHOW : SW_HIDE);
    }
    ShowWindow(LabelOutputFolder, state.FolderLink ? SW_SHOW : SW_HIDE);
    ShowWindow(LabelPreview, state.PreviewLink ? SW_SHOW : SW_HIDE);

    const auto number = [&](HWND label, int shown, int now) {
        if (all || shown != now) SetNumber(label, now);
    };
    number(LabelNumberOfFiles, was.Counts.FilesSelected, state.Counts.FilesSelected);
    number(LabelFilesTranslated, was.Counts.FilesTranslated, state.Counts.FilesTranslated);
    number(LabelNTFRecords, was.Counts.RecordsRead, state.Counts.RecordsRead);
    number(LabelRecordsTranslated, was.Counts.EntitiesCreated, state.Counts.EntitiesCreated);
    if (all || was.ProgressMax != state.ProgressMax) {
        SendMessageW(ProgressBarConversion, PBM_SETRANGE32, 0, state.ProgressMax);
    }
    if (all || was.ProgressMax != state.ProgressMax || was.Progress != state.Progress) {
        SendMessageW(ProgressBarConversion, PBM_SETPOS, static_cast<WPARAM>(state.Progress), 0);
    }

    if (all || was.Running != state.Running) {
        SetWindowTextW(ButtonTranslate, Wide(state.TranslateCaption()).c_str());
    }
    // The focus leaves a button that is disabled for the job for Stop, so that keys still
    // reach the window.
    if (!state.SelectEnabled() && GetFocus() == ButtonSelectLLFile) SetFocus(ButtonTranslate);
    EnableWindow(ButtonSelectLLFile, state.SelectEnabled());
    EnableWindow(ButtonChangeDXFFile, state.ChangeEnabled());
    // The folder of a batch is chosen in the output-folder dialog, not typed; a disabled box
    // has the button-face colour.
    EnableWindow(EditDXFFile, state.OutputEditable());
    EnableWindow(ButtonTranslate, state.TranslateEnabled());
    drawn_ = state;
    drawnOnce_ = true;
}

// The path gives up folders in the middle to keep the tile's name in sight; it is shortened
// again only for a new tile or a new width.
void TFormMain::DrawTranslating(const std::string& path) {
    RECT label;
    GetClientRect(LabelTranslating, &label);
    if (path == translatingPath_ && label.right == translatingWidth_) return;
    translatingPath_ = path;
    translatingWidth_ = label.right;
    FontWidth measure(LabelTranslating, noteFont_);
    const std::string_view note = window::text::kTranslatingPrefix;
    const std::string shown = window::ShortenPath(
        path, static_cast<int>(label.right) - measure.Width(note), measure, PathStyle::Windows);
    SetWindowTextW(LabelTranslating, Wide(window::TranslatingNote(shown)).c_str());
}

void TFormMain::SetNumber(HWND label, int n) {
    SetWindowTextW(label, Wide(window::CounterText(n)).c_str());
}

bool TFormMain::Ask(const std::string& question) { return AskQuestion(window_, Wide(question)); }

void TFormMain::ShowBox(Box kind, const std::string& message) {
    if (kind == Box::Warning) {
        ShowWarningBox(window_, Wide(message));
    } else {
        ShowErrorBox(window_, Wide(message));
    }
}

bool TFormMain::ShowBatchFailure(const std::string& message, std::string_view goOn) {
    return AskGoOn(window_, Wide(message), Wide(goOn));
}

void TFormMain::ShowFailure(const std::string& message) { ShowErrorBox(window_, Wide(message)); }

std::string TFormMain::ShownFolder(const std::string& outputText) {
    const std::wstring folder = OutputFolderOf(Wide(outputText));
    return !folder.empty() && IsFolder(folder) ? Utf8(folder) : std::string();
}

void TFormMain::OfferLinks(const std::string& folder,
                           const std::vector<window::PreviewTile>& drawings, bool standard) {
    outputFolder_ = Wide(folder);
    previewTiles_ = drawings;
    previewStandard_ = standard;
}

// --- What the job shows: passed on to the window layer, which paces it

void TFormMain::ShowTranslating(const std::string& path) { flow_.ShowTranslating(path); }

void TFormMain::ShowComplete() {}

void TFormMain::HideComplete() {}

void TFormMain::SetRecordsRead(int n) { flow_.SetRecordsRead(n); }

void TFormMain::SetEntitiesCreated(int n) { flow_.SetEntitiesCreated(n); }

void TFormMain::SetFilesTranslated(int n) { flow_.SetFilesTranslated(n); }

void TFormMain::SetProgressRange(int max) { flow_.SetProgressRange(max); }

void TFormMain::SetProgress(int position) { flow_.SetProgress(position); }

void TFormMain::SetSelectionEnabled(bool enabled) { flow_.SetSelectionEnabled(enabled); }

void TFormMain::ShowError(const std::string& message) { flow_.ShowError(message); }

void TFormMain::ShowFileError(const std::string& ntfPath, const std::string& message) {
    flow_.ShowFileError(ntfPath, message);
}

void TFormMain::PumpMessages() { flow_.PumpMessages(); }

void TFormMain::HandleWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The loop of the program ends the program, once the job has returned to it.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!TakeDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool TFormMain::TakeDialogMessage(MSG& message) {
    // Without the dialog handling Alt+T, Tab and the other keys of the window do nothing.
    if (formPreview_ && formPreview_->TakeDialogMessage(message)) return true;
    // The tip of the list names the tile under the mouse: another tile, another tip.
    if (message.hwnd == ListBoxLL_Files && message.message == WM_MOUSEMOVE &&
        FileUnderMouse() != tipFile_) {
        SendMessageW(Tips, TTM_POP, 0, 0);
        tipFile_ = FileUnderMouse();
    }
    // The links' letters, which a link cannot underline: Alt+P and Alt+O.
    if (message.message == WM_SYSCHAR &&
        (message.hwnd == window_ || IsChild(window_, message.hwnd)) && IsWindowEnabled(window_)) {
        const auto letter = static_cast<char>(std::tolower(static_cast<int>(message.wParam)));
        if (letter == window::text::MnemonicOf(window::text::kPreviewLink) &&
            IsWindowVisible(LabelPreview)) {
            RunHandler([this] { OpenPreview(); });
            return true;
        }
        if (letter == window::text::MnemonicOf(window::text::kFolderLink) &&
            IsWindowVisible(LabelOutputFolder)) {
            RunHandler([this] { OpenOutputFolder(); });
            return true;
        }
    }
    return IsDialogMessageW(window_, &message) != FALSE;
}

TextExtent TFormMain::Measure(std::string_view text) { return FontTableMeasure().Measure(text); }

}  // namespace zondar::win
