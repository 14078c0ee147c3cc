/*
 * Implements the preview's top-level window, holding a tile chooser, three buttons, a layer list
 * with check boxes and colour swatches, the PreviewView, two owner-drawn notes, a status line and
 * a progress bar. The window is passed to translator_ and session_ as the object they report to:
 * reading, status, progress, errors, busy state and the scene shown. PumpMessages lets the window
 * catch up with its messages during a long reading. ShowTiles offers the tiles to the session,
 * shows the window and loads the first tile. LayOut rebuilds the font and swatches for a DPI
 * before Arrange places everything, and PlaceNotes and PlaceTips run again whenever a note's text
 * changes.
 */
#include "win/preview_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <numeric>
#include <utility>

#include "core/output_naming.h"
#include "core/tile_selection.h"
#include "win/file_dialogs.h"
#include "win/picture_size_dialog.h"
#include "win/resource_ids.h"
#include "window/output_box.h"
#include "window/preview_rules.h"
#include "window/preview_texts.h"
#include "window/site_box_drag.h"

namespace zondar::win {

namespace {

// The IDs count up from 100, away from IDOK and IDCANCEL. kLabelStatus is also the tool ID of the
// status tip in ShowStatus.
enum : int {
    kTileChoice = 100,
    kButtonFit,
    kButtonSavePicture,
    kButtonSaveBox,
    kLabelBox,
    kLabelCursor,
    kLayerList,
    kPreviewView,
    kLabelStatus,
    kProgressBarPreview,
};

// WS_CLIPCHILDREN keeps the frame's erase in Arrange from painting over the children.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The layout at 96 dots per inch.
constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kRowHeight = 25;
constexpr int kLabelHeight = 16;
constexpr int kLayerListWidth = 190;
constexpr int kProgressWidth = 200;
constexpr int kSwatch = 12;
constexpr int kNoteGap = 12;
// PumpMessages skips a call that comes sooner than this after the last one.
constexpr int kPumpIntervalMilliseconds = 20;
// Colour indices of the layer table with a swatch of their own; others are drawn black.
constexpr int kSwatchColours = 8;

// Takes the part after the last slash or backslash, for example "a/b\\c.dxf" gives "c.dxf". A path
// with neither is kept whole.
std::wstring FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return Wide(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The layer names are Latin-1, as the drawing has them.
std::wstring FromLatin1(std::string_view text) {
    // Each byte becomes the code point of the same value; for example, 0xE9 gives U+00E9. The cast
    // through unsigned char keeps bytes above 127 from turning negative.
    std::wstring wide(text.size(), L' ');
    std::transform(text.begin(), text.end(), wide.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    return wide;
}

// Ampersands mark mnemonics and are not drawn, so they are removed before measuring. The width is
// at least 75 layout pixels, or the text plus 20.
int CaptionWidth(HWND window, HFONT font, std::wstring caption, const Scale& scale) {
    caption.erase(std::remove(caption.begin(), caption.end(), L'&'), caption.end());
    return std::max(scale(75), TextWidth(window, font, caption) + scale(20));
}

// The width a label draws its text in, measured as it draws it.
int DrawnWidth(HWND label) {
    // DT_CALCRECT with an empty rectangle only measures, leaving the text width in bounds.right.
    // The label's own font is selected so the measure matches its drawing.
    const std::wstring text = TextOf(label);
    const HDC dc = GetDC(label);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT bounds{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    return bounds.right;
}

// A filter of the file dialogs: its name, a null, its pattern, and a null.
std::wstring Filter(std::string_view name, std::string_view pattern) {
    // The dialog's filter list must end in two nulls. The caller's c_str() supplies the second one
    // after this last null.
    std::wstring filter = Wide(std::string(name));
    filter += L'\0';
    filter += Wide(std::string(pattern));
    filter += L'\0';
    return filter;
}

}  // namespace

TFormPreview::TFormPreview(HWND owner, MeasureText& measure, std::function<void()> handleMessages)
    : owner_(owner),
      handleMessages_(std::move(handleMessages)),
      translator_(*this, measure),
      session_(translator_, *this) {
    // The module's icon is loaded at both the large and the small system sizes. BuildControls
    // needs window_, and LayOut needs the controls, so they run in this order.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    Create(
        L"ZondarPreview", L"ZONDAR preview", kStyle, 0, owner, COLOR_BTNFACE,
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ZONDAR_ICON), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0)),
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ZONDAR_ICON), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                      0)));
    BuildControls();
    LayOut(WindowDpi(window_));
}

