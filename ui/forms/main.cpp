#include "ui/forms/main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "ui/common/app_icon.h"
#include "ui/common/app_info.h"
#include "ui/common/bold_label.h"
#include "ui/common/content_colours.h"
#include "ui/common/controls.h"
#include "ui/common/picture.h"
#include "ui/common/progress_bar.h"
#include "ui/common/window_font.h"
#include "ui/forms/About.h"
#include "ui/forms/batchfolder.h"
#include "ui/forms/counter_place.h"
#include "ui/forms/file_dialogs.h"
#include "ui/forms/help_topics.h"
#include "ui/forms/message_boxes.h"
#include "ui/forms/output_folder_link.h"
#include "ui/forms/output_text.h"
#include "ui/forms/short_paths.h"
#include "ui/forms/tile_drop.h"
#include "ui/preview/preview_link.h"
#include "ui/preview/preview_tiles.h"
#include "window/output_box.h"

namespace zondar::ui {

namespace {

constexpr int kClientWidth = 586;
constexpr int kClientHeight = 404;
constexpr int kTopPanelHeight = 46;
constexpr int kBottomPanelHeight = 52;
// The status notes all appear at the place of the prompt.
constexpr QPoint kNotePlace{20, 15};

// The counters are set with no new layout: PlaceCounter gave them room for the widest number.
void ShowCount(QLabel* label, int count) { label->setText(QString::number(count)); }

QLabel* AddCounter(QWidget* parent, const char* name, const QLabel* caption) {
    QLabel* label = AddLabel(parent, name, QStringLiteral("0"), caption->pos());
    PlaceCounter(label, caption);
    // A label of fixed size asks its group box for no new layout when its text changes, which
    // the counters do every tenth record.
    label->setFixedSize(label->size());
    // Safe areas are a matter of phone screens; asking for them walks up to the window on
    // every change of text.
    label->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    return label;
}

BoldLabel* AddNote(QWidget* parent, const char* name, const QString& text, QPoint place) {
    auto* label = Named(new BoldLabel(text, parent), name);
    label->setFont(DerivedFont(parent->font(), 13, true));
    label->move(place);
    label->adjustSize();
    label->hide();
    return label;
}

QGroupBox* AddGroup(QWidget* parent, const char* name, const QString& title, QRect place) {
    auto* group = Named(new QGroupBox(title, parent), name);
    group->setGeometry(place);
    return group;
}

QFrame* AddPanel(QWidget* parent, const char* name) {
    auto* panel = Named(new QFrame(parent), name);
    panel->setAutoFillBackground(true);
    return panel;
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}  // namespace

TFormMain::TFormMain(FileDialogs& fileDialogs, MessageBoxes& messageBoxes, int splashMilliseconds)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      fileDialogs_(fileDialogs),
      messageBoxes_(messageBoxes),
      translator_(*this, *this) {
    translator_.SetStopRequest(&job_.Stop());
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("ZONDAR "));
    setWindowIcon(ProgramIcon());
    resize(kClientWidth, kClientHeight);
    // The classic layout is the least size; beyond it the paths take the room.
    setMinimumSize(kClientWidth, kClientHeight);
    BuildControls();
    ConnectHandlers();

