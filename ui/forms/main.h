#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

#include "core/measure_text.h"
#include "core/status_display.h"
#include "core/translator.h"
#include "window/job_control.h"
#include "window/job_report.h"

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
class TFormMain : public QWidget, public StatusDisplay, public MeasureText {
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

    // Offers a link beside the note of a finished job that opens `folder` in the desktop's
    // file manager; nothing is offered for a folder that does not exist.
    void ShowOutputFolderLink(const QString& folder);
    // Withdraws the link, as a new job or a new selection makes it stale.
    void HideOutputFolderLink();

    // What the translation job shows.
    void ShowTranslating(const std::string& path) override;
    void ShowComplete() override;
    void HideComplete() override;
    void SetRecordsRead(int n) override;
    void SetEntitiesCreated(int n) override;
    void SetFilesTranslated(int n) override;
    void SetProgressRange(int max) override;
    void SetProgress(int position) override;
    void SetSelectionEnabled(bool enabled) override;
    void ShowError(const std::string& message) override;
    void ShowFileError(const std::string& ntfPath, const std::string& message) override;
    void PumpMessages() override;

    // Text metrics for text placement, from the caption of the hidden label.
    TextExtent Measure(std::string_view text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    // Runs a command; a failure that escapes it goes to the general error report.
    void RunHandler(const std::function<void()>& handler);
    void ReportFailure(const QString& message);
    void SetOutputOneFile(const QString& text);
    void SetOutputSeveralFiles(const QString& text);
    void SetJobControlsEnabled(bool enabled);
    void SetCountersRepainted(bool repainted);
    void ShowCounters(const window::Counters& counters);
    // Withdraws the note of the last job and its links: a new selection or job makes it stale.
    void ClearNote();

    // How a control follows the window as it grows beyond its least size, which is the
    // classic layout.
    enum Follow { kStays = 0, kRight = 1, kDown = 2, kWider = 4, kTaller = 8, kCentred = 16 };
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
    // After a job: the note that tells how it ended, and a summary of the files that failed.
    void ShowOutcome(const JobResult& result, int files);
    bool ConfirmSharedOutputs(const std::vector<std::string>& files, const std::string& output);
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
    QString helpFile_;
    QString lastSaveName_;
    bool severalFiles_ = false;
    window::JobControl job_;
    window::FailureReports failures_;
    bool placed_ = false;
    std::vector<Follower> followers_;
    QElapsedTimer pumpClock_;
    static constexpr int kPumpIntervalMilliseconds = 20;
    unsigned pumpCalls_ = 0;  // the clock is read on every kPumpClockCalls-th call only
    static constexpr unsigned kPumpClockCalls = 16;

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