TFormPreview::~TFormPreview() {
    // The session is stopped first, so no reading calls back into a window being torn down. The
    // font and image list are deleted only after the window, so no control still uses them.
    session_.Stop();
    view_.reset();
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    if (font_ != nullptr) DeleteObject(font_);
    if (swatches_ != nullptr) ImageList_Destroy(swatches_);
}

void TFormPreview::BuildControls() {
    const HWND w = window_;
    // Tab visits the controls in the order they are made.
    TileChoice = AddControl(w, kTileChoice, WC_COMBOBOXW, L"",
                            WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST);
    // TileChoice is made without WS_VISIBLE, and ShowTiles shows it when ControlsOf allows. The
    // Save box button starts disabled until a box exists.
    ButtonFit = AddControl(w, kButtonFit, L"BUTTON", Wide(window::kFitCaption),
                           WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    ButtonSavePicture =
        AddControl(w, kButtonSavePicture, L"BUTTON", Wide(window::kSavePictureCaption),
                   WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
    ButtonSaveBox = AddControl(w, kButtonSaveBox, L"BUTTON", Wide(window::kSaveBoxCaption),
                               WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | WS_DISABLED);
    // The list has one report column with no header, and each line's check box is whether its
    // layer is shown.
    LayerList = AddControl(w, kLayerList, WC_LISTVIEWW, L"",
                           WS_VISIBLE | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_NOCOLUMNHEADER |
                               LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                           WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(LayerList, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // This width is only a start; Arrange and FillLayers size the column to the list.
    column.cx = 100;
    ListView_InsertColumn(LayerList, 0, &column);
    view_ = std::make_unique<PreviewView>(w, kPreviewView);
    // The view's callbacks capture this. The destructor resets view_ before anything else of the
    // window goes.
    view_->BoxChanged = [this](const std::optional<SiteBox>& box) { ShowBox(box); };
    view_->CursorMoved = [this](std::optional<PlanePoint> grid) { ShowCursor(grid); };
    // Drawn by the window on one line: the box note from its left, as wide as it needs.
    LabelBox = AddControl(w, kLabelBox, L"STATIC", L"", WS_VISIBLE | SS_OWNERDRAW);
    LabelCursor = AddControl(w, kLabelCursor, L"STATIC", L"", WS_VISIBLE | SS_OWNERDRAW);
    LabelStatus =
        AddControl(w, kLabelStatus, L"STATIC", L"", WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP);
    // The progress bar starts hidden, and SetBusy shows it when ControlsOf allows.
    ProgressBarPreview = AddControl(w, kProgressBarPreview, PROGRESS_CLASSW, L"", PBS_SMOOTH);
    AddTips();
}

// The tips of the Qt preview. A control that takes the mouse has its own; the notes, which let
// the mouse through, and a disabled button, which takes none, have a place of the window's.
void TFormPreview::AddTips() {
    Tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
    // With TTF_IDISHWND, uId is the control's handle and the tip covers the whole control.
    // TTF_SUBCLASS lets the tooltip see the control's mouse messages itself.
    const auto add = [this](HWND control, const wchar_t* tip) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = const_cast<wchar_t*>(tip);
        SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    // The tooltip keeps only pointers into these strings, so tipTexts_ must not change after the
    // tools are added.
    tipTexts_ = {Wide(window::kDrawingChoiceTip), Wide(window::kFitTip),
                 Wide(window::kSavePictureTip),   Wide(window::SaveBoxTip(true)),
                 Wide(window::kLayerListTip),     Wide(window::SaveBoxTip(false)),
                 Wide(window::kBoxNoteTip),       Wide(window::kCursorNoteTip)};
    add(TileChoice, tipTexts_[0].c_str());
    add(ButtonFit, tipTexts_[1].c_str());
    add(ButtonSavePicture, tipTexts_[2].c_str());
    add(ButtonSaveBox, tipTexts_[3].c_str());
    add(LayerList, tipTexts_[4].c_str());
    // These tools belong to the window and are known by control ID. They start with no rectangle
    // until PlaceTips gives them their controls' places.
    for (const auto& [control, tip] :
         {std::pair{ButtonSaveBox, tipTexts_[5].c_str()}, std::pair{LabelBox, tipTexts_[6].c_str()},
          std::pair{LabelCursor, tipTexts_[7].c_str()},
          std::pair{LabelStatus, statusTip_.c_str()}}) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(control));
        tool.lpszText = const_cast<wchar_t*>(tip);
        SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// The places of the window's own tips follow their controls.
void TFormPreview::PlaceTips() {
    for (const HWND control : {ButtonSaveBox, LabelBox, LabelCursor, LabelStatus}) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = window_;
        tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(control));
        // MapWindowPoints with 2 points turns the screen rectangle into the window's client
        // coordinates.
        GetWindowRect(control, &tool.rect);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&tool.rect), 2);
        // A box note with no box has no tip.
        // A box note with no box has no tip, nor a status line shown whole.
        if (!IsWindowVisible(control) ||
            (GetWindowTextLengthW(control) == 0 && control != ButtonSaveBox) ||
            (control == LabelStatus && statusTip_.empty())) {
            // An empty rectangle leaves the tip nowhere to show. The Save box button is exempt
            // from the empty-text rule because its caption is never empty.
            tool.rect = RECT{};
        }
        SendMessageW(Tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TFormPreview::LayOut(int dpi) {
    // The font is remade at the new scale before anything measures text. Arrange runs last because
    // it measures with font_.
    scale_ = Scale{dpi};
    if (font_ != nullptr) DeleteObject(font_);
    font_ = MakeFont(L"Tahoma", 11, false, scale_);
    SetFontOfChildren(window_, font_);
    SendMessageW(Tips, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    view_->SetDpi(dpi);
    MakeSwatches();
    Arrange();
}

// A square of each colour in a grey frame, as wide as a line of the list is high.
void TFormPreview::MakeSwatches() {
    // The old list is destroyed here, and the list view is pointed at the new one at the end.
    if (swatches_ != nullptr) ImageList_Destroy(swatches_);
    const int side = scale_(kSwatch);
    swatches_ = ImageList_Create(side, side, ILC_COLOR32, kSwatchColours, 0);
    const HDC screen = GetDC(window_);
    const HDC dc = CreateCompatibleDC(screen);
    for (int colour = 0; colour < kSwatchColours; ++colour) {
        // Each bitmap is selected out again before ImageList_Add copies it, which is why it can be
        // deleted right away.
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        const window::Rgb rgb = window::LayerColour(colour);
        const RECT whole{0, 0, side, side};
        const HBRUSH fill = CreateSolidBrush(RGB(rgb.Red, rgb.Green, rgb.Blue));
        FillRect(dc, &whole, fill);
        DeleteObject(fill);
        const HBRUSH frame = CreateSolidBrush(RGB(128, 128, 128));
        FrameRect(dc, &whole, frame);
        DeleteObject(frame);
        SelectObject(dc, old);
        ImageList_Add(swatches_, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(window_, screen);
    ListView_SetImageList(LayerList, swatches_, LVSIL_SMALL);
}

void TFormPreview::Arrange() {
    RECT client;
    GetClientRect(window_, &client);
    const int margin = scale_(kMargin);
    const int gap = scale_(kGap);
    const int row = scale_(kRowHeight);
    const int label = scale_(kLabelHeight);
    int x = margin;
    const auto place = [](HWND control, int left, int top, int width, int height) {
        SetWindowPos(control, nullptr, left, top, std::max(width, 0), std::max(height, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // The chooser and its gap take room only while the chooser is shown.
    if (IsWindowVisible(TileChoice)) {
        // As wide as its longest name.
        int widest = scale_(60);
        for (const window::PreviewTile& tile : tiles_) {
            widest = std::max(widest, TextWidth(window_, font_, FileName(tile.dxfPath)));
        }
        const int width = widest + scale_(36);
        place(TileChoice, x, margin, width, scale_(240));
        x += width + gap;
    }
    for (const HWND button : {ButtonFit, ButtonSavePicture, ButtonSaveBox}) {
        const int width = CaptionWidth(window_, font_, TextOf(button), scale_);
        place(button, x, margin, width, row);
        x += width + gap;
    }
    // The notes get everything right of the last button.
    notesLeft_ = x;
    PlaceNotes();

    // For example, at 96 DPI with a client height of 600, bottomTop = 600 - 8 - 16 = 576,
    // middleTop = 8 + 25 + 6 = 39 and middleHeight = 576 - 6 - 39 = 531.
    const int bottomTop = client.bottom - margin - label;
    const int middleTop = margin + row + gap;
    const int middleHeight = bottomTop - gap - middleTop;
    const int listWidth = scale_(kLayerListWidth);
    place(LayerList, margin, middleTop, listWidth, middleHeight);
    ListView_SetColumnWidth(LayerList, 0, LVSCW_AUTOSIZE_USEHEADER);
    place(view_->Handle(), margin + listWidth + gap, middleTop,
          client.right - margin - (margin + listWidth + gap), middleHeight);
    const int progressWidth = scale_(kProgressWidth);
    // While busy, the status line makes room for the progress bar. ShowStatus runs after the
    // status line is placed because it shortens the text to the label's new width.
    const int statusWidth = client.right - 2 * margin - (busy_ ? progressWidth + gap : 0);
    place(LabelStatus, margin, bottomTop, statusWidth, label);
    ShowStatus();
    place(ProgressBarPreview, client.right - margin - progressWidth, bottomTop, progressWidth,
          label);
    // The whole frame is erased, because the gaps between controls move.
    InvalidateRect(window_, nullptr, TRUE);
}

// The box note and the cursor note right of the buttons: side by side while both fit, else
// the box above the cursor, so that neither is cut short.
void TFormPreview::PlaceNotes() {
    RECT client;
    GetClientRect(window_, &client);
    const int margin = scale_(kMargin);
    const int row = scale_(kRowHeight);
    const int right = client.right - margin;
    // As wide as the widest note of the National Grid, so that it stays still.
    const int cursorWidth = TextWidth(window_, font_, L"E 000000.00  N 0000000.00") + scale_(4);
    // Wine draws Tahoma a little wider than it measures it: the box note has room to spare.
    const int boxWidth = DrawnWidth(LabelBox) * 21 / 20 + scale_(8);
    const int room = right - notesLeft_;
    const auto place = [](HWND control, int left, int top, int width, int height) {
        SetWindowPos(control, nullptr, left, top, std::max(width, 0), std::max(height, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // Both notes side by side need boxWidth + 12 layout pixels + cursorWidth within the room. Side
    // by side, both are centred on the button row and the cursor note keeps the right edge.
    if (boxWidth + scale_(kNoteGap) + cursorWidth <= room) {
        const int label = scale_(kLabelHeight);
        const int top = margin + (row - label) / 2;
        place(LabelCursor, right - cursorWidth, top, cursorWidth, label);
        place(LabelBox, right - cursorWidth - scale_(kNoteGap) - boxWidth, top, boxWidth, label);
    } else {
        // When stacked, the box note ends at the middle of the button row and the cursor note
        // begins there. The box note keeps to the right but never starts left of notesLeft_.
        const int line = FontHeight();
        place(LabelBox, std::max(notesLeft_, right - boxWidth), margin + row / 2 - line,
              std::min(boxWidth, room), line);
        place(LabelCursor, notesLeft_, margin + row / 2, room, line);
    }
    // Both notes are repainted after moving. PlaceTips runs last because the tip rectangles follow
    // the controls.
    InvalidateRect(LabelBox, nullptr, TRUE);
    InvalidateRect(LabelCursor, nullptr, TRUE);
    PlaceTips();
}

int TFormPreview::FontHeight() const {
    const HDC dc = GetDC(window_);
    const HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    // Font metrics of zero height fall back to the scaled label height.
    return metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : scale_(kLabelHeight);
}

void TFormPreview::DrawNote(const DRAWITEMSTRUCT& item) {
    // The owner-drawn note is filled first, because nothing else erases it. The box note is
    // aligned left and the cursor note right, so the cursor note stays at the window's edge.
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring text = TextOf(item.hwndItem);
    RECT place = item.rcItem;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
    const HGDIOBJ old = SelectObject(item.hDC, font_);
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &place,
              (item.hwndItem == LabelBox ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER |
                  DT_NOPREFIX);
    SelectObject(item.hDC, old);
}

void TFormPreview::ShowTiles(const std::vector<window::PreviewTile>& tiles, bool standard) {
    // The combo is filled in tile order, so a combo index is a tile index.
    tiles_ = tiles;
    session_.Offer(tiles, standard);
    SendMessageW(TileChoice, CB_RESETCONTENT, 0, 0);
    for (const window::PreviewTile& tile : tiles_) {
        SendMessageW(TileChoice, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(FileName(tile.dxfPath).c_str()));
    }
    ShowWindow(TileChoice,
               window::ControlsOf(static_cast<int>(tiles_.size()), false, false).chooseDrawingShown
                   ? SW_SHOW
                   : SW_HIDE);
    // Only the first showing sizes and centres the window; later showings keep where the user put
    // it.
    if (!IsWindowVisible(window_)) {
        // The room of the screen in pixels of the layout at 96 dots per inch; centred on it.
        const RECT area = WorkAreaOf(owner_);
        // For example, a 1920 × 1040 work area at 144 DPI is passed as 1280 × 693.3 layout pixels.
        const window::ViewSize first =
            window::FirstPreviewSize({(area.right - area.left) * 96.0 / scale_.dpi,
                                      (area.bottom - area.top) * 96.0 / scale_.dpi});
        CentreOnScreenOf(window_, owner_, scale_(static_cast<int>(first.width)),
                         scale_(static_cast<int>(first.height)));
    }
    Arrange();
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    SetFocus(view_->Handle());
    // The first tile is loaded only after the window is shown and the view has focus.
    Load(0);
}

bool TFormPreview::Load(int index) { return session_.Load(index); }

void TFormPreview::BeginDrawing(int index, const window::PreviewTile& tile) {
    // The combo follows the tile being drawn, wherever the load began.
    SendMessageW(TileChoice, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SetWindowTextW(window_, Wide(window::PreviewTitle(Utf8(FileName(tile.dxfPath)))).c_str());
}

void TFormPreview::ShowScene(const window::PreviewScene* scene) {
    view_->SetScene(scene);
    // The layer list follows the scene: filled when there is one, emptied when there is none.
    if (scene)
        FillLayers();
    else
        ClearLayers();
}

void TFormPreview::ClearLayers() {
    // filling_ keeps the change notices from deleting items from reaching OnLayerChanged.
    filling_ = true;
    ListView_DeleteAllItems(LayerList);
    filling_ = false;
}

// The layers by name, each line knowing its layer in the scene.
void TFormPreview::FillLayers() {
    filling_ = true;
    ListView_DeleteAllItems(LayerList);
    const std::vector<window::SceneLayer>& layers = session_.Scene()->Layers();
    int line = 0;
    // Lines follow LayerListOrder. lParam keeps the layer's index in the scene, so OnLayerChanged
    // finds the layer whatever its line. A colour outside 0 to 7 gets image 7; for example, colour
    // 12 gives 7.
    for (const int index : window::LayerListOrder(layers)) {
        const window::SceneLayer& layer = layers[static_cast<std::size_t>(index)];
        std::wstring name = FromLatin1(layer.name);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = line;
        item.pszText = name.data();
        item.iImage = layer.colour >= 0 && layer.colour < kSwatchColours ? layer.colour : 7;
        item.lParam = index;
        const int at = ListView_InsertItem(LayerList, &item);
        // Every layer starts ticked. filling_ is still set, so these ticks do not reach the view.
        if (at >= 0) ListView_SetCheckState(LayerList, at, TRUE);
        ++line;
    }
    ListView_SetColumnWidth(LayerList, 0, LVSCW_AUTOSIZE_USEHEADER);
    // The first line has the focus, so that the first Space ticks or unticks its box rather
    // than only choosing a line.
    if (line > 0) {
        ListView_SetItemState(LayerList, 0, LVIS_FOCUSED | LVIS_SELECTED,
                              LVIS_FOCUSED | LVIS_SELECTED);
    }
    filling_ = false;
}

void TFormPreview::OnLayerChanged(const NMLISTVIEW& change) {
    // Only changes to the check-box image matter. Selection and focus changes are ignored.
    if (filling_ || (change.uChanged & LVIF_STATE) == 0) return;
    if (((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) == 0) return;
    // The state image of a ticked box is the second.
    const bool ticked = ((change.uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
    view_->SetLayerShown(static_cast<int>(change.lParam), ticked);
}

bool TFormPreview::SavePicture(const std::wstring& path, SIZE size) const {
    // The result is whatever WritePng reports for the drawn picture.
    const Picture picture = view_->DrawnPicture(size.cx, size.cy);
    return WritePng(path, picture);
}

std::wstring TFormPreview::ShownDrawing() const {
    // With no selection, CB_GETCURSEL gives -1 and tile 0 is used. With no tiles, the result is
    // empty.
    const LRESULT shown = SendMessageW(TileChoice, CB_GETCURSEL, 0, 0);
    const std::size_t index = shown >= 0 ? static_cast<std::size_t>(shown) : 0;
    return index < tiles_.size() ? Wide(tiles_[index].dxfPath) : std::wstring();
}

void TFormPreview::SavePictureClick() {
    // The size is asked before the file name, and cancelling either one stops the save. The folder
    // is remembered for the next proposal.
    if (!session_.Scene()) return;
    const window::ViewSize shown = view_->Size();
    const std::optional<SIZE> size =
        AskPictureSize(window_, {static_cast<LONG>(shown.width), static_cast<LONG>(shown.height)});
    if (!size) return;
    const std::wstring proposed = Wide(
        window::PictureProposal(Utf8(ShownDrawing()), Utf8(pictureFolder_), PathStyle::Windows));
    const std::wstring chosen =
        SaveFileName(window_, Wide(window::kSavePictureTitle).c_str(),
                     Filter(window::kPngFilterName, window::kPngPattern).c_str(), proposed);
    if (chosen.empty()) return;
    const std::wstring path = Wide(window::WithPngExtension(Utf8(chosen)));
    pictureFolder_ = Wide(FolderPart(Utf8(path), PathStyle::Windows));
    // The whole picture is drawn at once, which a large tile makes take a while.
    const HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const bool saved = SavePicture(path, *size);
    SetCursor(old);
    if (!saved) ShowWarningBox(window_, Wide(window::PictureNotWritten(Utf8(path))));
}

// The box belongs to the job, not to the drawing on show: any of the job's tiles that meet it
// go into the site's drawing.
bool TFormPreview::SaveBox(const std::wstring& path) {
    // Saving counts as done only when at least one file was translated and the job was not
    // stopped.
    const std::optional<SiteBox> box = view_->Box();
    if (!box) return false;
    const std::optional<JobResult> result = session_.SaveBox(*box, Utf8(path));
    return result && result->FilesTranslated > 0 && !result->Stopped;
}

void TFormPreview::SaveBoxClick() {
    if (!view_->Box()) return;
    const std::wstring name =
        SaveFileName(window_, Wide(window::kSaveBoxTitle).c_str(),
                     Filter(window::kDxfFilterName, window::kDxfPattern).c_str(),
                     Wide(window::SiteDrawingProposal(Utf8(ShownDrawing()), PathStyle::Windows)));
    if (name.empty()) return;
    const std::wstring path = Wide(window::WithDxfExtension(Utf8(name), PathStyle::Windows));
    // A failed save shows the status line's full text as a warning.
    if (!SaveBox(path)) ShowWarningBox(window_, Wide(status_));
}

void TFormPreview::ShowBox(const std::optional<SiteBox>& box) {
    // Whether the button is enabled depends on the tile count, on whether the session is busy, and
    // on whether a box exists.
    EnableWindow(ButtonSaveBox, window::ControlsOf(static_cast<int>(tiles_.size()), session_.Busy(),
                                                   box.has_value())
                                    .saveBox);
    SetWindowTextW(LabelBox, box ? Wide(window::BoxNote(*box)).c_str() : L"");
    // The note's width changes with its text, so the notes are placed again.
    PlaceNotes();
}

void TFormPreview::ForgetBox() {
    // The box is cleared in the view and in the controls alike.
    view_->SetBox(std::nullopt);
    ShowBox(std::nullopt);
}

void TFormPreview::ShowCursor(std::optional<PlanePoint> grid) {
    SetWindowTextW(LabelCursor, grid ? Wide(window::CursorNote(*grid)).c_str() : L"");
}

void TFormPreview::SetStatus(const std::string& text) {
    status_ = text;
    ShowStatus();
}

// The status line as wide as its place: shortened in the middle, the whole of it its tip.
void TFormPreview::ShowStatus() {
    // Measures in the label's DC with the window's font. Its destructor restores the DC, and the
    // block around it releases the DC before the text is set.
    class LabelWidth : public window::TextWidth {
    public:
        LabelWidth(HWND label, HFONT font) : label_(label), dc_(GetDC(label)) {
            old_ = SelectObject(dc_, font);
        }
        ~LabelWidth() override {
            SelectObject(dc_, old_);
            ReleaseDC(label_, dc_);
        }
        int Width(std::string_view utf8) override {
            const std::wstring text = Wide(utf8);
            SIZE size{};
            GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
            return size.cx;
        }

    private:
        HWND label_;
        HDC dc_;
        HGDIOBJ old_ = nullptr;
    };
    RECT place{};
    GetClientRect(LabelStatus, &place);
    std::string shown = status_;
    {
        LabelWidth measure(LabelStatus, font_);
        // Before layout the label has no width, and the whole text is used.
        if (place.right > 0) shown = window::ShortenedInMiddle(status_, place.right, measure);
    }
    SetWindowTextW(LabelStatus, Wide(shown).c_str());
    // A tip exists only when the text was shortened. The tooltip is updated only on a change, and
    // PlaceTips hides it when the tip is empty.
    const std::wstring tip = shown == status_ ? std::wstring() : Wide(status_);
    if (tip != statusTip_) {
        statusTip_ = tip;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = window_;
        tool.uId = static_cast<UINT_PTR>(kLabelStatus);
        // The pointer stays valid because statusTip_ is a member.
        tool.lpszText = statusTip_.data();
        SendMessageW(Tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        PlaceTips();
    }
}

void TFormPreview::SetBusy(bool busy) {
    busy_ = busy;
    // ControlsOf decides each control from the tile count, the busy flag and the box.
    const window::PreviewControls controls =
        window::ControlsOf(static_cast<int>(tiles_.size()), busy, view_->Box().has_value());
    EnableWindow(TileChoice, controls.chooseDrawing);
    EnableWindow(ButtonFit, controls.fit);
    EnableWindow(ButtonSavePicture, controls.savePicture);
    EnableWindow(ButtonSaveBox, controls.saveBox);
    // The focus leaves a control that is disabled, so that keys still reach the window.
    const HWND focus = GetFocus();
    if (busy && focus != nullptr && !IsWindowEnabled(focus)) SetFocus(view_->Handle());
    // Setting shownProgress_ to -1 makes the next PumpMessages send progress_, since 0 differs
    // from -1.
    progress_ = 0;
    shownProgress_ = -1;
    SendMessageW(ProgressBarPreview, PBM_SETPOS, 0, 0);
    ShowWindow(ProgressBarPreview, controls.progressShown ? SW_SHOW : SW_HIDE);
    // The status width depends on busy_, so the layout is done again.
    Arrange();
}

void TFormPreview::OnClose() {
    // A closed preview holds no drawing.
    session_.Close();
    // The window is hidden rather than destroyed, so ShowTiles can show it again.
    ShowWindow(window_, SW_HIDE);
    // The main window takes the keys again.
    if (IsWindowEnabled(owner_)) SetActiveWindow(owner_);
}

bool TFormPreview::TakeDialogMessage(MSG& message) {
    // Only a visible preview takes Tab, Enter and Escape from the message loop.
    return window_ != nullptr && IsWindowVisible(window_) && IsDialogMessageW(window_, &message);
}

// An exception from a control's handler ends up in an error box instead of leaving the window
// procedure.
template <typename Handler>
void TFormPreview::RunHandler(Handler handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowErrorBox(window_, Wide(window::PreviewFailureNote(failure.what())));
    } catch (...) {
        ShowErrorBox(window_, Wide(window::PreviewFailureNote({})));
    }
}

void TFormPreview::OnCommand(int id, int code) {
    switch (id) {
        case kTileChoice:
            if (code == CBN_SELCHANGE) {
                const LRESULT chosen = SendMessageW(TileChoice, CB_GETCURSEL, 0, 0);
                RunHandler([this, chosen] { Load(static_cast<int>(chosen)); });
            }
            break;
        case kButtonFit:
            if (code == BN_CLICKED) RunHandler([this] { view_->Fit(); });
            break;
        case kButtonSavePicture:
            if (code == BN_CLICKED) RunHandler([this] { SavePictureClick(); });
            break;
        case kButtonSaveBox:
            if (code == BN_CLICKED) RunHandler([this] { SaveBoxClick(); });
            break;
        default:
            // Enter and Escape come as IDOK and IDCANCEL, which no control carries.
            break;
    }
}

LRESULT TFormPreview::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
            // Only item changes of the layer list are handled.
            if (notice->idFrom == kLayerList && notice->code == LVN_ITEMCHANGED) {
                OnLayerChanged(*reinterpret_cast<const NMLISTVIEW*>(lParam));
            }
            return 0;
        }
        case WM_SIZE:
            Arrange();
            return 0;
        case WM_DRAWITEM:
            DrawNote(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            // TRUE tells the system the owner-drawn note has been drawn.
            return TRUE;
        case WM_MOUSEWHEEL: {
            // The wheel turned over the drawing zooms it, whichever control has the focus.
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            RECT view;
            GetWindowRect(view_->Handle(), &view);
            if (PtInRect(&view, at)) {
                SendMessageW(view_->Handle(), WM_MOUSEWHEEL, wParam, lParam);
                return 0;
            }
            break;
        }
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            // The minimum size scales with the DPI.
            limits->ptMinTrackSize = {scale_(480), scale_(320)};
            return 0;
        }
        case WM_DPICHANGED: {
            // The system proposes the window's place and size at the new DPI; a message sent
            // by hand may carry none, and then the window keeps its corner and grows or
            // shrinks by the change.
            const int before = scale_.dpi;
            // LayOut runs before the resize, so the Arrange that WM_SIZE triggers already uses the
            // new scale. For example, 800 pixels wide going from 96 to 144 DPI becomes 1200.
            LayOut(HIWORD(wParam));
            RECT frame;
            if (lParam != 0) {
                frame = *reinterpret_cast<const RECT*>(lParam);
            } else {
                GetWindowRect(window_, &frame);
                frame.right = frame.left + MulDiv(frame.right - frame.left, scale_.dpi, before);
                frame.bottom = frame.top + MulDiv(frame.bottom - frame.top, scale_.dpi, before);
            }
            SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left,
                         frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_ACTIVATE:
            // Keys reach the drawing when no control has the focus.
            if (LOWORD(wParam) != WA_INACTIVE) {
                const HWND focus = GetFocus();
                // Focus that is nowhere, on the frame, or outside the preview moves to the view.
                if (focus == nullptr || focus == window_ || !IsChild(window_, focus)) {
                    SetFocus(view_->Handle());
                }
                // Returning here skips the default handling, which would otherwise give the focus
                // to the frame.
                return 0;
            }
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            // The program is ending: a reading under way stops.
            session_.Stop();
            return 0;
        default:
            break;
    }
    return WindowBase::HandleMessage(message, wParam, lParam);
}

// --- What the reading shows

void TFormPreview::ShowReading(const std::string& ntfPath) {
    SetStatus(window::ReadingNote(ntfPath));
}

std::string TFormPreview::TakeErrors() {
    // Errors are joined with single spaces and then emptied, so each one is reported once.
    std::string joined;
    for (const std::string& error : errors_) {
        if (!joined.empty()) joined += ' ';
        joined += error;
    }
    errors_.clear();
    return joined;
}

void TFormPreview::SetProgressRange(int max) {
    // The range is at least 1, so it is never empty. The reset makes the next pump send the
    // position again.
    SendMessageW(ProgressBarPreview, PBM_SETRANGE32, 0, std::max(max, 1));
    shownProgress_ = -1;
}

// The position is only stored here; PumpMessages puts it on the bar.
void TFormPreview::SetProgress(int position) { progress_ = position; }

void TFormPreview::ShowError(const std::string& message) { errors_.push_back(message); }

void TFormPreview::PumpMessages() {
    // As in the main window: the reading calls this after every record, and the window
    // catches up with its messages at most every 20 ms.
    const ULONGLONG now = GetTickCount64();
    // A lastPump_ of zero means no pump has run yet, so the first call always runs. For example,
    // with the last pump ending at 1000, a call at 1015 is skipped and one at 1021 runs.
    if (lastPump_ != 0 && now - lastPump_ < kPumpIntervalMilliseconds) return;
    if (progress_ != shownProgress_) {
        SendMessageW(ProgressBarPreview, PBM_SETPOS, static_cast<WPARAM>(progress_), 0);
        shownProgress_ = progress_;
    }
    if (handleMessages_) handleMessages_();
    // The time is taken after the messages are handled, so the interval counts from the end of the
    // last pump.
    lastPump_ = GetTickCount64();
}

}  // namespace zondar::win