    // The window waits behind the splash until the timer lets it go, once.
    setEnabled(false);
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(splashMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { RunHandler([this] { Timer1Timer(); }); });
    Timer1->start();
}

TFormMain::~TFormMain() = default;

void TFormMain::BuildControls() {
    Panel1 = AddPanel(this, "Panel1");
    Panel1->setFrameShape(QFrame::NoFrame);
    UseContentColours(Panel1);
    LabelSelect =
        AddNote(Panel1, "LabelSelect",
                QString::fromUtf8(window::kPrompt.data(), window::kPrompt.size()), {20, 15});
    LabelSelect->resize(349, 16);
    LabelTranslating =
        AddNote(Panel1, "LabelTranslating", QStringLiteral("Translating file xxx"), {21, 0});
    // As wide as the note's line, so that a new file's name needs no new size: measuring the
    // text would lay it out three times for every file of a batch.
    LabelTranslating->resize(kClientWidth - kNotePlace.x(), LabelTranslating->height());
    LabelComplete =
        AddNote(Panel1, "LabelComplete", QStringLiteral("Translation complete!"), {20, 30});
    LabelComplete->setWordWrap(true);
    LabelComplete->resize(151, LabelComplete->heightForWidth(151));
    // At the right end of the note's line, clear of the longest note.
    LabelOutputFolder = Named(new OutputFolderLink(Panel1), "LabelOutputFolder");
    LabelOutputFolder->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LabelOutputFolder->setGeometry(380, 16, 191, 16);
    // Placed beside the folder link's text when offered.
    LabelPreview = Named(new PreviewLink(*this, Panel1), "LabelPreview");

    GroupBox1 =
        AddGroup(this, "GroupBox1", QStringLiteral(" Land-Line File(s): "), {15, 57, 556, 114});
    ButtonSelectLLFile =
        AddButton(GroupBox1, "ButtonSelectLLFile", QStringLiteral("&Select File(s)..."),
                  {420, 40, 100, 35}, QStringLiteral("Select NTF files for translation"));
    ListBoxLL_Files = Named(new QListWidget(GroupBox1), "ListBoxLL_Files");
    ListBoxLL_Files->setGeometry(15, 25, 366, 71);
    ListBoxLL_Files->setToolTip(QStringLiteral("NTF file(s) for translation"));
    ListBoxLL_Files->setFocusPolicy(Qt::ClickFocus);
    ListBoxLL_Files->setSortingEnabled(false);
    ListBoxLL_Files->setUniformItemSizes(true);
    // Long paths give up folders in the middle, so that the tiles' names always show.
    ListBoxLL_Files->setItemDelegate(new ShortPathDelegate(ListBoxLL_Files));

    GroupBox2 =
        AddGroup(this, "GroupBox2", QStringLiteral(" DXF Output File: "), {15, 179, 556, 71});
    EditDXFFile = Named(new QLineEdit(GroupBox2), "EditDXFFile");
    EditDXFFile->setGeometry(15, 25, 366, 21);
    EditDXFFile->setToolTip(QStringLiteral("DXF file name and location"));
    ButtonChangeDXFFile =
        AddButton(GroupBox2, "ButtonChangeDXFFile", QStringLiteral("&Change..."),
                  {420, 20, 100, 35}, QStringLiteral("Change DXF file name and location"));

    Panel2 = AddPanel(this, "Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(1);
    ButtonHelp = AddButton(Panel2, "ButtonHelp", QStringLiteral("&Help"), {10, 10, 100, 35},
                           QStringLiteral("How to use ZONDAR"));
    ButtonAbout = AddButton(Panel2, "ButtonAbout", QStringLiteral("&About ZONDAR"),
                            {165, 10, 100, 35}, QStringLiteral("ZONDAR program information"));
    // Translate and Close carry no hint.
    ButtonTranslate =
        AddButton(Panel2, "ButtonTranslate", QStringLiteral("&Translate"), {320, 10, 100, 35});
    ButtonExit = AddButton(Panel2, "ButtonExit", QStringLiteral("C&lose"), {477, 10, 100, 35});

    // The frame is empty: the two radio buttons lie over it as children of the window.
    QGroupBox* RadioGroup1 =
        AddGroup(this, "RadioGroup1", QStringLiteral(" Layer names: "), {10, 265, 106, 66});
    RadioButtonStandardNaming =
        Named(new QRadioButton(QStringLiteral("Sta&ndard"), this), "RadioButtonStandardNaming");
    RadioButtonStandardNaming->setGeometry(20, 285, 71, 17);
    RadioButtonStandardNaming->setToolTip(
        QStringLiteral("Use standard (G801xxxx) style layer names"));
    RadioButtonStandardNaming->setChecked(true);
    RadioButtonDescriptiveNaming = Named(new QRadioButton(QStringLiteral("&Descriptive"), this),
                                         "RadioButtonDescriptiveNaming");
    RadioButtonDescriptiveNaming->setGeometry(20, 305, 71, 17);
    RadioButtonDescriptiveNaming->setToolTip(
        QStringLiteral("Use descriptive (\"Building_outline\" etc)  layer names"));
    // Qt's radio mark is wider than the classic one: the captions keep their full width.
    for (QRadioButton* radio : {RadioButtonStandardNaming, RadioButtonDescriptiveNaming}) {
        radio->resize(std::max(radio->width(), radio->sizeHint().width()), radio->height());
        radio->raise();
    }

    // The two counter boxes are wider than the classic layout, and the progress box narrower
    // by as much, so that every counter shows nine digits beside its caption.
    QGroupBox* GroupBox4 = AddGroup(this, "GroupBox4", QString(), {120, 265, 146, 66});
    const QLabel* Label5 =
        AddLabel(GroupBox4, "Label5", QStringLiteral("Files selected:"), {15, 12});
    LabelNumberOfFiles = AddCounter(GroupBox4, "LabelNumberOfFiles", Label5);
    const QLabel* Label6 =
        AddLabel(GroupBox4, "Label6", QStringLiteral("Files translated:"), {9, 42});
    LabelFilesTranslated = AddCounter(GroupBox4, "LabelFilesTranslated", Label6);

    QGroupBox* GroupBox5 = AddGroup(this, "GroupBox5", QString(), {270, 265, 146, 66});
    const QLabel* Label2 = AddLabel(GroupBox5, "Label2", QStringLiteral("Records read:"), {15, 12});
    LabelNTFRecords = AddCounter(GroupBox5, "LabelNTFRecords", Label2);
    const QLabel* Label1 =
        AddLabel(GroupBox5, "Label1", QStringLiteral("Entities created:"), {6, 42});
    LabelRecordsTranslated = AddCounter(GroupBox5, "LabelRecordsTranslated", Label1);

    QGroupBox* GroupBox3 =
        AddGroup(this, "GroupBox3", QStringLiteral(" Progress: "), {420, 265, 151, 66});
    AddLabel(GroupBox3, "Label7", QStringLiteral("0%"), {15, 20});
    AddLabel(GroupBox3, "Label9", QStringLiteral("50%"), {66, 20});
    AddLabel(GroupBox3, "Label8", QStringLiteral("100%"), {112, 20});
    ProgressBarConversion = Named(new ProgressBar(GroupBox3), "ProgressBarConversion");
    ProgressBarConversion->setGeometry(15, 35, 121, 16);
    ProgressBarConversion->setRange(0, 100);
    ProgressBarConversion->setValue(0);
    ProgressBarConversion->setTextVisible(false);

    AddLabel(this, "Label4", kVersionText, {16, 334});

    PanelSplash = AddPanel(this, "PanelSplash");
    PanelSplash->setGeometry(130, 95, 311, 211);
    SetBackground(PanelSplash, QPalette::Window, Qt::red);
    Named(new Picture(SplashPicture(), PanelSplash), "Image1")->setGeometry(5, 5, 300, 200);
    Named(new Picture(ProgramIconPixmap(32), PanelSplash), "Image2")->setGeometry(15, 160, 32, 32);
    PanelSplash->raise();

    LabelHiddenText = AddLabel(this, "LabelHiddenText", QString(), {260, 320});
    LabelHiddenText->hide();
    // Never shown, it has a name of its own for assistive tools, so that measuring a text does
    // not announce a change of name each time.
    LabelHiddenText->setAccessibleName(QStringLiteral("Text measure"));
    LabelHiddenText->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);

    setTabOrder(ButtonSelectLLFile, EditDXFFile);
    setTabOrder(EditDXFFile, ButtonChangeDXFFile);
    setTabOrder(ButtonChangeDXFFile, ButtonHelp);
    setTabOrder(ButtonHelp, ButtonAbout);
    setTabOrder(ButtonAbout, ButtonTranslate);
    setTabOrder(ButtonTranslate, ButtonExit);
    setTabOrder(ButtonExit, RadioButtonStandardNaming);
    setTabOrder(RadioButtonStandardNaming, RadioButtonDescriptiveNaming);

    Follows(LabelOutputFolder, kRight);
    Follows(GroupBox1, kWider | kTaller);
    Follows(ListBoxLL_Files, kWider | kTaller);
    Follows(ButtonSelectLLFile, kRight);
    Follows(GroupBox2, kDown | kWider);
    Follows(EditDXFFile, kWider);
    Follows(ButtonChangeDXFFile, kRight);
    for (QWidget* below : std::initializer_list<QWidget*>{
             RadioGroup1, RadioButtonStandardNaming, RadioButtonDescriptiveNaming, GroupBox4,
             GroupBox5, GroupBox3, findChild<QLabel*>(QStringLiteral("Label4")), LabelHiddenText}) {
        Follows(below, kDown);
    }
    Follows(ButtonTranslate, kRight);
    Follows(ButtonExit, kRight);
    Follows(PanelSplash, kCentred);
}

void TFormMain::Follows(QWidget* widget, int follow) {
    if (widget) followers_.push_back({widget, widget->geometry(), follow});
}

void TFormMain::PlaceFollowers() {
    const int dx = width() - kClientWidth;
    const int dy = height() - kClientHeight;
    for (const Follower& follower : followers_) {
        QRect place = follower.place;
        if (follower.follow & kRight) place.translate(dx, 0);
        if (follower.follow & kDown) place.translate(0, dy);
        if (follower.follow & kWider) place.setWidth(place.width() + dx);
        if (follower.follow & kTaller) place.setHeight(place.height() + dy);
        if (follower.follow & kCentred) place.translate(dx / 2, dy / 2);
        follower.widget->setGeometry(place);
    }
    // The note of the file being translated runs to the panel's right margin.
    LabelTranslating->resize(width() - kNotePlace.x(), LabelTranslating->height());
    if (LabelPreview->isVisibleTo(this)) LabelPreview->PlaceBeside(LabelOutputFolder);
}

void TFormMain::ConnectHandlers() {
    const auto handle = [this](QPushButton* button, void (TFormMain::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    handle(ButtonSelectLLFile, &TFormMain::ButtonSelectLLFileClick);
    handle(ButtonChangeDXFFile, &TFormMain::ButtonChangeDXFFileClick);
    handle(ButtonTranslate, &TFormMain::ButtonTranslateClick);
    connect(LabelOutputFolder, &OutputFolderLink::OpenFailed, this, [this](const QString& folder) {
        messageBoxes_.ShowError(this,
                                QStringLiteral("The folder %1 cannot be opened.").arg(folder));
    });
    handle(ButtonHelp, &TFormMain::ButtonHelpClick);
    handle(ButtonAbout, &TFormMain::ButtonAboutClick);
    handle(ButtonExit, &TFormMain::ButtonExitClick);

    // Tiles dropped on the window are taken as if picked in the open dialog, whenever Select
    // File(s) could be clicked.
    new TileDrop(
        this,
        [this](const QStringList& tiles) {
            RunHandler([this, &tiles] {
                ClearSelection();
                SelectFiles(tiles);
            });
        },
        [this] { return isEnabled() && ButtonSelectLLFile->isEnabled(); });

    // Tab reaches the layer naming through whichever radio button is checked.
    for (QRadioButton* radio : {RadioButtonStandardNaming, RadioButtonDescriptiveNaming}) {
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::NoFocus);
        connect(radio, &QRadioButton::toggled, radio, [radio](bool checked) {
            radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::NoFocus);
        });
    }
}

void TFormMain::SetDialogs(TFormAbout* about, TFormBatchFolder* batchFolder) {
    formAbout_ = about;
    formBatchFolder_ = batchFolder;
    if (formBatchFolder_) {
        connect(formBatchFolder_, &TFormBatchFolder::OutputTextChosen, EditDXFFile,
                &QLineEdit::setText);
    }
}

void TFormMain::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ReportFailure(QString::fromUtf8(failure.what()));
    } catch (...) {
        ReportFailure(QStringLiteral("Unexpected failure"));
    }
}

