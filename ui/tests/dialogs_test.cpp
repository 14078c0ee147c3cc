// The output-folder dialog, the About box, the help window and the file dialogs' settings.

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "ui/common/picture.h"
#include "ui/forms/About.h"
#include "ui/forms/batchfolder.h"
#include "ui/forms/file_dialogs.h"
#include "ui/forms/help_topics.h"
#include "ui/forms/main.h"
#include "ui/forms/output_text.h"
#include "ui_test_support.h"

using namespace zondar::ui;
using namespace zondar::ui::test;

// Each test gets a fresh QTemporaryDir. init fills it with maps/east, maps/west, maps/north/deep
// and out. Replacing dir_ deletes the previous one with its folders.
class DialogsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    // This is the process's current folder at start, put back after each dialog is made.
    QString start_;

    QString Path(const QString& name) const { return dir_->path() + u'/' + name; }
    // The dialog as start-up creates it, with `current` as the process's current folder.
    std::unique_ptr<TFormBatchFolder> FolderDialog(const QString& current,
                                                   const QStringList& drives = {"/"}) {
        // The dialog reads the current folder while it is being built. The folder is restored
        // straight after, so relative paths in later tests are unaffected.
        QDir::setCurrent(current);
        auto dialog = std::make_unique<TFormBatchFolder>(nullptr, drives);
        QDir::setCurrent(start_);
        return dialog;
    }
    // Searches the whole tree for exactly one line with this text. Anything else ends the run
    // through qFatal, since the test cannot go on without a unique line.
    static QTreeWidgetItem* Line(TFormBatchFolder& dialog, const QString& text) {
        auto* list = Child<QTreeWidget>(&dialog, "DirectoryListBox1");
        const auto found = list->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.size() != 1) qFatal("no single line %s", qPrintable(text));
        return found.first();
    }
    // A press and release first, as a user's double-click begins with a click.
    static void DoubleClick(TFormBatchFolder& dialog, const QString& text) {
        auto* list = Child<QTreeWidget>(&dialog, "DirectoryListBox1");
        // The point is the centre of the item's rectangle, in viewport coordinates, where mouse
        // events are delivered.
        const QPoint place = list->visualItemRect(Line(dialog, text)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place);
    }
    // Walks the tree top-down and collects column 0, so the lists compare in the order the user
    // sees them.
    static QStringList Lines(TFormBatchFolder& dialog) {
        QStringList lines;
        auto* list = Child<QTreeWidget>(&dialog, "DirectoryListBox1");
        for (QTreeWidgetItemIterator it(list); *it; ++it) lines << (*it)->text(0);
        return lines;
    }
    // Clicks OK and returns the single text emitted. It returns "?" when none or several were
    // emitted, so a failing compare shows that in its message.
    static QString Confirm(TFormBatchFolder& dialog) {
        QSignalSpy chosen(&dialog, &TFormBatchFolder::OutputTextChosen);
        Child<QPushButton>(&dialog, "ButtonOK")->click();
        return chosen.count() == 1 ? chosen.first().first().toString() : QStringLiteral("?");
    }

