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
#include <QShortcut>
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
#include "ui/common/window_text.h"
#include "ui/forms/About.h"
#include "ui/forms/batchfolder.h"
#include "ui/forms/counter_place.h"
#include "ui/forms/file_dialogs.h"
#include "ui/forms/help_topics.h"
#include "ui/forms/link_focus.h"
#include "ui/forms/message_boxes.h"
#include "ui/forms/output_folder_link.h"
#include "ui/forms/output_text.h"
#include "ui/forms/short_paths.h"
#include "ui/forms/tile_drop.h"
#include "ui/preview/preview_link.h"
#include "ui/preview/preview_tiles.h"
#include "window/main_layout.h"
#include "window/output_box.h"

namespace zondar::ui {

namespace {

using namespace window::layout;
constexpr QPoint kNotePlace{kNoteLeft, kNoteTop};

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
      translator_(*this, *this),
      flow_(*this, translator_, PathStyle::Native) {
    Attach(flow_);
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(Shown(window::text::kMainCaption));
    setWindowIcon(ProgramIcon());
    resize(kClientWidth, kClientHeight);
    // The classic layout is the least size; beyond it the paths take the room.
    setMinimumSize(kClientWidth, kClientHeight);
    BuildControls();
    ConnectHandlers();

    // The window waits behind the splash until the timer lets it go, once.
    Draw(flow_.State());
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
    LabelSelect = AddNote(Panel1, "LabelSelect", Shown(window::text::kPrompt), {20, 15});
    LabelSelect->resize(349, 16);
    LabelTranslating =
        AddNote(Panel1, "LabelTranslating", QStringLiteral("Translating file xxx"), {21, 0});
    // As wide as the note's line, so that a new file's name needs no new size: measuring the
    // text would lay it out three times for every file of a batch.
    LabelTranslating->resize(kClientWidth - kNotePlace.x(), LabelTranslating->height());
    LabelComplete = AddNote(Panel1, "LabelComplete", Shown(window::text::kComplete), {20, 30});
    LabelComplete->setWordWrap(true);
    LabelComplete->resize(151, LabelComplete->heightForWidth(151));
    // At the right end of the note's line, clear of the longest note.
    LabelOutputFolder = Named(new OutputFolderLink(Panel1), "LabelOutputFolder");
    LabelOutputFolder->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LabelOutputFolder->setGeometry(380, 16, 191, 16);
    // Placed beside the folder link's text when offered.
    LabelPreview = Named(new PreviewLink(*this, Panel1), "LabelPreview");

    GroupBox1 = AddGroup(this, "GroupBox1", Shown(window::text::kFilesGroup), {15, 57, 556, 114});
    ButtonSelectLLFile =
        AddButton(GroupBox1, "ButtonSelectLLFile", Shown(window::text::kSelectButton),
                  {420, 40, 100, 35}, Shown(window::text::kSelectHint));
    ListBoxLL_Files = Named(new QListWidget(GroupBox1), "ListBoxLL_Files");
    ListBoxLL_Files->setGeometry(15, 25, 366, 71);
    ListBoxLL_Files->setToolTip(Shown(window::text::kFilesHint));
    ListBoxLL_Files->setFocusPolicy(Qt::ClickFocus);
    ListBoxLL_Files->setSortingEnabled(false);
    ListBoxLL_Files->setUniformItemSizes(true);
    // Long paths give up folders in the middle, so that the tiles' names always show.
    ListBoxLL_Files->setItemDelegate(new ShortPathDelegate(ListBoxLL_Files));

    GroupBox2 = AddGroup(this, "GroupBox2", Shown(window::text::kOutputGroup), {15, 179, 556, 71});
    EditDXFFile = Named(new QLineEdit(GroupBox2), "EditDXFFile");
    EditDXFFile->setGeometry(15, 25, 366, 21);
    EditDXFFile->setToolTip(Shown(window::text::kOutputHint));
    ButtonChangeDXFFile =
        AddButton(GroupBox2, "ButtonChangeDXFFile", Shown(window::text::kChangeButton),
                  {420, 20, 100, 35}, Shown(window::text::kChangeHint));

    Panel2 = AddPanel(this, "Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(1);
    ButtonHelp = AddButton(Panel2, "ButtonHelp", Shown(window::text::kHelpButton),
                           {10, 10, 100, 35}, Shown(window::text::kHelpHint));
    ButtonAbout = AddButton(Panel2, "ButtonAbout", Shown(window::text::kAboutButton),
                            {165, 10, 100, 35}, Shown(window::text::kAboutHint));
    // Translate and Close carry no hint.
    ButtonTranslate = AddButton(Panel2, "ButtonTranslate", Shown(window::text::kTranslateButton),
                                {320, 10, 100, 35});
    ButtonExit =
        AddButton(Panel2, "ButtonExit", Shown(window::text::kCloseButton), {477, 10, 100, 35});

    // The frame is empty: the two radio buttons lie over it as children of the window.
    QGroupBox* RadioGroup1 =
        AddGroup(this, "RadioGroup1", Shown(window::text::kNamingGroup), {10, 265, 106, 66});
    RadioButtonStandardNaming = Named(new QRadioButton(Shown(window::text::kStandardRadio), this),
                                      "RadioButtonStandardNaming");
    RadioButtonStandardNaming->setGeometry(20, 285, 71, 17);
    RadioButtonStandardNaming->setToolTip(Shown(window::text::kStandardHint));
    RadioButtonStandardNaming->setChecked(true);
    RadioButtonDescriptiveNaming =
        Named(new QRadioButton(Shown(window::text::kDescriptiveRadio), this),
              "RadioButtonDescriptiveNaming");
    RadioButtonDescriptiveNaming->setGeometry(20, 305, 71, 17);
    RadioButtonDescriptiveNaming->setToolTip(Shown(window::text::kDescriptiveHint));
    // Qt's radio mark is wider than the classic one: the captions keep their full width.
    for (QRadioButton* radio : {RadioButtonStandardNaming, RadioButtonDescriptiveNaming}) {
        radio->resize(std::max(radio->width(), radio->sizeHint().width()), radio->height());
        radio->raise();
    }

    // The two counter boxes are wider than the classic layout, and the progress box narrower
    // by as much, so that every counter shows nine digits beside its caption.
    QGroupBox* GroupBox4 = AddGroup(this, "GroupBox4", QString(), {120, 265, 146, 66});
    const QLabel* Label5 =
        AddLabel(GroupBox4, "Label5", Shown(window::text::kFilesSelected), {15, 12});
    LabelNumberOfFiles = AddCounter(GroupBox4, "LabelNumberOfFiles", Label5);
    const QLabel* Label6 =
        AddLabel(GroupBox4, "Label6", Shown(window::text::kFilesTranslated), {9, 42});
    LabelFilesTranslated = AddCounter(GroupBox4, "LabelFilesTranslated", Label6);

    QGroupBox* GroupBox5 = AddGroup(this, "GroupBox5", QString(), {270, 265, 146, 66});
    const QLabel* Label2 =
        AddLabel(GroupBox5, "Label2", Shown(window::text::kRecordsRead), {15, 12});
    LabelNTFRecords = AddCounter(GroupBox5, "LabelNTFRecords", Label2);
    const QLabel* Label1 =
        AddLabel(GroupBox5, "Label1", Shown(window::text::kEntitiesCreated), {6, 42});
    LabelRecordsTranslated = AddCounter(GroupBox5, "LabelRecordsTranslated", Label1);

    QGroupBox* GroupBox3 =
        AddGroup(this, "GroupBox3", Shown(window::text::kProgressGroup), {420, 265, 151, 66});
    AddLabel(GroupBox3, "Label7", Shown(window::text::kScaleStart), {15, 20});
    AddLabel(GroupBox3, "Label9", Shown(window::text::kScaleMiddle), {66, 20});
    AddLabel(GroupBox3, "Label8", Shown(window::text::kScaleEnd), {112, 20});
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

    // Tab visits the controls in the order of the screen, top down: the links beside the note
    // (when shown), the files, the output, the layer naming, then the buttons at the foot.
    HighlightLinkOnTab(LabelPreview);
    HighlightLinkOnTab(LabelOutputFolder);
    setTabOrder(LabelPreview, LabelOutputFolder);
    setTabOrder(LabelOutputFolder, ButtonSelectLLFile);
    setTabOrder(ButtonSelectLLFile, EditDXFFile);
    setTabOrder(EditDXFFile, ButtonChangeDXFFile);
    setTabOrder(ButtonChangeDXFFile, RadioButtonStandardNaming);
    setTabOrder(RadioButtonStandardNaming, RadioButtonDescriptiveNaming);
    setTabOrder(RadioButtonDescriptiveNaming, ButtonHelp);
    setTabOrder(ButtonHelp, ButtonAbout);
    setTabOrder(ButtonAbout, ButtonTranslate);
    setTabOrder(ButtonTranslate, ButtonExit);

    // Children of a group box or a panel follow within it.
    const int files = FollowOf(Control::FilesGroup);
    const int output = FollowOf(Control::OutputGroup);
    const int foot = kDown;
    Follows(LabelOutputFolder, FollowOf(Control::Links));
    Follows(GroupBox1, files);
    Follows(ListBoxLL_Files, FollowWithin(FollowOf(Control::FilesList), files));
    Follows(ButtonSelectLLFile, FollowWithin(FollowOf(Control::SelectButton), files));
    Follows(GroupBox2, output);
    Follows(EditDXFFile, FollowWithin(FollowOf(Control::OutputBox), output));
    Follows(ButtonChangeDXFFile, FollowWithin(FollowOf(Control::ChangeButton), output));
    for (QWidget* below : std::initializer_list<QWidget*>{
             RadioGroup1, RadioButtonStandardNaming, RadioButtonDescriptiveNaming, GroupBox4,
             GroupBox5, GroupBox3, findChild<QLabel*>(QStringLiteral("Label4")), LabelHiddenText}) {
        Follows(below, FollowOf(Control::BelowOutput));
    }
    Follows(ButtonTranslate, FollowWithin(FollowOf(Control::TranslateButton), foot));
    Follows(ButtonExit, FollowWithin(FollowOf(Control::CloseButton), foot));
    Follows(PanelSplash, FollowOf(Control::Splash));
}

void TFormMain::Follows(QWidget* widget, int follow) {
    if (widget) followers_.push_back({widget, widget->geometry(), follow});
}

void TFormMain::PlaceFollowers() {
    const int dx = width() - kClientWidth;
    const int dy = height() - kClientHeight;
    for (const Follower& follower : followers_) {
        const QRect& least = follower.place;
        const Place place = Followed({least.x(), least.y(), least.width(), least.height()},
                                     follower.follow, dx, dy);
        follower.widget->setGeometry(place.Left, place.Top, place.Width, place.Height);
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
    connect(LabelOutputFolder, &OutputFolderLink::OpenFailed, this,
            [this](const QString& folder, bool noFileManager) {
                const std::string path = QDir::toNativeSeparators(folder).toStdString();
                messageBoxes_.ShowError(
                    this, QString::fromStdString(noFileManager
                                                     ? window::text::FolderWithoutFileManager(path)
                                                     : window::text::FolderUnopenable(path)));
            });
    // The links' letters, which a link cannot underline: Alt+P and Alt+O.
    const auto linkKey = [this](std::string_view caption, QLabel* link,
                                const std::function<void()>& open) {
        const QKeySequence key(
            Qt::ALT | Qt::Key(QChar(window::text::MnemonicOf(caption)).toUpper().unicode()));
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this, link, open] {
            if (link->isVisibleTo(this)) RunHandler(open);
        });
    };
    linkKey(window::text::kPreviewLink, LabelPreview, [this] { LabelPreview->Open(); });
    linkKey(window::text::kFolderLink, LabelOutputFolder, [this] { LabelOutputFolder->Open(); });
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

// --- Commands

void TFormMain::ButtonSelectLLFileClick() {
    ClearSelection();
    SelectFiles(fileDialogs_.OpenNtfFiles(this));
}

void TFormMain::ClearSelection() {
    ListBoxLL_Files->clear();
    EditDXFFile->clear();
    flow_.FilesChosen(0);
    HandleMessages();
}

void TFormMain::SelectFiles(const QStringList& files) {
    ListBoxLL_Files->addItems(files);
    // The list shows a long path shortened; its tip shows the whole.
    for (int i = 0; i < ListBoxLL_Files->count(); ++i) {
        ListBoxLL_Files->item(i)->setToolTip(ListBoxLL_Files->item(i)->text());
    }
    if (files.size() > 1) {
        EditDXFFile->setText(BatchOutputText(files.first()));
    } else if (files.size() == 1) {
        EditDXFFile->setText(SingleOutputText(files.first()));
    }
    flow_.FilesChosen(static_cast<int>(files.size()));
    HandleMessages();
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
        EditDXFFile->setText(WithDxfExtension(name));
    }
}

void TFormMain::ButtonTranslateClick() {
    QStringList files;
    for (int i = 0; i < ListBoxLL_Files->count(); ++i) files << ListBoxLL_Files->item(i)->text();
    flow_.Translate({ToCorePaths(files), ToCorePath(EditDXFFile->text()),
                     RadioButtonStandardNaming->isChecked()});
}

void TFormMain::ButtonHelpClick() {
    if (!helpTopics_) helpTopics_ = new HelpTopics(this);
    QString reason;
    if (!helpTopics_->Load(helpFile_, &reason)) {
        messageBoxes_.ShowError(
            this, Shown(window::text::HelpUnreadable(
                      QDir::toNativeSeparators(helpFile_).toStdString(), reason.toStdString())));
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
    flow_.SplashEnded();
}

bool TFormMain::event(QEvent* event) {
    // A key pressed behind the splash ends it at once and then acts, so that a user who types
    // ahead (Alt+S, Tab) loses nothing; a click there still waits for the timer.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        flow_.State().Splash) {
        RunHandler([this] { Timer1Timer(); });
    }
    return QWidget::event(event);
}

// --- What the window shows

void TFormMain::Draw(const window::MainState& state) {
    using Note = window::MainState::Note;
    setEnabled(state.WindowEnabled());
    PanelSplash->setVisible(state.Splash);
    LabelSelect->setVisible(state.Shown == Note::Prompt);
    if (state.Shown == Note::Translating) DrawTranslating(state.TranslatingPath);
    LabelTranslating->setVisible(state.Shown == Note::Translating);
    if (state.Shown == Note::Outcome) {
        const QString note = QString::fromStdString(state.NoteText);
        if (LabelComplete->text() != note || LabelComplete->pos() != kNotePlace) {
            LabelComplete->setText(note);
            LabelComplete->adjustSize();
            LabelComplete->move(kNotePlace);
        }
    }
    LabelComplete->setVisible(state.Shown == Note::Outcome);
    LabelOutputFolder->setVisible(state.FolderLink);
    LabelPreview->setVisible(state.PreviewLink);

    ShowCount(LabelNumberOfFiles, state.Counts.FilesSelected);
    ShowCount(LabelFilesTranslated, state.Counts.FilesTranslated);
    ShowCount(LabelNTFRecords, state.Counts.RecordsRead);
    ShowCount(LabelRecordsTranslated, state.Counts.EntitiesCreated);
    if (ProgressBarConversion->maximum() != state.ProgressMax) {
        ProgressBarConversion->setRange(0, state.ProgressMax);
    }
    ProgressBarConversion->MoveTo(state.Progress);

    ButtonTranslate->setText(QString::fromUtf8(state.TranslateCaption()));
    ButtonSelectLLFile->setEnabled(state.SelectEnabled());
    ButtonChangeDXFFile->setEnabled(state.ChangeEnabled());
    EditDXFFile->setEnabled(state.OutputEditable());
    // The folder of a batch is chosen in the output-folder dialog, not typed: its box is grey.
    QPalette box = QGuiApplication::palette();
    if (state.SeveralFiles) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            box.setColor(group, QPalette::Base,
                         palette().color(QPalette::Active, QPalette::Button));
        }
    }
    if (EditDXFFile->palette() != box) EditDXFFile->setPalette(box);
}