void TFormMain::ReportFailure(const QString& message) {
    messageBoxes_.ShowFailure(this, WithFullStop(message));
}

void TFormMain::SetOutputOneFile(const QString& text) {
    severalFiles_ = false;
    EditDXFFile->setText(text);
    EditDXFFile->setPalette(QGuiApplication::palette());
    EditDXFFile->setEnabled(!job_.Running());
}

void TFormMain::SetOutputSeveralFiles(const QString& text) {
    severalFiles_ = true;
    EditDXFFile->setText(text);
    // The folder of a batch is chosen in the output-folder dialog, not typed.
    QPalette grey = EditDXFFile->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        grey.setColor(group, QPalette::Base, palette().color(QPalette::Active, QPalette::Button));
    }
    EditDXFFile->setPalette(grey);
    EditDXFFile->setEnabled(false);
}

void TFormMain::SetJobControlsEnabled(bool enabled) {
    // While a job runs the Translate button is its Stop.
    ButtonTranslate->setEnabled(enabled || job_.Running());
    ButtonChangeDXFFile->setEnabled(enabled);
    EditDXFFile->setEnabled(enabled && !severalFiles_);
}

// --- Commands

void TFormMain::ButtonSelectLLFileClick() {
    ClearSelection();
    SelectFiles(fileDialogs_.OpenNtfFiles(this));
}

