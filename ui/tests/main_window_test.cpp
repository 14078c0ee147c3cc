// The main window without translating: splash, file selection, output text, Change, the checks
// of Translate, keyboard and the general error report.

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <memory>
#include <stdexcept>

#include "ui/common/picture.h"
#include "ui/common/window_font.h"
#include "ui/forms/About.h"
#include "ui/forms/batchfolder.h"
#include "ui/forms/folder_list.h"
#include "ui/forms/main.h"
#include "ui/forms/short_paths.h"
#include "ui_test_support.h"

using namespace zondar::ui;
using namespace zondar::ui::test;

// Each test either builds its own TFormMain on the stack or calls Ready. Before every test, init
// empties the fakes, and cleanup destroys what Ready built. So no answers, counters or windows
// carry from one test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Every window here is built on this fake and this box recorder. Tests queue answers in it
    // before a click, and afterwards read what it counted or recorded, such as openCalls,
    // proposedNames, errors and failures.
    FakeFileDialogs dialogs_;
    FakeMessageBoxes boxes_;
    // Filled only by Ready. The about and batch folder dialogs are constructed with this window
    // and handed to it through SetDialogs.
    std::unique_ptr<TFormMain> form_;
    std::unique_ptr<TFormAbout> about_;
    std::unique_ptr<TFormBatchFolder> batchFolder_;

    // A window past its splash, as the user finds it after three seconds.
    TFormMain& Ready() {
        // The third argument is the splash time. The tests pass 200 and 60000 here and expect the
        // default to be a 3000 ms timer, so 0 lets the splash give way as soon as the event loop
        // turns.
        form_ = std::make_unique<TFormMain>(dialogs_, boxes_, 0);
        about_ = std::make_unique<TFormAbout>(form_.get());
        batchFolder_ = std::make_unique<TFormBatchFolder>(form_.get());
        form_->SetDialogs(about_.get(), batchFolder_.get());
        // qWaitFor spins the event loop until the window enables. If it never does, qFatal stops
        // the whole run rather than letting later checks fail confusingly.
        if (!QTest::qWaitFor([this] { return form_->isEnabled(); })) qFatal("splash never ends");
        return *form_;
    }
    QString Text(const char* label) { return Child<QLabel>(form_.get(), label)->text(); }
    QLineEdit* Output() { return Child<QLineEdit>(form_.get(), "EditDXFFile"); }
    // click() emits clicked at once, so a test can check the result on the next line. It only acts
    // because Ready has already enabled the window.
    void Click(const char* button) { Child<QPushButton>(form_.get(), button)->click(); }
    // The dark pixels of a line of text drawn in `font`.
    static int Ink(const QFont& font) {
        QImage image(300, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(4, 20, QStringLiteral("Select Land-Line NTF file(s)"));
        painter.end();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
        }
        return ink;
    }
    // Drags `files` over the window to `at`, as a file manager does, and drops them there when
    // the window takes the drag; true when the drop was taken.
    static bool DropOn(TFormMain& form, QPoint at, const QStringList& files) {
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        QMimeData data;
        data.setUrls(urls);
        // The events go to the native window rather than to a widget, so Qt routes them to
        // whichever control lies under `at`, as it does for a real drag.
        QWindow* window = form.windowHandle();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        // A refused enter is followed by a leave, as when the user carries the files away. No drop
        // is then sent, and the helper reports false.
        if (!enter.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(window, &leave);
            return false;
        }
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        return drop.isAccepted();
    }
    QStringList Listed() {
        auto* list = Child<QListWidget>(form_.get(), "ListBoxLL_Files");
        QStringList listed;
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        return listed;
    }
    // Queues `files` as the fake open dialog's next answer, then presses Select File(s). An empty
    // list plays a cancelled dialog.
    void Select(const QStringList& files) {
        dialogs_.openAnswers << files;
        Click("ButtonSelectLLFile");
    }

