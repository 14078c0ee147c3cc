#pragma once

#include <string>
#include <string_view>

// Every text that the main window, its dialogs and its message boxes show the user, in one
// place for every face: the Qt window, the native window and the browser page draw these.
namespace zondar::window::text {

// The application.
inline constexpr std::string_view kAppTitle = "ZONDAR";
inline constexpr std::string_view kDescription = "OS Land-Line to DXF translator";
inline constexpr std::string_view kVersionPrefix = "Version ";
inline constexpr std::string_view kTerms =
    "ZONDAR may be used and passed on free of charge, unchanged and with this notice. It comes "
    "without warranty of any kind: check every drawing before you rely on it.";

// The main window: its caption, group boxes, buttons with their hints, and labels.
inline constexpr std::string_view kMainCaption = "ZONDAR ";
inline constexpr std::string_view kFilesGroup = " Land-Line File(s): ";
inline constexpr std::string_view kOutputGroup = " DXF Output File: ";
inline constexpr std::string_view kNamingGroup = " Layer names: ";
inline constexpr std::string_view kProgressGroup = " Progress: ";
inline constexpr std::string_view kSelectButton = "&Select File(s)...";
inline constexpr std::string_view kSelectHint = "Select NTF files for translation";
inline constexpr std::string_view kFilesHint = "NTF file(s) for translation";
inline constexpr std::string_view kOutputHint = "DXF file name and location";
inline constexpr std::string_view kChangeButton = "&Change...";
inline constexpr std::string_view kChangeHint = "Change DXF file name and location";
inline constexpr std::string_view kHelpButton = "&Help";
inline constexpr std::string_view kHelpHint = "How to use ZONDAR";
inline constexpr std::string_view kAboutButton = "&About ZONDAR";
inline constexpr std::string_view kAboutHint = "ZONDAR program information";
inline constexpr std::string_view kTranslateButton = "&Translate";
inline constexpr std::string_view kStopButton = "S&top";
inline constexpr std::string_view kCloseButton = "C&lose";
inline constexpr std::string_view kStandardRadio = "Sta&ndard";
inline constexpr std::string_view kStandardHint = "Use standard (G801xxxx) style layer names";
inline constexpr std::string_view kDescriptiveRadio = "&Descriptive";
inline constexpr std::string_view kDescriptiveHint =
    "Use descriptive (\"Building_outline\" etc)  layer names";
inline constexpr std::string_view kFilesSelected = "Files selected:";
inline constexpr std::string_view kFilesTranslated = "Files translated:";
inline constexpr std::string_view kRecordsRead = "Records read:";
inline constexpr std::string_view kEntitiesCreated = "Entities created:";
inline constexpr std::string_view kScaleStart = "0%";
inline constexpr std::string_view kScaleMiddle = "50%";
inline constexpr std::string_view kScaleEnd = "100%";

// The notes at the top of the main window, one at a time.
inline constexpr std::string_view kPrompt = "Select Land-Line NTF file(s), then click Translate...";
inline constexpr std::string_view kTranslatingPrefix = "Translating ";
inline constexpr std::string_view kComplete = "Translation complete!";
inline constexpr std::string_view kStopped = "Translation stopped!";
inline constexpr std::string_view kFailed = "Translation failed!";
// The links beside the note of a job that wrote drawings; the ampersand marks the Alt key.
inline constexpr std::string_view kPreviewLink = "&Preview";
inline constexpr std::string_view kFolderLink = "&Open the output folder";

// Questions and boxes of the main window.
inline constexpr std::string_view kCloseQuestion = "Stop the translation and close ZONDAR?";
inline constexpr std::string_view kGoOnButton = "&Go on without stopping";
inline constexpr std::string_view kUnexpectedFailure = "Unexpected failure";
inline constexpr std::string_view kErrorTitle = "Error";
inline constexpr std::string_view kWarningTitle = "Warning";
std::string HelpUnreadable(std::string_view helpFile, std::string_view reason);
// The help's page is there but nothing can show it.
std::string HelpWithoutBrowser(std::string_view helpFile);
std::string FolderUnopenable(std::string_view folder);
// No file manager could be started for the folder.
std::string FolderWithoutFileManager(std::string_view folder);

// The file dialogs.
inline constexpr std::string_view kOpenTitle = "Select NTF file(s)";
inline constexpr std::string_view kSaveTitle = "Select DXF file (single file translation)";
inline constexpr std::string_view kSaveMergedTitle =
    "Select DXF file (one drawing of several files)";

// The output-folder dialog.
inline constexpr std::string_view kFolderCaption = "Select output folder (batch conversion)";
inline constexpr std::string_view kFolderLabel = "Output folder:";
inline constexpr std::string_view kDriveLabel = "Drive:";
inline constexpr std::string_view kOkButton = "&OK";
inline constexpr std::string_view kCancelButton = "Ca&ncel";
inline constexpr std::string_view kFolderNote =
    "Select a drive and folder.  Each DXF file will have the same name as the NTF File.";
inline constexpr std::string_view kOneDrawingLabel = "Or write all the tiles into one DXF file:";
inline constexpr std::string_view kOneDrawingButton = "One &drawing...";

// The About box.
inline constexpr std::string_view kAboutCaption = "About ZONDAR";

// A caption as shown where no letter can be marked: without its ampersand.
std::string WithoutMnemonic(std::string_view caption);
// The letter the ampersand of a caption marks, in lower case; 0 for none.
char MnemonicOf(std::string_view caption);

// A failure's own message as the general error report shows it: a full stop is added when its
// last character sorts after the full stop, so "disk full" ends in one while "done." and
// "failed!" keep theirs.
std::string WithFullStop(std::string_view message);

}  // namespace zondar::window::text