void TFormMain::ClearSelection() {
    ClearNote();
    ListBoxLL_Files->clear();
    SetOutputOneFile(QString());
    ProgressBarConversion->MoveTo(0);
    ShowCounters(window::CountersOfSelection(0));
    PumpMessages();
}

void TFormMain::ClearNote() {
    HideOutputFolderLink();
    LabelTranslating->hide();
    LabelComplete->hide();
    // Past the splash, the prompt tells again what to do next.
    if (!PanelSplash->isVisibleTo(this)) LabelSelect->show();
}

void TFormMain::ShowCounters(const window::Counters& counters) {
    ShowCount(LabelNumberOfFiles, counters.FilesSelected);
    ShowCount(LabelFilesTranslated, counters.FilesTranslated);
    ShowCount(LabelNTFRecords, counters.RecordsRead);
    ShowCount(LabelRecordsTranslated, counters.EntitiesCreated);
}

void TFormMain::SelectFiles(const QStringList& files) {
    ListBoxLL_Files->addItems(files);
    // The list shows a long path shortened; its tip shows the whole.
    for (int i = 0; i < ListBoxLL_Files->count(); ++i) {
        ListBoxLL_Files->item(i)->setToolTip(ListBoxLL_Files->item(i)->text());
    }
    if (files.size() > 1) {
        SetOutputSeveralFiles(BatchOutputText(files.first()));
    } else if (files.size() == 1) {
        EditDXFFile->setText(SingleOutputText(files.first()));
    }
    ShowCounters(window::CountersOfSelection(static_cast<int>(files.size())));
    PumpMessages();
}

