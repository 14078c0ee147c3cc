#pragma once

#include <string>
#include <vector>

#include "win/controls.h"
#include "win/window_base.h"

namespace zondar::win {

// The output-folder dialog of a batch: the folder list of one drive (its root, the folders
// down to the open folder and that folder's sub-folders) and the drive list. OK takes the
// highlighted folder, One drawing... asks for one DXF file of all the tiles instead; Cancel,
// the close box and Escape change nothing. Hidden between uses.
class TFormBatchFolder : public WindowBase {
public:
    enum class Choice { Cancelled, Folder, OneDrawing };

    // The folder list opens on the folder that is current for the process now.
    explicit TFormBatchFolder(HWND owner);
    ~TFormBatchFolder() override;

    // Opens the folder list on the folder of a batch's output text, with the drive list on its
    // drive; a text naming no folder that can be listed leaves the dialog where it was.
    void OpenAtOutput(const std::wstring& outputText);
    // Shows the dialog; returns when it is closed.
    Choice ShowModal();
    // The output text of the folder taken by OK: the folder, "\" and "<auto>".
    const std::wstring& ChosenText() const { return chosen_; }

    // Opens a folder and lists it; false, with the list unchanged, when it cannot be listed.
    bool OpenFolder(const std::wstring& path);
    const std::wstring& Directory() const { return directory_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Line {
        std::wstring Path;
        std::wstring Name;
        int Depth = 0;
        bool Open = false;  // a folder on the way to the open one, or the open one itself
    };

    void LayOut(int dpi);
    void DeleteFonts();
    void FillDrives();
    void SelectDriveOf(const std::wstring& path);
    std::wstring HighlightedFolder() const;
    void DrawLine(const DRAWITEMSTRUCT& item);
    void DriveComboBox1Change();
    void ButtonOKClick();
    void Button1Click();
    void ButtonOneDrawingClick();
    void Close(Choice choice);

    HWND owner_;
    bool closed_ = false;
    Choice choice_ = Choice::Cancelled;
    std::wstring chosen_;
    std::wstring directory_;
    std::vector<Line> lines_;
    std::vector<std::wstring> drives_;
    Scale scale_;
    HFONT font_ = nullptr;
    HICON openIcon_ = nullptr;
    HICON closedIcon_ = nullptr;

    HWND Label1 = nullptr;
    HWND DirectoryListBox1 = nullptr;
    HWND Label2 = nullptr;
    HWND DriveComboBox1 = nullptr;
    HWND ButtonOK = nullptr;
    HWND Button1 = nullptr;
    HWND Label3 = nullptr;
    HWND Label4 = nullptr;
    HWND ButtonOneDrawing = nullptr;
};

}  // namespace zondar::win
