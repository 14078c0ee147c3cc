#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

#include "core/measure_text.h"
#include "core/translator.h"
#include "window/flow_status.h"
#include "window/main_flow.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zondar::ui {

class FileDialogs;
class HelpTopics;
class MessageBoxes;
class OutputFolderLink;
class PreviewLink;
class ProgressBar;
class TFormAbout;
class TFormBatchFolder;

// The main window: the user picks NTF files, names the output, chooses the layer naming and
// starts the job; the job reports on the window's labels, counters and progress bar.
class TFormMain : public QWidget,
                  public window::FlowStatusDisplay,
                  public MeasureText,
                  private window::MainWindowFace {
    Q_OBJECT
public:
    static constexpr int kSplashMilliseconds = 3000;

    TFormMain(FileDialogs& fileDialogs, MessageBoxes& messageBoxes,
              int splashMilliseconds = kSplashMilliseconds);
    ~TFormMain() override;

    // The dialogs that the window shows; created after the window, as at start-up.
    void SetDialogs(TFormAbout* about, TFormBatchFolder* batchFolder);
    // The help file that the Help button shows.
    void SetHelpFile(const QString& path) { helpFile_ = path; }
    const QString& HelpFile() const { return helpFile_; }

    // Text metrics for text placement, from the caption of the hidden label.
    TextExtent Measure(std::string_view text) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    // Runs a command; a failure that escapes it goes to the general error report.
    void RunHandler(const std::function<void()>& handler) { flow_.Guard(handler); }

    // What the window layer's flow asks of the window.
    void Draw(const window::MainState& state) override;
    void HandleMessages() override;
    bool Ask(const std::string& question) override;
    void ShowBox(Box kind, const std::string& message) override;
    bool ShowBatchFailure(const std::string& message, std::string_view goOn) override;
    void ShowFailure(const std::string& message) override;
    std::string ShownFolder(const std::string& outputText) override;
    void OfferLinks(const std::string& folder, const std::vector<window::PreviewTile>& drawings,
                    bool standard) override;
    void CloseWindow() override { close(); }
    void DrawTranslating(const std::string& path);

    // How a control follows the window as it grows beyond its least size, which is the
    // classic layout (window/main_layout.h).
    struct Follower {
        QWidget* widget;
        QRect place;  // at the least size
        int follow;
    };
    void Follows(QWidget* widget, int follow);
    void PlaceFollowers();

    // Selecting files, by the open dialog or by a drop: the window is emptied first, then
    // takes the files as the dialog returned them.
    void ClearSelection();
    void SelectFiles(const QStringList& files);

    void ButtonSelectLLFileClick();
    void ButtonChangeDXFFileClick();
    void ButtonTranslateClick();
    void ButtonHelpClick();
    void ButtonAboutClick();
    void ButtonExitClick();
    void Timer1Timer();

    FileDialogs& fileDialogs_;
    MessageBoxes& messageBoxes_;
    Translator translator_;
    TFormAbout* formAbout_ = nullptr;
    TFormBatchFolder* formBatchFolder_ = nullptr;
    HelpTopics* helpTopics_ = nullptr;
    window::MainFlow flow_;
    QString helpFile_;
    QString lastSaveName_;
    // The path and width the note of the tile being translated was last shortened for.
    std::string translatingPath_;
    int translatingWidth_ = -1;
    bool placed_ = false;
    std::vector<Follower> followers_;

    QFrame* Panel1;
    QLabel* LabelSelect;
    QLabel* LabelTranslating;
    QLabel* LabelComplete;
    OutputFolderLink* LabelOutputFolder;
    PreviewLink* LabelPreview;
    QPushButton* ButtonSelectLLFile;
    QListWidget* ListBoxLL_Files;
    QLineEdit* EditDXFFile;
    QPushButton* ButtonChangeDXFFile;
    QFrame* Panel2;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QPushButton* ButtonHelp;
    QPushButton* ButtonAbout;
    QPushButton* ButtonTranslate;
    QPushButton* ButtonExit;
    QRadioButton* RadioButtonStandardNaming;
    QRadioButton* RadioButtonDescriptiveNaming;
    QLabel* LabelNumberOfFiles;
    QLabel* LabelFilesTranslated;
    QLabel* LabelNTFRecords;
    QLabel* LabelRecordsTranslated;
    ProgressBar* ProgressBarConversion;
    QFrame* PanelSplash;
    QLabel* LabelHiddenText;
    QTimer* Timer1;
};

}  // namespace zondar::ui