void TFormMain::ButtonChangeDXFFileClick() {
    const int files = ListBoxLL_Files->count();
    if (files == 1) {
        // The dialog opens where the drawing goes now.
        const QString shown = EditDXFFile->text();
        const QString name =
            fileDialogs_.SaveDxfFile(this, shown.isEmpty() ? lastSaveName_ : shown);
        if (name.isEmpty()) return;
        lastSaveName_ = name;
        EditDXFFile->setText(WithDxfExtension(name));
    } else if (files > 1 && formBatchFolder_) {
        const QString text = EditDXFFile->text();
        formBatchFolder_->OpenAtOutput(
            MergesIntoOneDrawing(text, files) ? FolderOutputText(OutputFolderOf(text)) : text);
        if (formBatchFolder_->exec() != TFormBatchFolder::kOneDrawing) return;
        // One drawing of all the tiles, named in the save dialog as the drawing of one tile is.
        const QString name = fileDialogs_.SaveMergedDxfFile(
            this, FromCorePath(
                      window::MergedDrawingProposal(ToCorePath(EditDXFFile->text()), files,
                                                    ToCorePath(ListBoxLL_Files->item(0)->text()))));
        if (name.isEmpty()) return;
        lastSaveName_ = name;
        SetOutputSeveralFiles(WithDxfExtension(name));
    }
}

