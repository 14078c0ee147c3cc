#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The common controls' header wants windows.h, which the controls' header brings, first.
// clang-format off
#include "win/controls.h"
#include <commctrl.h>
// clang-format on

#include "core/measure_text.h"
#include "core/status_display.h"
#include "core/translator.h"
#include "win/controls.h"
#include "win/preview_view.h"
#include "win/window_base.h"
#include "window/preview_reading.h"
#include "window/preview_scene.h"
#include "window/preview_session.h"
#include "window/preview_tiles.h"

namespace zondar::win {

// The preview of the drawings a job wrote: each is translated again from its tiles into a
// scene, through the same translation and with the same naming, and nothing is written. Only
// the drawing on show is held, so memory stays that of one drawing however many a batch
// wrote. A window of its own beside the main window, hidden when closed.
class TFormPreview : public WindowBase,
                     private StatusDisplay,
                     private window::PreviewSessionDisplay {
public:
    // `handleMessages` handles the messages waiting for the program's windows, as the
    // program's loop does; the reading of a tile calls it every 20 ms.
    TFormPreview(HWND owner, MeasureText& measure, std::function<void()> handleMessages);
    ~TFormPreview() override;

    // Offers the drawings of a job, translated with standard or descriptive layer names, and
    // shows the first. A drawing of several tiles shows those that can be read.
    void ShowTiles(const std::vector<window::PreviewTile>& tiles, bool standard);
    // Shows the drawing at `index` of the offered ones; false when its tiles cannot be read or
    // the reading was stopped, and the window says why.
    bool Load(int index);

    const window::PreviewScene* Scene() const { return session_.Scene(); }
    PreviewView& View() { return *view_; }
    // Writes a PNG picture of `size` pixels of what the view shows; false when it cannot.
    bool SavePicture(const std::wstring& path, SIZE size) const;
    // Writes the drawing of the job's tiles that meet the box drawn in the view, cut to the
    // box, as ntf2dxf --merge --box --clip writes it; false when no drawing was written. The
    // window's status says what was saved or why not.
    bool SaveBox(const std::wstring& path);

    // Handles a message for this window as a dialog does (Tab, the Alt keys); false when it is
    // not the window's.
    bool TakeDialogMessage(MSG& message);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    void LayOut(int dpi);
    void Arrange();
    void PlaceNotes();
    int FontHeight() const;
    void DrawNote(const DRAWITEMSTRUCT& item);
    void MakeSwatches();
    void AddTips();
    void PlaceTips();
    void FillLayers();
    void ClearLayers();
    void OnLayerChanged(const NMLISTVIEW& change);
    void OnCommand(int id, int code);
    template <typename Handler>
    void RunHandler(Handler handler);
    void SavePictureClick();
    void SaveBoxClick();
    void ShowBox(const std::optional<SiteBox>& box);
    void ShowCursor(std::optional<PlanePoint> grid);
    void SetStatus(const std::string& text) override;
    void ShowStatus();
    void SetBusy(bool busy) override;
    void ForgetBox() override;
    void OnClose();
    std::wstring ShownDrawing() const;

    // What the translation shows while it reads a tile.
    void ShowTranslating(const std::string&) override {}
    void ShowComplete() override {}
    void HideComplete() override {}
    void SetRecordsRead(int) override {}
    void SetEntitiesCreated(int) override {}
    void SetFilesTranslated(int) override {}
    void SetProgressRange(int max) override;
    void SetProgress(int position) override;
    void SetSelectionEnabled(bool) override {}
    void ShowError(const std::string& message) override;
    void PumpMessages() override;
    void ShowReading(const std::string& ntfPath) override;
    std::string TakeErrors() override;
    void BeginDrawing(int index, const window::PreviewTile& tile) override;
    void ShowScene(const window::PreviewScene* scene) override;

    HWND owner_;
    std::function<void()> handleMessages_;
    Translator translator_;
    window::PreviewSession session_;
    std::vector<window::PreviewTile> tiles_;  // as offered, for the names of pictures and sites
    bool busy_ = false;
    bool filling_ = false;  // the layer list is being filled: its changes are not the user's
    std::vector<std::string> errors_;  // what the translation of the present tile reported
    std::wstring pictureFolder_;
    ULONGLONG lastPump_ = 0;
    int progress_ = 0;
    int shownProgress_ = -1;

    Scale scale_;
    HFONT font_ = nullptr;
    int notesLeft_ = 0;  // where the notes may begin, right of the buttons
    HIMAGELIST swatches_ = nullptr;

    HWND TileChoice = nullptr;
    HWND ButtonFit = nullptr;
    HWND ButtonSavePicture = nullptr;
    HWND ButtonSaveBox = nullptr;
    HWND LabelBox = nullptr;
    HWND LabelCursor = nullptr;
    HWND LayerList = nullptr;
    std::unique_ptr<PreviewView> view_;
    HWND LabelStatus = nullptr;
    HWND ProgressBarPreview = nullptr;
    HWND Tips = nullptr;
    std::vector<std::wstring> tipTexts_;  // the tips, held for the tooltip control
    std::string status_;                  // the status line whole
    std::wstring statusTip_;              // its tip while it is shortened
};

}  // namespace zondar::win
