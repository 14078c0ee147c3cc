#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure_text.h"
#include "core/translator.h"
#include "win/controls.h"
#include "win/window_base.h"
#include "window/flow_status.h"
#include "window/main_flow.h"
#include "window/preview_tiles.h"

namespace zondar::win {

class TFormAbout;
class TFormBatchFolder;
class TFormPreview;

// The main window: the user picks NTF files, names the output, chooses the layer naming and
// starts the job; the job runs on the window's thread and reports on the window's labels,
// counters and progress bar, the window handling its messages every 20 ms meanwhile.
class TFormMain : public WindowBase,
                  public window::FlowStatusDisplay,
                  public MeasureText,
                  private window::MainWindowFace {
public:
    static constexpr UINT kSplashMilliseconds = 3000;

    explicit TFormMain(UINT splashMilliseconds = kSplashMilliseconds);
    ~TFormMain() override;

    // The dialogs that the window shows; created after the window, as at start-up.
    void SetDialogs(TFormAbout* about, TFormBatchFolder* batchFolder);
    // The help file that the Help button opens in the browser.
    void SetHelpFile(const std::wstring& path) { helpFile_ = path; }
    // Shows the window centred on its screen.
    void Show();

    // Takes tiles as a drop from Explorer takes them: the NTF files among `paths`, when the
    // window may take files now. False when it took none.
    bool TakeDroppedFiles(const std::vector<std::wstring>& paths);

    // What the window holds, for its tests.
    std::vector<std::wstring> Files() const;
    std::wstring OutputText() const { return TextOf(EditDXFFile); }
    bool JobRunning() const { return flow_.JobRunning(); }
    // The preview, once opened.
    TFormPreview* Preview() const { return formPreview_.get(); }

    // Handles a message as a dialog does (Tab, the Alt keys) when it is for this window or
    // its preview; false when the program's loop is to dispatch it.
    bool TakeDialogMessage(MSG& message);
    // Handles the messages waiting for the program's windows, as the program's loop does.
    void HandleWaitingMessages();

    // Text metrics for text placement: the built-in table of the 8-point strike, so that the
    // drawings are those of every other front end.
    TextExtent Measure(std::string_view text) override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    void AddTips();
    int FileUnderMouse() const;
    // Answers the tip control's request for the text of the list's tip.
    void ListTip(LPARAM request);
    void LayOut(int dpi);
    // Places every control for the client area's size: beyond the classic layout, the lists and
    // the boxes of paths take the room.
    void Arrange();
    void FitClient();
    void DrawFile(const DRAWITEMSTRUCT& item);
    void DeleteGraphics();
    void Paint();
    void DrawSplash(const DRAWITEMSTRUCT& item);
    HBRUSH StaticColours(HWND control, HDC dc);
    void OnCommand(int id, int code);
    // Runs a command; a failure that escapes it goes to the general error report.
    template <typename Handler>
    void RunHandler(Handler handler) {
        flow_.Guard(handler);
    }

    // What the window layer's flow asks of the window.
    void Draw(const window::MainState& state) override;
    void HandleMessages() override { HandleWaitingMessages(); }
    bool Ask(const std::string& question) override;
    void ShowBox(Box kind, const std::string& message) override;
    bool ShowBatchFailure(const std::string& message, std::string_view goOn) override;
    void ShowFailure(const std::string& message) override;
    std::string ShownFolder(const std::string& outputText) override;
    void OfferLinks(const std::string& folder, const std::vector<window::PreviewTile>& drawings,
                    bool standard) override;
    void CloseWindow() override;
    void DrawTranslating(const std::string& path);
    void SetNumber(HWND label, int n);

    void OpenOutputFolder();
    void OpenPreview();
    void ChooseRadio(HWND checked);
    void OnDropFiles(HANDLE drop);

    void ClearSelection();
    void SelectFiles(const std::vector<std::wstring>& files);
    void ButtonSelectLLFileClick();
    void ButtonChangeDXFFileClick();
    void ButtonTranslateClick();
    void ButtonHelpClick();
    void ButtonAboutClick();
    void ButtonExitClick();
    void Timer1Timer();
    void OnClose();

    Translator translator_;
    window::MainFlow flow_;
    // The state as last drawn: only what changed is drawn again.
    window::MainState drawn_;
    bool drawnOnce_ = false;
    TFormAbout* formAbout_ = nullptr;
    TFormBatchFolder* formBatchFolder_ = nullptr;
    std::unique_ptr<TFormPreview> formPreview_;
    std::vector<window::PreviewTile> previewTiles_;  // the drawings of the last job
    bool previewStandard_ = true;
    std::wstring helpFile_;
    std::wstring lastSaveName_;
    std::wstring outputFolder_;
    // The path and width the note of the tile being translated was last shortened for.
    std::string translatingPath_;
    LONG translatingWidth_ = -1;

    // A control's place at 96 dots per inch and how it follows a larger client area.
    struct Follower {
        HWND Control;
        RECT Place;  // left, top, width, height
        int How;
        bool Scaled;  // the place is at 96 dots per inch, not in the screen's pixels
    };
    std::vector<Follower> followers_;

    Scale scale_;
    HFONT font_ = nullptr;
    HFONT noteFont_ = nullptr;
    HICON icon_ = nullptr;
    HBITMAP splashPicture_ = nullptr;

    HWND Label4 = nullptr;
    HWND LabelSelect = nullptr;
    HWND LabelTranslating = nullptr;
    HWND LabelComplete = nullptr;
    HWND LabelOutputFolder = nullptr;
    HWND LabelPreview = nullptr;
    HWND GroupBox1 = nullptr;
    HWND ButtonSelectLLFile = nullptr;
    HWND ListBoxLL_Files = nullptr;
    HWND GroupBox2 = nullptr;
    HWND EditDXFFile = nullptr;
    HWND ButtonChangeDXFFile = nullptr;
    HWND ButtonHelp = nullptr;
    HWND ButtonAbout = nullptr;
    HWND ButtonTranslate = nullptr;
    HWND ButtonExit = nullptr;
    HWND RadioGroup1 = nullptr;
    HWND RadioButtonStandardNaming = nullptr;
    HWND RadioButtonDescriptiveNaming = nullptr;
    HWND GroupBox4 = nullptr;
    HWND Label5 = nullptr;
    HWND LabelNumberOfFiles = nullptr;
    HWND Label6 = nullptr;
    HWND LabelFilesTranslated = nullptr;
    HWND GroupBox5 = nullptr;
    HWND Label2 = nullptr;
    HWND LabelNTFRecords = nullptr;
    HWND Label1 = nullptr;
    HWND LabelRecordsTranslated = nullptr;
    HWND GroupBox3 = nullptr;
    HWND Label7 = nullptr;
    HWND Label9 = nullptr;
    HWND Label8 = nullptr;
    HWND ProgressBarConversion = nullptr;
    HWND PanelSplash = nullptr;
    HWND Tips = nullptr;
    std::vector<std::wstring> tipTexts_;  // the hints, which the tips point into
    std::wstring listTip_;
    int tipFile_ = -1;
};

}  // namespace zondar::win