void TFormMain::ButtonTranslateClick() {
    // During a job the button is Stop; the translator holds one job's files, so a second job
    // never starts inside the first.
    if (job_.Translate() == window::JobControl::Click::Stop) return;
    QStringList files;
    for (int i = 0; i < ListBoxLL_Files->count(); ++i) files << ListBoxLL_Files->item(i)->text();
    const std::vector<std::string> paths = ToCorePaths(files);
    const std::string output = JobOutput(EditDXFFile->text(), static_cast<int>(files.size()));
    const bool merge = MergesIntoOneDrawing(EditDXFFile->text(), static_cast<int>(files.size()));
    if (!merge && !ConfirmSharedOutputs(paths, output)) return;

    // Nothing of the last job stays on show, even when the job's checks refuse this one.
    ClearNote();
    ShowCounters(
        window::CountersOfNewJob(window::CountersOfSelection(static_cast<int>(files.size()))));
    ProgressBarConversion->MoveTo(0);
    JobResult result;
    try {
        const bool standard = RadioButtonStandardNaming->isChecked();
        result = merge ? translator_.RunMerge(paths, output, standard)
                       : translator_.RunTranslation(paths, output, standard);
    } catch (...) {
        // The report follows; the window is left usable for the next job.
        job_.Ended();
        failures_.EndJob();
        SetCountersRepainted(true);
        ButtonTranslate->setText(QString::fromUtf8(job_.TranslateCaption()));
        SetSelectionEnabled(true);
        throw;
    }
    job_.Ended();
    failures_.EndJob();
    SetCountersRepainted(true);
    ButtonTranslate->setText(QString::fromUtf8(job_.TranslateCaption()));
    SetJobControlsEnabled(ButtonSelectLLFile->isEnabled());
    ShowOutcome(result, static_cast<int>(files.size()));
    if (result.FilesTranslated > 0) {
        LabelPreview->Offer(merge ? QList<PreviewTile>{MergedPreviewTile(paths, output, result)}
                                  : PreviewTilesOf(paths, output, result),
                            RadioButtonStandardNaming->isChecked(), LabelOutputFolder);
    }
    if (job_.CloseAfterJob()) close();
}

// Inputs of one base name write one drawing, the later over the earlier: the user decides
// before anything is written.
bool TFormMain::ConfirmSharedOutputs(const std::vector<std::string>& files,
                                     const std::string& output) {
    if (files.size() < 2 || output.empty()) return true;
    const std::string question =
        window::SharedOutputQuestion(GroupByOutput(files, JobOutputPaths(files, output)));
    return question.empty() || messageBoxes_.Ask(this, FromCorePath(question));
}

void TFormMain::ShowOutcome(const JobResult& result, int files) {
    // The checks of the job (no files, no output) end it before anything starts.
    const std::string note = window::OutcomeNote(result, files);
    if (note.empty()) return;
    LabelTranslating->hide();
    LabelComplete->setText(QString::fromStdString(note));
    LabelComplete->adjustSize();
    LabelComplete->move(kNotePlace);
    LabelComplete->show();
    if (result.FilesTranslated > 0) ShowOutputFolderLink(OutputFolderOf(EditDXFFile->text()));

    // One box lists every tile that was mended, and after a batch every tile that failed, each
    // with its message.
    const std::string summary = window::JobSummary(result, files);
    if (!summary.empty()) messageBoxes_.ShowError(this, FromCorePath(summary));
}

void TFormMain::ButtonHelpClick() {
    if (!helpTopics_) helpTopics_ = new HelpTopics(this);
    QString reason;
    if (!helpTopics_->Load(helpFile_, &reason)) {
        messageBoxes_.ShowError(this, QStringLiteral("The help file %1 cannot be opened: %2")
                                          .arg(QDir::toNativeSeparators(helpFile_), reason));
        return;
    }
    helpTopics_->show();
    helpTopics_->raise();
    helpTopics_->activateWindow();
}

void TFormMain::ButtonAboutClick() {
    if (formAbout_) formAbout_->exec();
}

void TFormMain::ButtonExitClick() { close(); }

void TFormMain::Timer1Timer() {
    Timer1->stop();
    PanelSplash->hide();
    setEnabled(true);
    LabelSelect->show();
}

void TFormMain::ShowOutputFolderLink(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        HideOutputFolderLink();
        return;
    }
    LabelOutputFolder->ShowFolder(folder);
}

void TFormMain::HideOutputFolderLink() {
    LabelOutputFolder->hide();
    LabelPreview->hide();
}

// --- What the job shows

void TFormMain::ShowTranslating(const std::string& path) {
    // The path gives up folders in the middle to keep the tile's name in sight.
    const QFontMetrics metrics = LabelTranslating->fontMetrics();
    const QString note = FromCorePath(window::TranslatingNote(""));
    LabelTranslating->setText(
        note + ShortPath(FromCorePath(path),
                         LabelTranslating->width() - metrics.horizontalAdvance(note), metrics));
    LabelTranslating->move(kNotePlace);
    LabelSelect->hide();
    LabelTranslating->show();
}