private slots:
    void initTestCase() {
        UseWindowFont();
        start_ = QDir::currentPath();
    }
    void init() {
        // Assigning here deletes the previous test's folder.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        for (const char* folder : {"maps/east", "maps/west", "maps/north/deep", "out"}) {
            QVERIFY(QDir(dir_->path()).mkpath(QLatin1String(folder)));
        }
    }

    void folderDialogOpensOnTheCurrentFolder() {
        auto dialog = FolderDialog(Path("maps"));
        QCOMPARE(dialog->objectName(), QStringLiteral("FormBatchFolder"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select output folder (batch conversion)"));
        // One row below the folder controls holds One drawing...
        QCOMPARE(dialog->size(), QSize(407, 242));
        // The root, the folders down to the open one, and its sub-folders.
        QStringList expected{"/"};
        // The expected lines are "/" and each part of the temporary path, then maps and its
        // sub-folders in sorted order. deep does not appear, because it lies one level further
        // down, under north.
        expected << dir_->path().split(u'/', Qt::SkipEmptyParts);
        expected << "maps"
                 << "east"
                 << "north"
                 << "west";
        QCOMPARE(Lines(*dialog), expected);
        // A batch output text is the folder joined with <auto>.
        QCOMPARE(Confirm(*dialog), Path("maps/<auto>"));
    }

    void okTakesTheHighlightedFolder_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("chosen");
        // Each row gives the line to highlight and the folder expected. An empty line stands for
        // the temporary folder itself, and "-" means no line is highlighted.
        QTest::newRow("sub-folder") << "west"
                                    << "maps/west";
        QTest::newRow("the open folder") << "maps"
                                         << "maps";
        QTest::newRow("a folder above") << ""
                                        << "";
        QTest::newRow("nothing highlighted") << "-"
                                             << "maps";
    }
    void okTakesTheHighlightedFolder() {
        QFETCH(QString, line);
        QFETCH(QString, chosen);
        auto dialog = FolderDialog(Path("maps"));
        auto* list = Child<QTreeWidget>(dialog.get(), "DirectoryListBox1");
        if (line == u'-') {
            list->clearSelection();
        } else {
            // The line of the temporary folder itself stands for a folder above the open one.
            const QString text = line.isEmpty() ? QFileInfo(dir_->path()).fileName() : line;
            list->setCurrentItem(Line(*dialog, text));
        }
        // An empty result means the temporary folder itself, the line above maps.
        const QString expected = chosen.isEmpty() ? dir_->path() : Path(chosen);
        QCOMPARE(Confirm(*dialog), expected + QStringLiteral("/<auto>"));
        // Highlighting opened nothing: the list still shows the folder opened before.
        QVERIFY(Lines(*dialog).contains(QStringLiteral("east")));
    }

    void opensAtTheFolderOfTheOutputText() {
        auto dialog = FolderDialog(Path("maps"), {Path("maps/"), Path("out/")});
        auto* drives = Child<QComboBox>(dialog.get(), "DriveComboBox1");
        // Opening at the output text's folder lists that folder's sub-folder.
        dialog->OpenAtOutput(Path("maps/north/<auto>"));
        QVERIFY(Lines(*dialog).contains(QStringLiteral("deep")));
        QCOMPARE(Confirm(*dialog), Path("maps/north/<auto>"));

        // The drive list follows the folder without opening its drive's root instead.
        dialog->OpenAtOutput(Path("out/x/<auto>"));  // no such folder: nothing changes
        // The text's folder does not exist yet, so the chosen folder stays maps/north.
        QCOMPARE(Confirm(*dialog), Path("maps/north/<auto>"));
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("out/x")));
        dialog->OpenAtOutput(Path("out/x/<auto>"));
        // Index 1 is the out/ drive, so the drive list has moved to the drive that holds the
        // folder.
        QCOMPARE(drives->currentIndex(), 1);
        QCOMPARE(Confirm(*dialog), Path("out/x/<auto>"));

        // Texts that name no batch folder leave the dialog alone.
        for (const QString& text : {QString(), Path("out.dxf"), QStringLiteral("<auto>")}) {
            dialog->OpenAtOutput(text);
            QCOMPARE(Confirm(*dialog), Path("out/x/<auto>"));
        }
        // The root is "/", so joining it with /<auto> gives //<auto>, as theRootKeepsItsSeparator
        // also expects.
        dialog->OpenAtOutput(QStringLiteral("//<auto>"));
        QCOMPARE(Confirm(*dialog), QStringLiteral("//<auto>"));
    }

    void folderOfTheOutputTextUndoesTheOutputText_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder") << "/maps/out";
        QTest::newRow("root") << "/";
        QTest::newRow("relative") << "maps";
    }
    void folderOfTheOutputTextUndoesTheOutputText() {
        QFETCH(QString, folder);
        // FolderOfOutputText undoes FolderOutputText for absolute, root and relative folders. A
        // text that ends in a file name gives an empty folder.
        QCOMPARE(FolderOfOutputText(FolderOutputText(folder)), folder);
        QCOMPARE(FolderOfOutputText(folder + QStringLiteral("/tile.dxf")), QString());
    }

    void doubleClickAndEnterOpenAFolder() {
        auto dialog = FolderDialog(Path("maps"));
        // The dialog must be shown and exposed before mouse and key events reach its list.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* list = Child<QTreeWidget>(dialog.get(), "DirectoryListBox1");
        DoubleClick(*dialog, "north");
        QCOMPARE(Confirm(*dialog), Path("maps/north/<auto>"));

        // maps is the line above the open folder north. Return on it opens it again.
        list->setCurrentItem(Line(*dialog, "maps"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(Confirm(*dialog), Path("maps/<auto>"));
        // After maps is opened, its sub-folder east is listed again.
        QVERIFY(Lines(*dialog).contains(QStringLiteral("east")));
    }

    void theRootKeepsItsSeparator() {
        auto dialog = FolderDialog(QStringLiteral("/"));
        QCOMPARE(Lines(*dialog).first(), QStringLiteral("/"));
        // The root's separator is kept, and the / before <auto> is added to it.
        QCOMPARE(Confirm(*dialog), QStringLiteral("//<auto>"));
    }

    void cancelAndTheCloseBoxChangeNothing() {
        auto dialog = FolderDialog(Path("maps"));
        QSignalSpy chosen(dialog.get(), &TFormBatchFolder::OutputTextChosen);
        // Button1 is the cancel button. The dialog ends Rejected and emits nothing.
        Child<QPushButton>(dialog.get(), "Button1")->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        dialog->show();
        // Closing through the window's close box also emits no chosen text.
        QVERIFY(dialog->close());
        QCOMPARE(chosen.count(), 0);
    }

    void escapeCancelsAndEnterClosesNothing() {
        auto dialog = FolderDialog(Path("maps"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QSignalSpy chosen(dialog.get(), &TFormBatchFolder::OutputTextChosen);
        // Return on Cancel and Enter on OK both leave the dialog open, as the visibility check
        // after them shows.
        QTest::keyClick(Child<QPushButton>(dialog.get(), "Button1"), Qt::Key_Return);
        QTest::keyClick(Child<QPushButton>(dialog.get(), "ButtonOK"), Qt::Key_Enter);
        QVERIFY(dialog->isVisible());
        // Escape in the list is what closes the dialog, with a Rejected result.
        QTest::keyClick(Child<QTreeWidget>(dialog.get(), "DirectoryListBox1"), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(chosen.count(), 0);
    }

    // One drawing... ends the dialog with a result of its own and chooses no folder; the
    // controls of the folder keep their places above it.
    void oneDrawingEndsTheDialogWithoutAFolder() {
        auto dialog = FolderDialog(Path("maps"));
        const struct {
            const char* name;
            QRect place;
        } places[] = {
            {"DirectoryListBox1", {15, 25, 266, 116}}, {"DriveComboBox1", {15, 165, 266, 19}},
            {"ButtonOK", {295, 25, 100, 35}},          {"Button1", {295, 70, 100, 35}},
            {"Label3", {295, 120, 101, 65}},           {"ButtonOneDrawing", {295, 195, 100, 35}}};
        // Each control must sit at its exact pixel place within the 407 by 242 dialog.
        for (const auto& place : places) {
            QCOMPARE(Child<QWidget>(dialog.get(), place.name)->geometry(), place.place);
        }
        auto* button = Child<QPushButton>(dialog.get(), "ButtonOneDrawing");
        QCOMPARE(button->text(), QStringLiteral("One &drawing..."));
        // The note in Label4 must not overlap the One drawing button.
        QVERIFY(!Child<QLabel>(dialog.get(), "Label4")->geometry().intersects(button->geometry()));
        QSignalSpy chosen(dialog.get(), &TFormBatchFolder::OutputTextChosen);
        // This is arranged before exec, because exec blocks until the dialog ends.
        ClickInNextModal("ButtonOneDrawing");
        // One drawing ends the dialog with its own result code, neither Accepted nor Rejected.
        QCOMPARE(dialog->exec(), TFormBatchFolder::kOneDrawing);
        QCOMPARE(chosen.count(), 0);
    }

    void aFailingDriveLeavesTheFolderList() {
        // The no-medium folder does not exist, so choosing that drive fails.
        auto dialog = FolderDialog(Path("maps"), {"/", Path("no-medium/")});
        auto* drives = Child<QComboBox>(dialog.get(), "DriveComboBox1");
        QCOMPARE(drives->count(), 2);
        QCOMPARE(drives->currentIndex(), 0);
        const QStringList before = Lines(*dialog);
        drives->setCurrentIndex(1);
        QCOMPARE(drives->currentIndex(), 1);
        // After the failed change of drive, the combo box shows that drive while the list and the
        // chosen folder stay as they were.
        QCOMPARE(Lines(*dialog), before);
        QCOMPARE(Confirm(*dialog), Path("maps/<auto>"));
    }

    void aDriveChangeOpensThatDrivesRoot() {
        // The dialog opens in maps/east, which lies on the first drive, maps/.
        auto dialog = FolderDialog(Path("maps/east"), {Path("maps/"), Path("out/")});
        auto* drives = Child<QComboBox>(dialog.get(), "DriveComboBox1");
        QCOMPARE(drives->currentIndex(), 0);
        drives->setCurrentIndex(1);
        // A working drive change opens that drive's root folder.
        QCOMPARE(Confirm(*dialog), Path("out/<auto>"));
    }

    void folderDialogReopensWhereTheUserLeftIt() {
        auto dialog = FolderDialog(Path("maps"));
        // The user opens a folder and cancels; the dialog keeps that folder for next time.
        QTimer::singleShot(0, [&dialog] {
            DoubleClick(*dialog, "east");
            Child<QPushButton>(dialog.get(), "Button1")->click();
        });
        QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        // The second exec must open again in east, the folder opened before Cancel.
        ClickInNextModal("ButtonOK");
        QSignalSpy chosen(dialog.get(), &TFormBatchFolder::OutputTextChosen);
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QCOMPARE(chosen.first().first().toString(), Path("maps/east/<auto>"));
    }

    void aboutBoxShowsTheProgramAndClosesWithOk() {
        TFormAbout about;
        QCOMPARE(about.objectName(), QStringLiteral("FormAbout"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About ZONDAR"));
        // With no close button and no system menu, only OK ends the box, and Escape leaves it
        // open.
        QVERIFY(!(about.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(about.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(Child<QLabel>(&about, "Label1")->text(), QStringLiteral("ZONDAR"));
        QCOMPARE(Child<QLabel>(&about, "Label2")->text(),
                 QStringLiteral("OS Land-Line to DXF translator"));
        QCOMPARE(Child<QLabel>(&about, "LabelVersion")->text(),
                 QStringLiteral("Version " ZONDAR_VERSION));
        // The picture holds a 32 by 32 icon.
        QCOMPARE(Child<Picture>(&about, "Image1")->pixmap().size(), QSize(32, 32));
        QCOMPARE(Child<QPushButton>(&about, "ButtonOK")->geometry(), QRect(264, 220, 100, 35));

        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(about.isVisible());
        ClickInNextModal("ButtonOK");
        QCOMPARE(about.exec(), int(QDialog::Accepted));
        QVERIFY(!about.isVisible());
    }

    void aboutButtonShowsTheAboutBox() {
        FakeFileDialogs dialogs;
        FakeMessageBoxes boxes;
        TFormMain form(dialogs, boxes, 0);
        TFormAbout about(&form);
        // This gives the form this About box. The second dialog is left unset.
        form.SetDialogs(&about, nullptr);
        // QTRY_VERIFY processes events until the form is enabled or its timeout passes.
        QTRY_VERIFY(form.isEnabled());
        bool shown = false;
        // The timer fires inside the modal loop that the About click opens. It records whether the
        // About box is the active modal, then closes it. If no modal loop opens, the timer has not
        // fired by the check, so shown stays false.
        QTimer::singleShot(0, [&] {
            shown = QApplication::activeModalWidget() == &about;
            Child<QPushButton>(&about, "ButtonOK")->click();
        });
        Child<QPushButton>(&form, "ButtonAbout")->click();
        QVERIFY(shown);
    }

    void helpShowsTheHelpFile() {
        FakeFileDialogs dialogs;
        FakeMessageBoxes boxes;
        TFormMain form(dialogs, boxes, 0);
        form.SetHelpFile(QStringLiteral(ZONDAR_HELP_SOURCE));
        QTRY_VERIFY(form.isEnabled());
        Child<QPushButton>(&form, "ButtonHelp")->click();
        auto* help = Child<HelpTopics>(&form, "HelpTopics");
        QVERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("Help Topics: ZONDAR"));
        const QString text = Child<QTextBrowser>(help, "HelpText")->toPlainText();
        // Each phrase must appear somewhere in the help text's plain text.
        for (const char* topic :
             {"Land-Line", "Translate", "<auto>", "G801", "Building_outline", "Records read",
              "Land-Line file(s) not selected!", "DXF file not selected!",
              "Error reading NTF file at line", "drop them", "Open the output folder",
              "Escape cancels", "Tahoma"}) {
            QVERIFY2(text.contains(QLatin1String(topic)), topic);
        }
        // Loading the help file reported no error.
        QVERIFY(boxes.errors.isEmpty());
    }

    void aMissingHelpFileIsReportedWithItsPath() {
        FakeFileDialogs dialogs;
        FakeMessageBoxes boxes;
        TFormMain form(dialogs, boxes, 0);
        // The path lies inside the empty temporary folder, so the file does not exist.
        const QString missing = Path("share/zondar/zondar-help.html");
        form.SetHelpFile(missing);
        QTRY_VERIFY(form.isEnabled());
        Child<QPushButton>(&form, "ButtonHelp")->click();
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY2(boxes.errors.first().contains(missing), qPrintable(boxes.errors.first()));
        // findChild returns null if the help window was never created. Either that, or a hidden
        // window, passes.
        auto* help = form.findChild<HelpTopics*>(QStringLiteral("HelpTopics"));
        QVERIFY(!help || !help->isVisible());
    }

    void helpFileIsNamedRelativeToTheProgram() {
        // The help file is found from the program's bin folder, in the sibling share/zondar
        // folder.
        QCOMPARE(InstalledHelpFile(QStringLiteral("/opt/zondar/bin")),
                 QStringLiteral("/opt/zondar/share/zondar/zondar-help.html"));
    }

    void openDialogTakesNtfFilesInAnyLetterCase() {
        for (const char* name : {"a.ntf", "B.NTF", "c.Ntf", "d.txt", "e.dxf"}) {
            QFile file(Path(QLatin1String(name)));
            // Empty files are enough, since only their names are filtered.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        std::unique_ptr<QFileDialog> dialog(QtFileDialogs::CreateOpenDialog(nullptr));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select NTF file(s)"));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        // The dialog is made non-native so that its QFileSystemModel exists as a child to inspect.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(dir_->path());
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        const QModelIndex folder = model->index(dir_->path());
        // The three tiles and the two sub-folders at least; other files may be listed disabled.
        QTRY_VERIFY(model->rowCount(folder) >= 5);
        QStringList shown;
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const QModelIndex index = model->index(row, 0, folder);
            // Files that the name filter rejects are counted only while enabled, and folders are
            // skipped.
            if (!model->isDir(index) && (model->flags(index) & Qt::ItemIsEnabled)) {
                shown << model->fileName(index);
            }
        }
        // QString sorts by UTF-16 code, so the upper-case B.NTF comes before a.ntf.
        shown.sort();
        QCOMPARE(shown, (QStringList{"B.NTF", "a.ntf", "c.Ntf"}));
    }

    void saveDialogAsksBeforeOverwritingAndAddsNoExtension() {
        std::unique_ptr<QFileDialog> dialog(
            QtFileDialogs::CreateSaveDialog(nullptr, QStringLiteral("/out/last")));
        QCOMPARE(dialog->windowTitle(),
                 QStringLiteral("Select DXF file (single file translation)"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Overwrite confirmation stays on, and no default suffix is appended to a typed name.
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(dialog->defaultSuffix(), QString());
        QCOMPARE(dialog->nameFilters(), QStringList{"dxf files [*.dxf] (*.dxf)"});

        // The one drawing of several files is asked for in the same dialog under its own title.
        std::unique_ptr<QFileDialog> merged(
            QtFileDialogs::CreateSaveDialog(nullptr, QStringLiteral("/out/last"), true));
        QCOMPARE(merged->windowTitle(),
                 QStringLiteral("Select DXF file (one drawing of several files)"));
        QCOMPARE(merged->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(!merged->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(merged->defaultSuffix(), QString());
        QCOMPARE(merged->nameFilters(), QStringList{"dxf files [*.dxf] (*.dxf)"});
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