// The path gives up folders in the middle to keep the tile's name in sight; it is shortened
// again only for a new tile or a new width.
void TFormMain::DrawTranslating(const std::string& path) {
    LabelTranslating->move(kNotePlace);
    if (path == translatingPath_ && LabelTranslating->width() == translatingWidth_) return;
    translatingPath_ = path;
    translatingWidth_ = LabelTranslating->width();
    const QFontMetrics metrics = LabelTranslating->fontMetrics();
    const QString note = Shown(window::text::kTranslatingPrefix);
    LabelTranslating->setText(note + ShortPath(FromCorePath(path),
                                               translatingWidth_ - metrics.horizontalAdvance(note),
                                               metrics));
}

void TFormMain::HandleMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool TFormMain::Ask(const std::string& question) {
    return messageBoxes_.Ask(this, QString::fromStdString(question));
}

void TFormMain::ShowBox(Box kind, const std::string& message) {
    if (kind == Box::Warning) {
        messageBoxes_.ShowWarning(this, QString::fromStdString(message));
    } else {
        messageBoxes_.ShowError(this, QString::fromStdString(message));
    }
}

bool TFormMain::ShowBatchFailure(const std::string& message, std::string_view goOn) {
    return messageBoxes_.ShowBatchFailure(this, QString::fromStdString(message),
                                          QString::fromUtf8(goOn.data(), qsizetype(goOn.size())));
}

void TFormMain::ShowFailure(const std::string& message) {
    messageBoxes_.ShowFailure(this, QString::fromStdString(message));
}

std::string TFormMain::ShownFolder(const std::string& outputText) {
    const QString folder = OutputFolderOf(FromCorePath(outputText));
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? ToCorePath(folder) : std::string();
}

void TFormMain::OfferLinks(const std::string& folder,
                           const std::vector<window::PreviewTile>& drawings, bool standard) {
    if (!folder.empty()) LabelOutputFolder->ShowFolder(FromCorePath(folder));
    QList<PreviewTile> tiles;
    for (const window::PreviewTile& drawing : drawings) tiles << FromWindowTile(drawing);
    LabelPreview->Offer(tiles, standard, LabelOutputFolder);
}

TextExtent TFormMain::Measure(std::string_view text) {
    // The caption holds one character per byte, so what is read back is the text itself.
    LabelHiddenText->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    const QByteArray caption = LabelHiddenText->text().toLatin1();
    return FontTableMeasure().Measure(std::string_view(caption.constData(), caption.size()));
}

// --- Placement

void TFormMain::closeEvent(QCloseEvent* event) {
    if (flow_.CloseAsked()) {
        QWidget::closeEvent(event);
    } else {
        event->ignore();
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