void TFormMain::ShowComplete() {
    LabelTranslating->hide();
    LabelComplete->setText(QStringLiteral("Translation complete!"));
    LabelComplete->move(kNotePlace);
    LabelComplete->show();
}

void TFormMain::HideComplete() { LabelComplete->hide(); }

void TFormMain::SetRecordsRead(int n) { ShowCount(LabelNTFRecords, n); }

void TFormMain::SetEntitiesCreated(int n) { ShowCount(LabelRecordsTranslated, n); }

void TFormMain::SetFilesTranslated(int n) { ShowCount(LabelFilesTranslated, n); }

void TFormMain::SetProgressRange(int max) {
    // A range of 0 to 0 would turn the bar into a busy indicator.
    ProgressBarConversion->setRange(0, std::max(max, 1));
}

void TFormMain::SetProgress(int position) { ProgressBarConversion->MoveTo(position); }

void TFormMain::SetSelectionEnabled(bool enabled) {
    // The job calls this once its checks have passed: from here on Translate is its Stop.
    if (!enabled && !job_.Running()) {
        job_.Started();
        failures_.StartJob(ListBoxLL_Files->count());
        ButtonTranslate->setText(QString::fromUtf8(job_.TranslateCaption()));
    }
    ButtonSelectLLFile->setEnabled(enabled);
    SetJobControlsEnabled(enabled);
}

void TFormMain::ShowError(const std::string& message) {
    messageBoxes_.ShowError(this, QString::fromUtf8(message));
}

void TFormMain::ShowFileError(const std::string& ntfPath, const std::string& message) {
    const window::FailureReports::Box box = failures_.Failed(ntfPath, message);
    if (!box.Show) return;
    const QString text = FromCorePath(box.Text);
    if (!box.OfferGoOn) {
        messageBoxes_.ShowError(this, text);
    } else if (messageBoxes_.ShowBatchFailure(
                   this, text, QString::fromUtf8(window::FailureReports::kGoOnCaption))) {
        failures_.GoOnWithoutStopping();
    }
}

// A counter changes on every tenth record or entity but is seen only when the window catches up
// in PumpMessages; between two catches its changes ask for no repaint.
void TFormMain::SetCountersRepainted(bool repainted) {
    LabelNTFRecords->setUpdatesEnabled(repainted);
    LabelRecordsTranslated->setUpdatesEnabled(repainted);
}

void TFormMain::PumpMessages() {
    // The job calls this after every record; handling the window's messages costs far more
    // than a record, so the window catches up with all that is pending at most every 20 ms,
    // as often as a screen shows a change anyway. Reading the clock costs about as much as a
    // small record itself, so it is read on every 16th call only.
    if (pumpClock_.isValid() &&
        (++pumpCalls_ % kPumpClockCalls != 0 || pumpClock_.elapsed() < kPumpIntervalMilliseconds)) {
        return;
    }
    SetCountersRepainted(true);
    ProgressBarConversion->Catch();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    SetCountersRepainted(!job_.Running());
    pumpClock_.start();
}

TextExtent TFormMain::Measure(std::string_view text) {
    // The caption holds one character per byte, so what is read back is the text itself.
    LabelHiddenText->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    const QByteArray caption = LabelHiddenText->text().toLatin1();
    return FontTableMeasure().Measure(std::string_view(caption.constData(), caption.size()));
}

// --- Placement

void TFormMain::closeEvent(QCloseEvent* event) {
    const window::JobControl::Close close = job_.CloseRequested();
    if (close == window::JobControl::Close::Now) {
        QWidget::closeEvent(event);
        return;
    }
    // The job runs inside this window's handling of messages: the window closes once it has
    // ended, and its unfinished drawing is discarded.
    event->ignore();
    if (close == window::JobControl::Close::Ask &&
        messageBoxes_.Ask(this, QString::fromUtf8(window::JobControl::kCloseQuestion))) {
        job_.CloseConfirmed();
    }
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    Panel1->setGeometry(0, 0, width(), kTopPanelHeight);
    Panel2->setGeometry(0, height() - kBottomPanelHeight, width(), kBottomPanelHeight);
    PlaceFollowers();
    QWidget::resizeEvent(event);
}

void TFormMain::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

}  // namespace zondar::ui