private slots:
    // The window font is set once for the whole run, before any window is built, so sizes and
    // places are measured in it.
    void initTestCase() { UseWindowFont(); }
    void init() {
        // Reassigning keeps the objects at the same address, which any window built afterwards
        // refers to, while dropping queued answers and counts.
        dialogs_ = FakeFileDialogs();
        boxes_ = FakeMessageBoxes();
    }
    void cleanup() {
        // The dialogs are released before the window they were constructed with, the reverse of
        // their creation in Ready.
        batchFolder_.reset();
        about_.reset();
        form_.reset();
    }

    void splashHoldsTheWindowUntilTheTimer() {
        // With a 200 ms splash, the checks before the wait see the window still held, and the ones
        // after the wait see it released.
        TFormMain form(dialogs_, boxes_, 200);
        form.show();
        QVERIFY(!form.isEnabled());
        QVERIFY(Child<QWidget>(&form, "PanelSplash")->isVisible());
        QVERIFY(!Child<QLabel>(&form, "LabelSelect")->isVisible());
        // The button is pressed while the window is disabled, so nothing may reach the open
        // dialog.
        QTest::mouseClick(Child<QPushButton>(&form, "ButtonSelectLLFile"), Qt::LeftButton);
        QCOMPARE(dialogs_.openCalls, 0);

        QTRY_VERIFY(form.isEnabled());
        QVERIFY(!Child<QWidget>(&form, "PanelSplash")->isVisible());
        QVERIFY(Child<QLabel>(&form, "LabelSelect")->isVisible());
        QCOMPARE(Child<QLabel>(&form, "LabelSelect")->text(),
                 QStringLiteral("Select Land-Line NTF file(s), then click Translate..."));
        // The splash timer is single-shot, and once it has fired it must not be running again.
        QVERIFY(!Child<QTimer>(&form, "Timer1")->isActive());
    }

    void aKeyBehindTheSplashEndsItAndActs() {
        // A 60000 ms splash cannot end by itself during the test, so only the key can end it.
        TFormMain form(dialogs_, boxes_, 60000);
        TFormAbout about(&form);
        TFormBatchFolder batchFolder(&form);
        form.SetDialogs(&about, &batchFolder);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(!form.isEnabled());
        // Alt+S typed ahead opens the file dialog as soon as the splash gives way to it.
        QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
        // The window is enabled straight after the key press. The dialog count, though, is awaited
        // with QTRY, because the button shows itself pressed before it acts.
        QVERIFY(form.isEnabled());
        QVERIFY(!Child<QWidget>(&form, "PanelSplash")->isVisible());
        QVERIFY(!Child<QTimer>(&form, "Timer1")->isActive());
        QTRY_COMPARE(dialogs_.openCalls, 1);

        // Tab behind another splash moves the focus into the window at once.
        TFormMain second(dialogs_, boxes_, 60000);
        second.show();
        second.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        QTest::keyClick(&second, Qt::Key_Tab);
        QVERIFY(second.isEnabled());
        QVERIFY(second.focusWidget() != nullptr);
        QVERIFY(second.focusWidget() != &second);
    }

    void splashShowsItsPictureAndTheIcon() {
        TFormMain form(dialogs_, boxes_);
        // The pictures are checked by pixmap size only: 300 by 200 for the splash picture and 32
        // by 32 for the icon.
        QCOMPARE(Child<Picture>(&form, "Image1")->pixmap().size(), QSize(300, 200));
        QCOMPARE(Child<Picture>(&form, "Image2")->pixmap().size(), QSize(32, 32));
        // The splash covers the middle of the window, drawn as it is though the window waits.
        const QImage shot = form.grab().toImage();
        QCOMPARE(shot.pixelColor(130 + 5 + 150, 95 + 5 + 190), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(130 + 2, 95 + 2), QColor(Qt::red));
    }

    void splashLastsThreeSecondsByDefault() {
        TFormMain form(dialogs_, boxes_);
        auto* timer = Child<QTimer>(&form, "Timer1");
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 3000);
        QVERIFY(!form.isEnabled());
    }

    // Each row is named after the object it checks, so a failure names the control. Places are
    // relative to each control's parent, which is why the two buttons inside group boxes have y
    // values of 40 and 20.
    void controlsCarryTheirCaptionsHintsAndPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QRect>("place");
        // The lambda turns C strings into QString columns, so each row fits on one call.
        const auto row = [](const char* name, const char* caption, const char* hint, QRect r) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << QString::fromLatin1(hint) << r;
        };
        row("ButtonSelectLLFile", "&Select File(s)...", "Select NTF files for translation",
            {420, 40, 100, 35});
        row("ButtonChangeDXFFile", "&Change...", "Change DXF file name and location",
            {420, 20, 100, 35});
        row("ButtonHelp", "&Help", "How to use ZONDAR", {10, 10, 100, 35});
        row("ButtonAbout", "&About ZONDAR", "ZONDAR program information", {165, 10, 100, 35});
        row("ButtonTranslate", "&Translate", "", {320, 10, 100, 35});
        row("ButtonExit", "C&lose", "", {477, 10, 100, 35});
        row("RadioButtonStandardNaming", "Sta&ndard", "Use standard (G801xxxx) style layer names",
            {20, 285, 71, 17});
        row("RadioButtonDescriptiveNaming", "&Descriptive",
            "Use descriptive (\"Building_outline\" etc)  layer names", {20, 305, 71, 17});
        row("GroupBox1", " Land-Line File(s): ", "", {15, 57, 556, 114});
        row("GroupBox2", " DXF Output File: ", "", {15, 179, 556, 71});
        row("RadioGroup1", " Layer names: ", "", {10, 265, 106, 66});
        // The progress box gave the counter boxes to its left room for nine-digit counts.
        row("GroupBox3", " Progress: ", "", {420, 265, 151, 66});
        row("ListBoxLL_Files", "", "NTF file(s) for translation", {15, 25, 366, 71});
        row("EditDXFFile", "", "DXF file name and location", {15, 25, 366, 21});
        row("ProgressBarConversion", "", "", {15, 35, 121, 16});
        row("PanelSplash", "", "", {130, 95, 311, 211});
    }
    void controlsCarryTheirCaptionsHintsAndPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QRect, place);
        TFormMain form(dialogs_, boxes_);
        // findChild searches the whole tree, so controls inside group boxes are found as well.
        auto* control = form.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->pos(), place.topLeft());
        QCOMPARE(control->height(), place.height());
        // Radio buttons may grow to the right so that their captions fit beside Qt's mark.
        if (qobject_cast<QRadioButton*>(control)) {
            // A radio button must be at least as wide as its place and as its own size hint. Its
            // height and top-left corner must still match exactly.
            QVERIFY(control->width() >= place.width());
            QVERIFY(control->width() >= control->sizeHint().width());
        } else {
            QCOMPARE(control->width(), place.width());
        }
        QCOMPARE(control->toolTip(), hint);
        // Captions are compared only for buttons and group boxes. Lists, edits, the progress bar
        // and the panel have only their place and tip checked.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(button->text(), caption);
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            QCOMPARE(group->title(), caption);
        }
    }

    void windowHasItsCaptionSizeAndFrame() {
        TFormMain form(dialogs_, boxes_);
        // The title ends in a space, and the comparison keeps it.
        QCOMPARE(form.windowTitle(), QStringLiteral("ZONDAR "));
        QCOMPARE(form.size(), QSize(586, 404));
        // The window offers minimizing but not maximizing.
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(Child<QRadioButton>(&form, "RadioButtonStandardNaming")->isChecked());
        // All four counters start at 0 before any selection.
        for (const char* counter : {"LabelNumberOfFiles", "LabelFilesTranslated", "LabelNTFRecords",
                                    "LabelRecordsTranslated"}) {
            QCOMPARE(Child<QLabel>(&form, counter)->text(), QStringLiteral("0"));
        }
    }

    // The window grows: the file list, the output box and the note take the room, the buttons
    // on the right keep to the right edge, and the classic layout is its least size, at which
    // every control is back in its place.
    void windowGrowsAndIsAtItsLeastSizeTheClassicLayout() {
        Ready();
        // The geometries are recorded before the window is shown, while it still has its first
        // size of 586 by 404. These form the classic layout that the later checks come back to.
        QMap<QString, QRect> classic;
        for (const QWidget* child : form_->findChildren<QWidget*>()) {
            // Qt's own parts of a control (qt_...) follow their control.
            // The dialogs are children of the window too, with names of their own.
            if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_") &&
                child->window() == form_.get()) {
                classic[child->objectName()] = child->geometry();
            }
        }
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QCOMPARE(form_->minimumSize(), QSize(586, 404));
        // From 586 by 404 to 900 by 600 adds 314 across and 196 down. The list grows by both, the
        // output box and the buttons on the right by 314 only, and the groups below the list move
        // down 196.
        form_->resize(900, 600);
        QTRY_COMPARE(form_->size(), QSize(900, 600));
        const auto grown = [this, &classic](const char* name) {
            const QRect now = Child<QWidget>(form_.get(), name)->geometry();
            const QRect was = classic[QLatin1String(name)];
            return QPoint(now.width() - was.width(), now.height() - was.height());
        };
        const auto moved = [this, &classic](const char* name) {
            return Child<QWidget>(form_.get(), name)->pos() -
                   classic[QLatin1String(name)].topLeft();
        };
        QCOMPARE(grown("ListBoxLL_Files"), QPoint(314, 196));
        QCOMPARE(grown("EditDXFFile"), QPoint(314, 0));
        QCOMPARE(moved("ButtonSelectLLFile"), QPoint(314, 0));
        QCOMPARE(moved("GroupBox2"), QPoint(0, 196));
        QCOMPARE(moved("ButtonChangeDXFFile"), QPoint(314, 0));
        QCOMPARE(moved("GroupBox3"), QPoint(0, 196));
        QCOMPARE(moved("ButtonExit"), QPoint(314, 0));
        QCOMPARE(moved("ButtonHelp"), QPoint(0, 0));
        // The foot panel stays 52 high and keeps to the bottom: 600 - 52 = 548.
        QCOMPARE(Child<QWidget>(form_.get(), "Panel2")->geometry(), QRect(0, 548, 900, 52));

        // The window's minimum size holds it at 586 by 404, so the foot panel lands at 404 - 52 =
        // 352.
        form_->resize(400, 300);  // below the least size
        QTRY_COMPARE(form_->size(), QSize(586, 404));
        QCOMPARE(Child<QWidget>(form_.get(), "Panel1")->geometry(), QRect(0, 0, 586, 46));
        QCOMPARE(Child<QWidget>(form_.get(), "Panel2")->geometry(), QRect(0, 352, 586, 52));
        // Only controls recorded in the classic map and belonging to this window are compared. Any
        // difference names the control that strayed.
        for (const QWidget* child : form_->findChildren<QWidget*>()) {
            // The panels are placed with the window's first size.
            if (!classic.contains(child->objectName()) || child->window() != form_.get() ||
                child->objectName() == u"LabelTranslating" || child->objectName() == u"Panel1" ||
                child->objectName() == u"Panel2") {
                continue;
            }
            QVERIFY2(child->geometry() == classic[child->objectName()],
                     qPrintable(child->objectName()));
        }
    }

    // A long path gives up folders in the middle: the tile's name always shows, in the list
    // and in the note, and the whole path is the item's tip.
    void shortenedPathsKeepTheFileName() {
        // The using-declarations make the delegate's protected initStyleOption callable. The test
        // can then read the text the list would paint for an item without painting it.
        struct ShownItem : ShortPathDelegate {
            using ShortPathDelegate::initStyleOption;
            using ShortPathDelegate::ShortPathDelegate;
        };
        const QString path = QStringLiteral(
            "/tmp/Land-Line tiles/2024-03 batch for the planning department/"
            "received from supplier/second delivery/tq3080sw.ntf");
        Ready();
        Select({path, QStringLiteral("/tmp/tq3080se.ntf")});
        auto* list = Child<QListWidget>(form_.get(), "ListBoxLL_Files");
        // The item itself holds the whole path. Only the painted text is shortened.
        QCOMPARE(list->item(0)->text(), path);
        QCOMPARE(list->item(0)->toolTip(), path);
        QVERIFY(dynamic_cast<ShortPathDelegate*>(list->itemDelegate()));
        ShownItem shown;
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        // The option is given the item's real rectangle and the viewport's font, so the shortening
        // is measured against what the list has room for.
        option.rect = list->visualItemRect(list->item(0));
        shown.initStyleOption(&option, list->model()->index(0, 0));
        QVERIFY2(option.text.startsWith(QStringLiteral("/tmp/…/")), qPrintable(option.text));
        QVERIFY(option.text.endsWith(QStringLiteral("/tq3080sw.ntf")));
        // The shortened text must fit the item's width in the list's font metrics.
        QVERIFY(option.fontMetrics.horizontalAdvance(option.text) <= option.rect.width());

        // The note is filled directly, without a translation job, to check how a long path is
        // shortened there.
        form_->ShowTranslating(path.toStdString());
        auto* note = Child<QLabel>(form_.get(), "LabelTranslating");
        QVERIFY2(note->text().startsWith(QStringLiteral("Translating /tmp/…/")),
                 qPrintable(note->text()));
        QVERIFY(note->text().endsWith(QStringLiteral("/tq3080sw.ntf")));
        QVERIFY(note->fontMetrics().horizontalAdvance(note->text()) <= note->width());
        // Wider, the note shows more of the path.
        const QString narrow = note->text();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->resize(1200, 404);
        // The note keeps 20 pixels less than the window's width. The wait lets the layout catch up
        // with the resize.
        QTRY_COMPARE(note->width(), 1200 - 20);
        form_->ShowTranslating(path.toStdString());
        QVERIFY(note->text().size() > narrow.size());
        QVERIFY(note->text().endsWith(QStringLiteral("/tq3080sw.ntf")));
    }

    // The rows expect the proposal to be the file's path with its last four characters replaced by
    // .dxf. Any capitals stay: "/maps/sheet.nt" loses "t.nt" and becomes "/maps/shee.dxf".
    void oneFileProposesItsDxfName_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("output");
        QTest::newRow("ntf") << "/maps/tq1234.ntf"
                             << "/maps/tq1234.dxf";
        QTest::newRow("capitals") << "/maps/TQ1234.NTF"
                                  << "/maps/TQ1234.dxf";
        QTest::newRow("short extension") << "/maps/sheet.nt"
                                         << "/maps/shee.dxf";
    }
    // With one file, the output box holds a name the user may edit, so it stays enabled.
    void oneFileProposesItsDxfName() {
        QFETCH(QString, file);
        QFETCH(QString, output);
        Ready();
        Select({file});
        QCOMPARE(Output()->text(), output);
        QVERIFY(Output()->isEnabled());
        QCOMPARE(Child<QListWidget>(form_.get(), "ListBoxLL_Files")->count(), 1);
        QCOMPARE(Text("LabelNumberOfFiles"), QStringLiteral("1"));
    }

    // The proposal is the first file's folder followed by "/<auto>". For the root folder that
    // gives "//<auto>", and later files in other folders do not change it.
    void severalFilesProposeTheirFolder_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("output");
        QTest::newRow("folder") << QStringList{"/maps/tq1234.ntf", "/maps/tq1235.ntf"}
                                << "/maps/<auto>";
        QTest::newRow("root") << QStringList{"/tq1234.ntf", "/tq1235.ntf"} << "//<auto>";
        QTest::newRow("first decides")
            << QStringList{"/a/b/one.ntf", "/c/two.ntf", "/d/three.ntf"} << "/a/b/<auto>";
    }
    // With several files, the box holds a folder rather than a name, and it is disabled so it
    // cannot be typed into. The list keeps the order in which the files were chosen.
    void severalFilesProposeTheirFolder() {
        QFETCH(QStringList, files);
        QFETCH(QString, output);
        Ready();
        Select(files);
        QCOMPARE(Output()->text(), output);
        QVERIFY(!Output()->isEnabled());
        QCOMPARE(Text("LabelNumberOfFiles"), QString::number(files.size()));
        auto* list = Child<QListWidget>(form_.get(), "ListBoxLL_Files");
        QStringList listed;
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        QCOMPARE(listed, files);
    }

    void cancellingTheOpenDialogEmptiesEverything() {
        Ready();
        // A first selection fills the list and counters, so the cancelled second one has something
        // to empty.
        Select({"/maps/a.ntf", "/maps/b.ntf"});
        Select({});
        QCOMPARE(Child<QListWidget>(form_.get(), "ListBoxLL_Files")->count(), 0);
        QCOMPARE(Output()->text(), QString());
        // After the cancel, the output box is enabled again, as it is with no files at all.
        QVERIFY(Output()->isEnabled());
        for (const char* counter : {"LabelNumberOfFiles", "LabelFilesTranslated", "LabelNTFRecords",
                                    "LabelRecordsTranslated"}) {
            QCOMPARE(Text(counter), QStringLiteral("0"));
        }
    }

    void droppedTilesAreSelectedAsIfPicked() {
        // The temporary folder holds two tiles of different case, a text file, and a folder whose
        // name ends in .ntf. A fifth dropped path, gone.ntf, is never created.
        QTemporaryDir folder;
        const QString tiles = folder.path() + QStringLiteral("/maps");
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("maps/folder.ntf")));
        for (const char* name : {"a.ntf", "B.NTF", "notes.txt"}) {
            QFile file(tiles + u'/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString a = tiles + QStringLiteral("/a.ntf");
        const QString b = tiles + QStringLiteral("/B.NTF");
        TFormMain& form = Ready();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* list = Child<QListWidget>(&form, "ListBoxLL_Files");
        // The drop point is the list's centre in window coordinates, because DropOn's position is
        // taken relative to the window.
        const QPoint onList = list->mapTo(&form, list->rect().center());

        // What the last selection and job left behind goes, as with Select File(s).
        Select({"/old/one.ntf"});
        // Counters left over from an earlier job must return to 0 when the drop replaces the
        // selection.
        form.SetRecordsRead(40);
        form.SetFilesTranslated(1);
        QVERIFY(
            DropOn(form, onList,
                   {a, tiles + QStringLiteral("/notes.txt"), b,
                    tiles + QStringLiteral("/folder.ntf"), tiles + QStringLiteral("/gone.ntf")}));
        // Of the five dropped paths, only the two existing .ntf files are kept, in their dropped
        // order. The text file, the folder and the missing file are left out. QTRY gives the
        // window event-loop turns to take the drop.
        QTRY_COMPARE(Listed(), (QStringList{a, b}));
        QCOMPARE(Output()->text(), tiles + QStringLiteral("/<auto>"));
        QVERIFY(!Output()->isEnabled());
        QCOMPARE(Text("LabelNumberOfFiles"), QStringLiteral("2"));
        for (const char* counter : {"LabelFilesTranslated", "LabelNTFRecords"}) {
            QCOMPARE(Text(counter), QStringLiteral("0"));
        }
        // The one open-dialog call is the Select above. A drop never opens the dialog.
        QCOMPARE(dialogs_.openCalls, 1);

        // One tile anywhere on the window proposes its drawing, in an editable box.
        QVERIFY(DropOn(form, QPoint(300, 370), {b}));
        QTRY_COMPARE(Listed(), QStringList{b});
        QCOMPARE(Output()->text(), tiles + QStringLiteral("/B.dxf"));
        QVERIFY(Output()->isEnabled());

        // Nothing that is a tile, or a window that may not take files now, refuses the drag.
        QVERIFY(!DropOn(form, onList, {tiles + QStringLiteral("/notes.txt")}));
        form.SetSelectionEnabled(false);
        QVERIFY(!DropOn(form, onList, {a}));
        form.SetSelectionEnabled(true);
        // qWait(0) processes any events still waiting, so a drop taken late would show up in the
        // list before it is compared.
        QTest::qWait(0);
        QCOMPARE(Listed(), QStringList{b});
        // None of the refused drags reached the general error report.
        QVERIFY(boxes_.failures.isEmpty());
    }

    // A name without an extension gets .dxf, and any other extension is kept. A full stop in a
    // folder name does not count as an extension. An empty answer plays Cancel and leaves the
    // proposed name.
    void changeWithOneFileTakesTheSaveDialogsName_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("output");
        QTest::newRow("no extension") << "/out/out"
                                      << "/out/out.dxf";
        QTest::newRow("other extension kept") << "/out/out.txt"
                                              << "/out/out.txt";
        QTest::newRow("full stop in a folder") << "/maps.old/out"
                                               << "/maps.old/out.dxf";
        QTest::newRow("cancel changes nothing") << ""
                                                << "/maps/tq1234.dxf";
    }
    void changeWithOneFileTakesTheSaveDialogsName() {
        QFETCH(QString, answer);
        QFETCH(QString, output);
        Ready();
        Select({"/maps/tq1234.ntf"});
        dialogs_.saveAnswers << answer;
        Click("ButtonChangeDXFFile");
        QCOMPARE(Output()->text(), output);
        QVERIFY(Output()->isEnabled());
    }

    // The save dialog opens where the drawing goes: at the output box's file, or at the name
    // last confirmed when the box is empty.
    void saveDialogProposesTheOutputBoxsFile() {
        Ready();
        Select({"/maps/tq1234.ntf"});
        dialogs_.saveAnswers << "/out/first";
        // This answer confirms "/out/first" and becomes the name the empty-box case falls back to.
        Click("ButtonChangeDXFFile");
        Output()->setText(QStringLiteral("/typed/by/hand.dxf"));
        Click("ButtonChangeDXFFile");  // cancelled
        Output()->clear();
        Click("ButtonChangeDXFFile");  // cancelled
        // The three proposals are, in order: the one-file proposal, the hand-typed text, and the
        // last answer exactly as the dialog returned it, without .dxf.
        QCOMPARE(dialogs_.proposedNames,
                 (QStringList{"/maps/tq1234.dxf", "/typed/by/hand.dxf", "/out/first"}));
        QVERIFY(Output()->text().isEmpty());
    }

    void changeWithSeveralFilesAsksForTheFolder() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("out")));
        const QString start = QDir::currentPath();
        // The batch folder dialog is built by Ready while the working directory is the temporary
        // out folder. The working directory is restored at once, so later tests are not affected.
        QDir::setCurrent(folder.path() + QStringLiteral("/out"));
        Ready();
        QDir::setCurrent(start);
        Select({"/maps/a.ntf", "/maps/b.ntf"});

        // The click is queued before pressing Change, because the folder dialog is modal and Click
        // does not return until it closes. Button1 leaves the output unchanged.
        ClickInNextModal("Button1");
        Click("ButtonChangeDXFFile");
        QCOMPARE(Output()->text(), QStringLiteral("/maps/<auto>"));

        // /maps does not exist on disk, so OK confirms the out folder the dialog was built in, as
        // the next comparison shows.
        ClickInNextModal("ButtonOK");
        Click("ButtonChangeDXFFile");
        QCOMPARE(Output()->text(), folder.path() + QStringLiteral("/out/<auto>"));
        QVERIFY(!Output()->isEnabled());
        // Neither answer went through the save dialog.
        QVERIFY(dialogs_.proposedNames.isEmpty());
    }

    // Instead of a folder, one drawing of all the tiles, named in the save dialog; the folder
    // dialog then opens on that drawing's folder, and a folder chosen there is a batch again.
    void oneDrawingOfSeveralFilesIsNamedInTheSaveDialog() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("site")));
        Ready();
        Select({"/maps/a.ntf", "/maps/b.ntf"});

        // Choosing one drawing opens the save dialog. With no answer queued it cancels, and the
        // folder proposal stays.
        ClickInNextModal("ButtonOneDrawing");
        Click("ButtonChangeDXFFile");  // cancelled in the save dialog
        QCOMPARE(Output()->text(), QStringLiteral("/maps/<auto>"));

        dialogs_.saveAnswers << folder.path() + QStringLiteral("/site/plan");
        ClickInNextModal("ButtonOneDrawing");
        Click("ButtonChangeDXFFile");
        QCOMPARE(Output()->text(), folder.path() + QStringLiteral("/site/plan.dxf"));
        QVERIFY(!Output()->isEnabled());
        // At the first tile's folder, as long as no drawing is named.
        QCOMPARE(dialogs_.proposedNames, (QStringList{"/maps/", "/maps/"}));
        // Both one-drawing choices reached the save dialog for a merged drawing, and each time it
        // was offered the first tile's folder.
        QCOMPARE(dialogs_.mergedSaveCalls, 2);

        auto* list = Child<FolderList>(batchFolder_.get(), "DirectoryListBox1");
        QString opened;
        // The timer fires inside the folder dialog's own event loop. It reads the folder the
        // dialog opened on, then presses OK in whatever modal window is active.
        QTimer::singleShot(0, [&] {
            opened = list->Directory();
            Child<QPushButton>(QApplication::activeModalWidget(), "ButtonOK")->click();
        });
        Click("ButtonChangeDXFFile");
        // The folder dialog opens on the folder of the drawing named before. OK there turns the
        // output back into a batch of that folder.
        QCOMPARE(opened, folder.path() + QStringLiteral("/site"));
        QCOMPARE(Output()->text(), folder.path() + QStringLiteral("/site/<auto>"));
    }

    void folderDialogOpensOnTheOutputsFolder() {
        QTemporaryDir folder;
        for (const char* name : {"maps/out", "start"}) {
            QVERIFY(QDir(folder.path()).mkpath(QLatin1String(name)));
        }
        const QString start = QDir::currentPath();
        // The working directory during Ready is a folder that differs from the tiles' folder, so
        // opening on the tiles' folder can be told apart from opening where the program started.
        QDir::setCurrent(folder.path() + QStringLiteral("/start"));
        Ready();
        QDir::setCurrent(start);
        const QString maps = folder.path() + QStringLiteral("/maps");
        Select({maps + QStringLiteral("/a.ntf"), maps + QStringLiteral("/b.ntf")});

        // It opens on the tiles' folder, not on the folder the program started in.
        auto* list = Child<FolderList>(batchFolder_.get(), "DirectoryListBox1");
        QString opened;
        QTimer::singleShot(0, [&] {
            opened = list->Directory();
            // The out folder is looked up by exact name anywhere in the tree. If it were missing,
            // value(0) would give no item.
            list->setCurrentItem(
                list->findItems(QStringLiteral("out"), Qt::MatchExactly | Qt::MatchRecursive)
                    .value(0));
            Child<QPushButton>(QApplication::activeModalWidget(), "ButtonOK")->click();
        });
        Click("ButtonChangeDXFFile");
        QCOMPARE(opened, maps);
        QCOMPARE(Output()->text(), maps + QStringLiteral("/out/<auto>"));

        // The folder only highlighted there is the one it opens on next time.
        QTimer::singleShot(0, [&] {
            opened = list->Directory();
            // Button1 closes the dialog without confirming, so the output stays as it was. Only
            // the folder it opened on is checked.
            Child<QPushButton>(QApplication::activeModalWidget(), "Button1")->click();
        });
        Click("ButtonChangeDXFFile");
        QCOMPARE(opened, maps + QStringLiteral("/out"));
        QCOMPARE(Output()->text(), maps + QStringLiteral("/out/<auto>"));
    }

    void changeWithAnEmptyListDoesNothing() {
        Ready();
        // Text typed with nothing selected must survive the click untouched.
        Output()->setText(QStringLiteral("/kept.dxf"));
        Click("ButtonChangeDXFFile");
        QVERIFY(dialogs_.proposedNames.isEmpty());
        // Neither the save dialog nor the folder dialog was opened.
        QVERIFY(!batchFolder_->isVisible());
        QCOMPARE(Output()->text(), QStringLiteral("/kept.dxf"));
    }

    void translateChecksItsInputs_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        // When both inputs are missing, only the file message appears, so the file check comes
        // before the output check.
        QTest::newRow("no files") << QStringList{} << "/out.dxf"
                                  << "Land-Line file(s) not selected!";
        QTest::newRow("no files, no output") << QStringList{} << ""
                                             << "Land-Line file(s) not selected!";
        QTest::newRow("no output") << QStringList{"/maps/a.ntf"} << ""
                                   << "DXF file not selected!";
    }
    void translateChecksItsInputs() {
        QFETCH(QStringList, files);
        QFETCH(QString, output);
        QFETCH(QString, message);
        Ready();
        Select(files);
        Output()->setText(output);
        // A note from the job before must go even when the checks fail.
        form_->ShowComplete();
        Click("ButtonTranslate");
        QCOMPARE(boxes_.errors, QStringList{message});
        QVERIFY(!Child<QLabel>(form_.get(), "LabelComplete")->isVisibleTo(form_.get()));
        // After a failed check, selection stays possible and no translation count has moved.
        QVERIFY(Child<QPushButton>(form_.get(), "ButtonSelectLLFile")->isEnabled());
        QCOMPARE(Text("LabelFilesTranslated"), QStringLiteral("0"));
    }

    void tabVisitsTheControlsInOrder() {
        TFormMain& form = Ready();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Child<QPushButton>(&form, "ButtonSelectLLFile")->setFocus();
        QStringList visited;
        // Eight presses of Tab come back to the starting button. The cycle therefore has eight
        // stops, and neither the file list nor the unchecked radio button is among them.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // In the order of the screen: the layer naming comes before the buttons at the foot.
        QCOMPARE(visited, (QStringList{"EditDXFFile", "ButtonChangeDXFFile",
                                       "RadioButtonStandardNaming", "ButtonHelp", "ButtonAbout",
                                       "ButtonTranslate", "ButtonExit", "ButtonSelectLLFile"}));

        // Once Descriptive is checked, Tab from Change lands on it instead of on Standard. The
        // layer group's single stop follows whichever button is checked.
        Child<QRadioButton>(&form, "RadioButtonDescriptiveNaming")->setChecked(true);
        Child<QPushButton>(&form, "ButtonChangeDXFFile")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 QStringLiteral("RadioButtonDescriptiveNaming"));
    }

    void enterAndEscapePressNoButton() {
        TFormMain& form = Ready();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Every push button is checked to have neither auto-default nor default set, so that
        // Return and Enter on a focused button do not press it.
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            QVERIFY(!button->autoDefault());
            QVERIFY(!button->isDefault());
        }
        auto* translate = Child<QPushButton>(&form, "ButtonTranslate");
        translate->setFocus();
        QSignalSpy clicks(translate, &QPushButton::clicked);
        QTest::keyClick(translate, Qt::Key_Return);
        QTest::keyClick(translate, Qt::Key_Enter);
        // Escape must neither press the focused button nor close the window.
        QTest::keyClick(translate, Qt::Key_Escape);
        QCOMPARE(clicks.count(), 0);
        QVERIFY(form.isVisible());
    }

    void acceleratorsPressTheirButtons() {
        TFormMain& form = Ready();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // A button pressed by its letter shows itself pressed for a moment before it acts.
        QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(dialogs_.openCalls, 1);
        // The letters come from the marked captions: &Descriptive gives Alt+D and Sta&ndard gives
        // Alt+N. Each switches the layer naming, one after the other.
        QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(Child<QRadioButton>(&form, "RadioButtonDescriptiveNaming")->isChecked());
        QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(Child<QRadioButton>(&form, "RadioButtonStandardNaming")->isChecked());
    }

    void aFailureInACommandReachesTheGeneralReport() {
        Ready();
        // The fake open dialog throws instead of answering. This stands for any failure inside a
        // command.
        dialogs_.onOpen = [] { throw std::runtime_error("Cannot list /maps: disk gone"); };
        Click("ButtonSelectLLFile");
        // The report shows the exception's message with a full stop added. The window stays usable
        // afterwards.
        QCOMPARE(boxes_.failures, QStringList{"Cannot list /maps: disk gone."});
        QVERIFY(form_->isEnabled());
    }

    void messageBoxesHaveTheirTitlesIconAndOneButton() {
        // Both boxes come from factory functions, so their parts can be checked without showing or
        // running them.
        const auto failure = QtMessageBoxes::CreateFailureBox(nullptr, QStringLiteral("x"));
        QCOMPARE(failure->windowTitle(), QStringLiteral("ZONDAR"));
        QCOMPARE(failure->icon(), QMessageBox::Critical);
        QCOMPARE(failure->buttons().size(), 1);
        QCOMPARE(failure->standardButton(failure->buttons().first()), QMessageBox::Ok);
        const auto error = QtMessageBoxes::CreateErrorBox(nullptr, QStringLiteral("y"));
        QCOMPARE(error->icon(), QMessageBox::Critical);
        QCOMPARE(error->text(), QStringLiteral("y"));
        QCOMPARE(error->buttons().size(), 1);
    }

    void windowFontComesFromWinesFileOrFallsBack() {
        // A font file that does not exist gives an 11-pixel, non-bold fallback. That part runs
        // even where the real file is missing.
        const QFont fallback = LoadWindowFont(QStringLiteral("/no/such/ms_sans_serif.ttf"));
        QCOMPARE(fallback.pixelSize(), 11);
        QVERIFY(!fallback.bold());
        if (!QFile::exists(kWineSansSerifFile)) QSKIP("fonts-wine is not installed");
        const QFont font = LoadWindowFont();
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pixelSize(), 11);
        // QFontInfo reports the face actually resolved, so a silent substitution would fail here.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("MS Sans Serif"));
    }

    void scaledScreensTakeTheScalableFace() {
        // Without the files, the platform's sans-serif at the same size.
        const QFont fallback = LoadScalableWindowFont(QStringLiteral("/no/such/tahoma.ttf"));
        QCOMPARE(fallback.pixelSize(), 11);
        QVERIFY(fallback.family() != QStringLiteral("MS Sans Serif"));
        if (!QFile::exists(kWineTahomaFile) || !QFile::exists(kWineSansSerifFile)) {
            QSKIP("fonts-wine is not installed");
        }
        // A scale of 1.0 keeps the bitmap face, and 2.0 takes Tahoma at the same 11-pixel size.
        QCOMPARE(WindowFontFor(1.0).family(), QStringLiteral("MS Sans Serif"));
        const QFont font = WindowFontFor(2.0);
        QCOMPARE(font.family(), QStringLiteral("Tahoma"));
        QCOMPARE(font.pixelSize(), 11);
        QVERIFY(!font.bold());
        QVERIFY(QFontDatabase::isSmoothlyScalable(QFontInfo(font).family()));
        // The notes are bold, and must look it: clearly more ink than the regular face.
        const QFont regular = DerivedFont(font, 13, false);
        const QFont bold = DerivedFont(font, 13, true);
        QCOMPARE(QFontInfo(bold).family(), QStringLiteral("Tahoma"));
        // Integer arithmetic is used here. For example, with 400 dark pixels for the regular face,
        // the bold face needs more than 500. The message prints both counts.
        QVERIFY2(Ink(bold) > Ink(regular) * 5 / 4,
                 qPrintable(QStringLiteral("%1 %2").arg(Ink(bold)).arg(Ink(regular))));
        // Near the bitmap font's metrics, so the controls fit their places in either.
        const QFontMetrics scalable(font);
        const QFontMetrics bitmap(WindowFontFor(1.0));
        const QString prompt =
            QStringLiteral("Select Land-Line NTF file(s), then click Translate...");
        // The prompt's width in the two faces must differ by fewer than 15 pixels, and a space
        // must be at least 3 pixels wide, so captions still fit their places.
        QVERIFY(qAbs(scalable.horizontalAdvance(prompt) - bitmap.horizontalAdvance(prompt)) < 15);
        QVERIFY(scalable.horizontalAdvance(QStringLiteral(" ")) >= 3);
    }

    void closeEndsTheWindow() {
        TFormMain& form = Ready();
        form.show();
        // Close hides the window at once, with no confirmation step.
        Click("ButtonExit");
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
