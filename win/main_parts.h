#pragma once

// What the parts of the native main window share: the ids of its controls, its constants and
// the helpers of more than one part (win/main.cpp the router and the commands,
// win/main_layout.cpp the controls and their places, win/main_paint.cpp what it draws).
#include <string>
#include <string_view>

#include "win/controls.h"
// After the system headers that win/controls.h brings.
#include <commctrl.h>

#include "window/path_shortening.h"

namespace zondar::win::main_window {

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

inline constexpr UINT_PTR kTimer1 = 1;
inline constexpr DWORD kStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
inline constexpr int kLabelHeight = 14;
inline constexpr int kNoteHeight = 17;
// The folder link's place, and the room between it and the preview link, as between two
// words of a sentence apart.
inline constexpr int kFolderLinkLeft = 380;
inline constexpr int kFolderLinkWidth = 191;
inline constexpr int kLinkGap = 16;
inline constexpr int kLinkSlack = 2;

// A tile as a drop takes it: a file, named as a tile is.
bool IsTile(const std::wstring& path);
bool IsFolder(const std::wstring& path);
// The folder that a job with this output text writes into: the folder of a batch, or the
// folder part of a drawing's name, made absolute; empty for an empty text.
std::wstring OutputFolderOf(const std::wstring& outputText);
// A batch failure's box with a second button beside OK; true when the user chose it.
bool AskGoOn(HWND owner, const std::wstring& message, const std::wstring& goOn);

// Widths of texts in one of the window's fonts, for paths shortened to fit.
class FontWidth : public window::TextWidth {
public:
    FontWidth(HWND window, HFONT font) : window_(window), font_(font) {}
    int Width(std::string_view utf8) override { return win::TextWidth(window_, font_, Wide(utf8)); }

private:
    HWND window_;
    HFONT font_;
};

}  // namespace zondar::win::main_window
