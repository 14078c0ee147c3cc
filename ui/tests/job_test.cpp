// Translation jobs through the window: the files written, what the window shows while the job
// runs, and the text metrics that the window lends the core.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/measure_text.h"
#include "core/translator.h"
#include "ui/common/progress_bar.h"
#include "ui/common/window_font.h"
#include "ui/forms/batchfolder.h"
#include "ui/forms/main.h"
#include "ui/forms/output_folder_link.h"
#include "ui/forms/output_text.h"
#include "ui_test_support.h"

using namespace zondar;
using namespace zondar::ui;
using namespace zondar::ui::test;

namespace {

// The window as the user sees it, with a note of what the job passed on to it at every call
// and what some controls showed then.
class WatchedForm : public TFormMain {
public:
    using TFormMain::TFormMain;

    void ShowTranslating(const std::string& path) override {
        TFormMain::ShowTranslating(path);
        translating << Child<QLabel>(this, "LabelTranslating")->text();
        if (Child<QLabel>(this, "LabelOutputFolder")->isVisibleTo(this)) linkDuringJob = true;
        for (const char* name : {"ButtonSelectLLFile", "ButtonChangeDXFFile", "EditDXFFile"}) {
            if (Child<QWidget>(this, name)->isEnabled()) enabledDuringJob << name;
        }
        // While the job runs, Translate is its Stop.
        translateCaptions << Child<QPushButton>(this, "ButtonTranslate")->text();
    }
    void SetRecordsRead(int n) override {
        TFormMain::SetRecordsRead(n);
        records << n;
    }
    void SetEntitiesCreated(int n) override {
        TFormMain::SetEntitiesCreated(n);
        entities << n;
    }
    void SetFilesTranslated(int n) override {
        TFormMain::SetFilesTranslated(n);
        files << n;
    }
    void SetProgressRange(int max) override {
        TFormMain::SetProgressRange(max);
        ranges << max;
    }
    void SetProgress(int position) override {
        TFormMain::SetProgress(position);
        positions << position;
        // The user presses Stop once the job has reached this record's line.
        if (stopAtLine > 0 && position >= stopAtLine && !stopPressed) {
            stopPressed = true;
            Child<QPushButton>(this, "ButtonTranslate")->click();
        }
    }
    void PumpMessages() override {
        TFormMain::PumpMessages();
        if (onPump) onPump();
    }

    QStringList translating;
    QStringList enabledDuringJob;
    QStringList translateCaptions;
    int stopAtLine = 0;
    bool stopPressed = false;
    std::function<void()> onPump;
    bool linkDuringJob = false;
    QList<int> records, entities, files, ranges, positions;
};

// The texts a label showed each time it was painted.
class PaintedTexts : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* label = static_cast<QLabel*>(watched);
            texts << label->text();
            auto* translate = label->window()->findChild<QPushButton*>("ButtonTranslate");
            if (translate->text() == QStringLiteral("S&top")) duringJob.insert(label->text());
        }
        return false;
    }
    QStringList texts;
    QSet<QString> duringJob;
};

// Counting lines as the core does: at CR LF, a lone CR or a lone LF.
int LineCount(const QByteArray& bytes) {
    return QString::fromLatin1(bytes)
        .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts)
        .size();
}

// The same files translated by a translator of our own, away from any window.
void TranslateAlone(const QStringList& inputs, const QString& output, bool standard) {
    SilentStatusDisplay display;
    FontTableMeasure measure;
    Translator translator(display, measure);
    translator.RunTranslation(ToCorePaths(inputs),
                              JobOutput(output, static_cast<int>(inputs.size())), standard);
}

}  // namespace

class JobTest : public QObject {
    Q_OBJECT

private:
    FakeFileDialogs dialogs_;
    FakeMessageBoxes boxes_;
    std::unique_ptr<WatchedForm> form_;
    std::unique_ptr<QTemporaryDir> dir_;

    QString Path(const QString& name) const { return dir_->path() + u'/' + name; }
    WatchedForm& Ready() {
        form_ = std::make_unique<WatchedForm>(dialogs_, boxes_, 0);
        if (!QTest::qWaitFor([this] { return form_->isEnabled(); })) qFatal("splash never ends");
        return *form_;
    }
    void Select(const QStringList& files) {
        dialogs_.openAnswers << files;
        Child<QPushButton>(form_.get(), "ButtonSelectLLFile")->click();
    }
    void Translate() { Child<QPushButton>(form_.get(), "ButtonTranslate")->click(); }
    QString Text(const char* label) { return Child<QLabel>(form_.get(), label)->text(); }
    // During a job the counters are repainted only when the window catches up; after it,
    // however it ended, they repaint themselves again.
    void ExpectCountersRepaint() {
        for (const char* name : {"LabelNTFRecords", "LabelRecordsTranslated"}) {
            QVERIFY2(Child<QWidget>(form_.get(), name)->updatesEnabled(), name);
        }
    }
    void ExpectFinished(int files) {
        QVERIFY(Child<QLabel>(form_.get(), "LabelComplete")->isVisibleTo(form_.get()));
        QVERIFY(!Child<QLabel>(form_.get(), "LabelTranslating")->isVisibleTo(form_.get()));
        QVERIFY(!Child<QLabel>(form_.get(), "LabelSelect")->isVisibleTo(form_.get()));
        QCOMPARE(Text("LabelFilesTranslated"), QString::number(files));
        // A complete job leaves the bar full.
        const auto* bar = Child<QProgressBar>(form_.get(), "ProgressBarConversion");
        QCOMPARE(bar->value(), bar->maximum());
        for (const char* name : {"ButtonSelectLLFile", "ButtonTranslate", "ButtonChangeDXFFile"}) {
            QVERIFY2(Child<QWidget>(form_.get(), name)->isEnabled(), name);
        }
        ExpectCountersRepaint();
        QVERIFY(form_->enabledDuringJob.isEmpty());
        QVERIFY(boxes_.errors.isEmpty());
        QVERIFY(boxes_.failures.isEmpty());
    }

private slots:
    void initTestCase() { UseWindowFont(); }
    void init() {
        dialogs_ = FakeFileDialogs();
        boxes_ = FakeMessageBoxes();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("ref")));
    }
    void cleanup() { form_.reset(); }

    void singleFileJobWritesWhatTheCommandLineWrites_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<bool>("standard");
        QTest::newRow("1:1250, standard") << "small.ntf" << true;
        QTest::newRow("1:1250, descriptive") << "small.ntf" << false;
        QTest::newRow("1:10000, standard") << "small_10000.ntf" << true;
    }
    void singleFileJobWritesWhatTheCommandLineWrites() {
        QFETCH(QString, tile);
        QFETCH(bool, standard);
        const QString input = CopyTestTile(tile, dir_->path(), QStringLiteral("TQ3080.NTF"));
        Ready();
        Select({input});
        QCOMPARE(Child<QLineEdit>(form_.get(), "EditDXFFile")->text(), Path("TQ3080.dxf"));
        Child<QRadioButton>(form_.get(),
                            standard ? "RadioButtonStandardNaming" : "RadioButtonDescriptiveNaming")
            ->setChecked(true);
        Translate();
        ExpectFinished(1);
        QCOMPARE(form_->translating, QStringList{"Translating " + input});

        const QByteArray written = ReadBytes(Path("TQ3080.dxf"));
        QVERIFY(written.endsWith("EOF\r\n"));
        QString problem;
        QVERIFY2(RunNtf2dxf({input}, Path("ref/cli.dxf"), standard, &problem), qPrintable(problem));
        QVERIFY(written == ReadBytes(Path("ref/cli.dxf")));
        TranslateAlone({input}, Path("ref/alone.dxf"), standard);
        QVERIFY(written == ReadBytes(Path("ref/alone.dxf")));
    }

    void batchJobWritesWhatTheCommandLineWrites() {
        const QStringList inputs{
            CopyTestTile(QStringLiteral("small.ntf"), dir_->path(), QStringLiteral("a.ntf")),
            CopyTestTile(QStringLiteral("small_10000.ntf"), dir_->path(), QStringLiteral("b.ntf")),
            CopyTestTile(QStringLiteral("small_2500_lf.ntf"), dir_->path(),
                         QStringLiteral("c.NTF"))};
        Ready();
        Select(inputs);
        QCOMPARE(Child<QLineEdit>(form_.get(), "EditDXFFile")->text(), Path("<auto>"));
        Translate();
        ExpectFinished(3);
        QCOMPARE(form_->files, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(form_->translating.size(), 3);

        QString problem;
        QVERIFY2(RunNtf2dxf(inputs, Path("ref"), true, &problem), qPrintable(problem));
        for (const QString name : {"a.dxf", "b.dxf", "c.dxf"}) {
            const QByteArray written = ReadBytes(Path(name));
            QVERIFY2(!written.isEmpty(), qPrintable(name));
            QVERIFY2(written == ReadBytes(Path("ref/" + name)), qPrintable(name));
        }
    }

    // Several tiles into one drawing named through Change...: the bytes of ntf2dxf --merge of
    // the tiles that translated; the one that fails is named and left out.
    void mergedJobWritesWhatTheCommandLineWrites() {
        const QStringList good{
            CopyTestTile(QStringLiteral("small.ntf"), dir_->path(), QStringLiteral("a.ntf")),
            CopyTestTile(QStringLiteral("small_10000.ntf"), dir_->path(), QStringLiteral("b.ntf")),
            CopyTestTile(QStringLiteral("small_2500_lf.ntf"), dir_->path(),
                         QStringLiteral("c.NTF"))};
        const QString broken = Path(QStringLiteral("broken.ntf"));
        WriteTile(broken, {QStringLiteral("2100000110    000000000000 0%")});
        Ready();
        form_->SetDialogs(nullptr, new TFormBatchFolder(form_.get()));
        Select({good[0], broken, good[1], good[2]});
        dialogs_.saveAnswers << Path("site");
        ClickInNextModal("ButtonOneDrawing");
        Child<QPushButton>(form_.get(), "ButtonChangeDXFFile")->click();
        QCOMPARE(Child<QLineEdit>(form_.get(), "EditDXFFile")->text(), Path("site.dxf"));
        Translate();

        QCOMPARE(Text("LabelComplete"), QStringLiteral("3 of 4 files translated"));
        QCOMPARE(Text("LabelFilesTranslated"), QStringLiteral("3"));
        QCOMPARE(form_->translating.size(), 4);
        QCOMPARE(boxes_.errors, (QStringList{broken + ":\nError reading NTF file at line 5",
                                             "3 of 4 files translated:\n\n" + broken +
                                                 ": Error reading NTF file at line 5"}));
        QVERIFY(form_->enabledDuringJob.isEmpty());
        QCOMPARE(Child<OutputFolderLink>(form_.get(), "LabelOutputFolder")->Folder(), dir_->path());
        QVERIFY(!QFile::exists(Path("a.dxf")));

        QString problem;
        QVERIFY2(RunNtf2dxf(good, Path("ref/site.dxf"), true, &problem, {"--merge"}),
                 qPrintable(problem));
        const QByteArray written = ReadBytes(Path("site.dxf"));
        QVERIFY(written.endsWith("EOF\r\n"));
        QVERIFY(written == ReadBytes(Path("ref/site.dxf")));
    }

    // A tile chosen twice, here through a link, is refused before anything is written.
    void mergedJobRefusesATileChosenTwice() {
        const QString tile =
            CopyTestTile(QStringLiteral("small.ntf"), dir_->path(), QStringLiteral("a.ntf"));
        const QString link = Path(QStringLiteral("link.ntf"));
        QVERIFY(QFile::link(tile, link));
        Ready();
        form_->SetDialogs(nullptr, new TFormBatchFolder(form_.get()));
        Select({tile, link});
        dialogs_.saveAnswers << Path("site.dxf");
        ClickInNextModal("ButtonOneDrawing");
        Child<QPushButton>(form_.get(), "ButtonChangeDXFFile")->click();
        Translate();
        QCOMPARE(boxes_.errors, QStringList{"Land-Line file " + link + " is the same file as " +
                                            tile + "; one drawing takes each tile once"});
        QVERIFY(form_->translating.isEmpty());
        QVERIFY(!Child<QLabel>(form_.get(), "LabelComplete")->isVisibleTo(form_.get()));
        QVERIFY(!QFile::exists(Path("site.dxf")));
        QVERIFY(Child<QPushButton>(form_.get(), "ButtonTranslate")->isEnabled());
    }

    void countersMoveInStepsOfTen() {
        const QString input = Path(QStringLiteral("lines.ntf"));
        WriteTile(input, LineFeatures(23));  // 46 records, 23 entities
        Ready();
        Select({input});
        Translate();
        ExpectFinished(1);
        // Every tenth between, and the file's totals at its end.
        QCOMPARE(form_->records, (QList<int>{0, 10, 20, 30, 40, 46}));
        QCOMPARE(form_->entities, (QList<int>{0, 10, 20, 23}));
        QCOMPARE(Text("LabelNTFRecords"), QStringLiteral("46"));
        QCOMPARE(Text("LabelRecordsTranslated"), QStringLiteral("23"));

        // The counters belong to one job: a second job starts again from 0.
        form_->records.clear();
        Translate();
        QCOMPARE(form_->records, (QList<int>{0, 10, 20, 30, 40, 46}));
        QCOMPARE(Text("LabelFilesTranslated"), QStringLiteral("1"));
    }

    // Between two catch-ups the counters change unseen; whenever the window catches up during
    // the job it paints their latest numbers, and after the job they paint as any label does.
    void countersArePaintedWhenTheWindowCatchesUp() {
        const QString input = Path(QStringLiteral("lines.ntf"));
        WriteTile(input, LineFeatures(200));  // 400 records, 200 entities
        Ready();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        Select({input});
        PaintedTexts painted;
        auto* records = Child<QLabel>(form_.get(), "LabelNTFRecords");
        records->installEventFilter(&painted);
        // Each pump waits long enough for the next check of the clock to catch up.
        form_->onPump = [] { QTest::qSleep(2); };
        Translate();
        ExpectFinished(1);
        QVERIFY2(painted.duringJob.size() >= 2, qPrintable(painted.texts.join(u' ')));
        for (const QString& text : painted.texts) QCOMPARE(text.toInt() % 10, 0);
        const int before = painted.texts.size();
        records->setText(QStringLiteral("12345"));
        QTRY_VERIFY(painted.texts.size() > before);
        QCOMPARE(painted.texts.last(), QStringLiteral("12345"));
        records->removeEventFilter(&painted);
    }

    void batchCountersStartAgainForEveryFile() {
        const QString first = Path(QStringLiteral("one.ntf"));
        const QString second = Path(QStringLiteral("two.ntf"));
        WriteTile(first, LineFeatures(12));  // 24 records
        WriteTile(second, LineFeatures(6));  // 12 records
        Ready();
        Select({first, second});
        Translate();
        ExpectFinished(2);
        // Each file starts its display at 0, shows every tenth record and entity of its own and
        // ends on its totals: nothing of the first file's counts runs on into the second.
        QCOMPARE(form_->records, (QList<int>{0, 10, 20, 24, 0, 10, 12}));
        QCOMPARE(form_->entities, (QList<int>{0, 10, 12, 0, 6}));
    }

    void progressBarFollowsTheLinesOfEachFile() {
        const QString input = Path(QStringLiteral("lines.ntf"));
        WriteTile(input, LineFeatures(5));
        Ready();
        Select({input});
        Translate();
        const int lines = LineCount(ReadBytes(input));
        QCOMPARE(form_->ranges, QList<int>{lines});
        // One step per record after the section header, the last on the line before "99".
        QCOMPARE(form_->positions.size(), 10 + 1);
        QCOMPARE(form_->positions.at(9), lines - 2);
        QCOMPARE(form_->positions.last(), 0);
        for (int i = 1; i < 10; ++i) QVERIFY(form_->positions.at(i) > form_->positions.at(i - 1));
    }

    void aBrokenFileIsReportedAndTheWindowStaysUsable() {
        const QString input = Path(QStringLiteral("broken.ntf"));
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("01HEADER\r\n07NOT A SECTION HEADER\r\n");
        }
        Ready();
        Select({input});
        Translate();
        QCOMPARE(boxes_.errors.size(), 1);
        QVERIFY2(
            boxes_.errors.first().startsWith(QStringLiteral("Error reading NTF file at line ")),
            qPrintable(boxes_.errors.first()));
        QVERIFY(Child<QPushButton>(form_.get(), "ButtonSelectLLFile")->isEnabled());
        QVERIFY(Child<QPushButton>(form_.get(), "ButtonTranslate")->isEnabled());
        ExpectCountersRepaint();
    }

    void measureTextReadsTheHiddenLabelWithTheFontTable_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("label name") << QByteArray("LabelHiddenText");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("bytes above 127") << QByteArray("Caf\xe9 \xa3 \xff");
        QTest::newRow("markup stays text") << QByteArray("<b>Mill</b> &amp;");
    }
    void measureTextReadsTheHiddenLabelWithTheFontTable() {
        QFETCH(QByteArray, text);
        Ready();
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        const TextExtent extent = form_->Measure(view);
        const TextExtent table = FontTableMeasure().Measure(view);
        QCOMPARE(extent.width, table.width);
        QCOMPARE(extent.height, 13);
        QCOMPARE(Child<QLabel>(form_.get(), "LabelHiddenText")->text().toLatin1(), text);
        QVERIFY(!Child<QLabel>(form_.get(), "LabelHiddenText")->isVisibleTo(form_.get()));
    }

    void finishedJobOffersItsOutputFolder() {
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("out")));
        const QStringList inputs{
            CopyTestTile(QStringLiteral("small.ntf"), dir_->path(), QStringLiteral("a.ntf")),
            CopyTestTile(QStringLiteral("small_10000.ntf"), dir_->path(), QStringLiteral("b.ntf"))};
        Ready();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        auto* link = Child<OutputFolderLink>(form_.get(), "LabelOutputFolder");
        QList<QUrl> opened;
        bool opens = true;
        link->SetOpener([&](const QUrl& url) {
            opened << url;
            return opens;
        });
        QVERIFY(!link->isVisible());

        // A single drawing: its folder; a click on the link opens it.
        Select({inputs.first()});
        Child<QLineEdit>(form_.get(), "EditDXFFile")->setText(Path("out/tile.dxf"));
        Translate();
        ExpectFinished(1);
        QVERIFY(link->isVisible());
        QCOMPARE(link->Folder(), Path("out"));
        const int textWidth =
            link->fontMetrics().horizontalAdvance(QStringLiteral("Open the output folder"));
        QTest::mouseClick(link, Qt::LeftButton, {},
                          QPoint(link->width() - textWidth / 2, link->height() / 2));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(Path("out"))});
        // It lies on the note's line, clear of the note.
        QVERIFY(
            !link->geometry().intersects(Child<QLabel>(form_.get(), "LabelComplete")->geometry()));
        QVERIFY(link->parentWidget()->rect().contains(link->geometry()));

        // A batch: its folder, offered only once the job is over.
        Select(inputs);
        QVERIFY(!link->isVisible());
        Translate();
        ExpectFinished(2);
        QVERIFY(!form_->linkDuringJob);
        QCOMPARE(link->Folder(), dir_->path());

        // A file manager that cannot be started is reported.
        opens = false;
        emit link->linkActivated(QStringLiteral("folder"));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(boxes_.errors.size(), 1);
        QVERIFY2(boxes_.errors.first().contains(dir_->path()), qPrintable(boxes_.errors.first()));

        // From the keyboard: Tab reaches both links, before the files, and Alt+O opens the
        // folder.
        opens = true;
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        Child<QPushButton>(form_.get(), "ButtonExit")->setFocus();
        QStringList visited;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"LabelPreview", "LabelOutputFolder", "ButtonSelectLLFile"}));
        QTest::keyClick(form_.get(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(opened.size(), 3);

        // A Translate that fails its checks offers nothing.
        Select({});
        Translate();
        QVERIFY(!link->isVisible());
    }

    void drawingsDoNotDependOnTheWindowFont() {
        // The window of a scaled screen draws in another face; the texts of the drawing are
        // still placed by the built-in table, so the bytes are those of the command line.
        const QString input =
            CopyTestTile(QStringLiteral("small.ntf"), dir_->path(), QStringLiteral("tq3080sw.ntf"));
        if (!QFile::exists(kWineTahomaFile)) QSKIP("fonts-wine is not installed");
        QApplication::setFont(WindowFontFor(2.0));
        Ready();
        QCOMPARE(Child<QLabel>(form_.get(), "LabelHiddenText")->font().family(),
                 QStringLiteral("Tahoma"));
        Select({input});
        Translate();
        UseWindowFont();
        ExpectFinished(1);
        TranslateAlone({input}, Path("ref/alone.dxf"), true);
        QVERIFY(ReadBytes(Path("tq3080sw.dxf")) == ReadBytes(Path("ref/alone.dxf")));
    }

    void hiddenLabelMeasures81By13() {
        Ready();
        const TextExtent extent = form_->Measure("LabelHiddenText");
        QCOMPARE(extent.width, 81);
        QCOMPARE(extent.height, 13);
    }

    // The note after a job says how it ended: complete only when every file was translated.
    void noteTellsHowTheJobEnded_data() {
        QTest::addColumn<QStringList>("tiles");  // "good" or "bad", one per file
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("summaryLines");  // of the box after a batch; 0 for no box
        QTest::newRow("one good") << QStringList{"good"} << "Translation complete!" << 0;
        QTest::newRow("one bad") << QStringList{"bad"} << "Translation failed!" << 0;
        QTest::newRow("batch, all good")
            << QStringList{"good", "good"} << "Translation complete!" << 0;
        QTest::newRow("batch, partly failed")
            << QStringList{"good", "bad", "good"} << "2 of 3 files translated" << 1;
        QTest::newRow("batch, wholly failed")
            << QStringList{"bad", "bad"} << "0 of 2 files translated" << 2;
    }
    void noteTellsHowTheJobEnded() {
        QFETCH(QStringList, tiles);
        QFETCH(QString, note);
        QFETCH(int, summaryLines);
        QStringList inputs;
        for (int i = 0; i < tiles.size(); ++i) {
            const QString input = Path(QStringLiteral("t%1.ntf").arg(i));
            if (tiles[i] == u"good")
                WriteTile(input, LineFeatures(3));
            else
                WriteTile(input, {QStringLiteral("2100000110    000000000000 0%")});
            inputs << input;
        }
        Ready();
        Select(inputs);
        Translate();
        QVERIFY(Child<QLabel>(form_.get(), "LabelComplete")->isVisibleTo(form_.get()));
        QCOMPARE(Text("LabelComplete"), note);
        const int failed = static_cast<int>(tiles.count(QStringLiteral("bad")));
        // One box per failure as it happens, then the summary of a batch naming each tile.
        QCOMPARE(boxes_.errors.size(), failed + (summaryLines > 0 ? 1 : 0));
        if (summaryLines > 0) {
            const QStringList summary = boxes_.errors.last().split(u'\n');
            QCOMPARE(summary.first(), note + u':');
            QCOMPARE(summary.size(), 2 + summaryLines);
            for (int i = 0; i < tiles.size(); ++i) {
                if (tiles[i] == u"bad") QVERIFY(boxes_.errors.last().contains(inputs[i] + u':'));
            }
        }
    }

    // A batch names the failed tile in its box, and once told to go on it stops for no further
    // failure; the summary at the end lists them all. Told OK, it stops at each one.
    void batchGoesOnAfterTheFirstFailureAndListsTheRest_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("go on without stopping") << true;
        QTest::newRow("OK each time") << false;
    }
    void batchGoesOnAfterTheFirstFailureAndListsTheRest() {
        QFETCH(bool, goOn);
        const QStringList kinds{"good", "bad", "bad", "good", "bad"};
        QStringList inputs;
        for (int i = 0; i < kinds.size(); ++i) {
            inputs << Path(QStringLiteral("t%1.ntf").arg(i));
            if (kinds[i] == u"good")
                WriteTile(inputs.last(), LineFeatures(3));
            else
                WriteTile(inputs.last(), {QStringLiteral("2100000110    000000000000 0%")});
        }
        Ready();
        Select(inputs);
        boxes_.goOn = goOn;
        Translate();
        const QString message = QStringLiteral("Error reading NTF file at line 5");
        QStringList boxes{inputs[1] + ":\n" + message};
        if (!goOn) boxes << inputs[2] + ":\n" + message << inputs[4] + ":\n" + message;
        QCOMPARE(boxes_.batchFailures, boxes);
        QCOMPARE(Text("LabelComplete"), QStringLiteral("2 of 5 files translated"));
        QCOMPARE(boxes_.errors.last(), "2 of 5 files translated:\n\n" + inputs[1] + ": " + message +
                                           "\n" + inputs[2] + ": " + message + "\n" + inputs[4] +
                                           ": " + message);
        QCOMPARE(form_->translating.size(), 5);

        // The next batch stops at its first failure again.
        boxes_.goOn = false;
        boxes_.batchFailures.clear();
        Translate();
        QCOMPARE(boxes_.batchFailures.size(), 3);
    }

    // The counters end each file on its real totals, and a file without a section header is a
    // failure of its own that the note and the summary count.
    void countersEndOnTheTilesTotalsAndAHeaderlessFileFails() {
        const QString tile = CopyTestTile(QStringLiteral("../../examples/tq3080sw.ntf"),
                                          dir_->path(), QStringLiteral("tq3080sw.ntf"));
        const QString headerless = Path(QStringLiteral("hello.ntf"));
        QFile file(headerless);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("01HELLO\n99\n");
        file.close();
        Ready();
        Select({tile});
        Translate();
        ExpectFinished(1);
        QCOMPARE(Text("LabelNTFRecords"), QStringLiteral("687"));
        QCOMPARE(Text("LabelRecordsTranslated"), QStringLiteral("321"));

        Select({tile, headerless});
        form_->records.clear();
        Translate();
        QCOMPARE(form_->records.mid(form_->records.indexOf(687) + 1, 1), QList<int>{0});
        QCOMPARE(Text("LabelComplete"), QStringLiteral("1 of 2 files translated"));
        QCOMPARE(Text("LabelFilesTranslated"), QStringLiteral("1"));
        QVERIFY(!QFile::exists(Path(QStringLiteral("hello.dxf"))));
        QCOMPARE(boxes_.batchFailures.size(), 1);
        QVERIFY2(boxes_.batchFailures.first().startsWith(headerless + ":\n"),
                 qPrintable(boxes_.batchFailures.first()));
        QVERIFY(boxes_.errors.last().contains(headerless + ": "));
    }

    // Nothing of a finished job stays after a new selection, a cancelled one, or a Translate
    // its checks refuse; the button reads Stop only while the job runs.
    void noStaleNoteOrCountersAfterTheJob() {
        const QString input = Path(QStringLiteral("lines.ntf"));
        WriteTile(input, LineFeatures(40));
        const auto expectCleared = [this](const char* when) {
            QVERIFY2(!Child<QLabel>(form_.get(), "LabelComplete")->isVisibleTo(form_.get()), when);
            QVERIFY2(Child<QLabel>(form_.get(), "LabelSelect")->isVisibleTo(form_.get()), when);
            QVERIFY2(!Child<QLabel>(form_.get(), "LabelOutputFolder")->isVisibleTo(form_.get()),
                     when);
            for (const char* counter :
                 {"LabelFilesTranslated", "LabelNTFRecords", "LabelRecordsTranslated"}) {
                QCOMPARE(Text(counter), QStringLiteral("0"));
            }
        };
        Ready();
        for (const QStringList& next : {QStringList{input}, QStringList{}}) {
            Select({input});
            Translate();
            QCOMPARE(Text("LabelComplete"), QStringLiteral("Translation complete!"));
            QVERIFY(Text("LabelNTFRecords") != QStringLiteral("0"));
            Select(next);
            expectCleared(next.isEmpty() ? "after a cancelled selection" : "after a selection");
            QCOMPARE(Text("LabelNumberOfFiles"), QString::number(next.size()));
        }

        Select({input});
        Translate();
        Child<QLineEdit>(form_.get(), "EditDXFFile")->clear();
        QString caption;
        boxes_.onError = [&] {
            caption = Child<QPushButton>(form_.get(), "ButtonTranslate")->text();
        };
        Translate();
        QCOMPARE(boxes_.errors, QStringList{"DXF file not selected!"});
        QCOMPARE(caption, QStringLiteral("&Translate"));
        expectCleared("after a refused Translate");
        QCOMPARE(Text("LabelNumberOfFiles"), QStringLiteral("1"));
    }

    // Stop at a record of the second file: the first drawing is kept, the second leaves none
    // and its earlier drawing stays, the third is never started.
    void stopEndsTheJobAndKeepsWhatWasFinished() {
        const QStringList inputs{Path(QStringLiteral("a.ntf")), Path(QStringLiteral("b.ntf")),
                                 Path(QStringLiteral("c.ntf"))};
        for (const QString& input : inputs) WriteTile(input, LineFeatures(400));
        QVERIFY(QDir().mkpath(Path(QStringLiteral("out"))));
        {
            QFile earlier(Path(QStringLiteral("out/b.dxf")));
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("the earlier drawing");
        }
        Ready();
        Select(inputs);
        Child<QLineEdit>(form_.get(), "EditDXFFile")->setText(Path(QStringLiteral("out/<auto>")));
        int filesBefore = 0;
        form_->onPump = [&] {
            // The hook presses Stop at line 300 of the second file only.
            if (form_->translating.size() == 2) form_->stopAtLine = 300;
            filesBefore = form_->translating.size();
        };
        Translate();
        QVERIFY(form_->stopPressed);
        QCOMPARE(form_->translateCaptions.first(), QStringLiteral("S&top"));
        QCOMPARE(Child<QPushButton>(form_.get(), "ButtonTranslate")->text(),
                 QStringLiteral("&Translate"));
        QCOMPARE(Text("LabelComplete"), QStringLiteral("Translation stopped!"));
        QCOMPARE(filesBefore, 2);
        QVERIFY(ReadBytes(Path(QStringLiteral("out/a.dxf"))).endsWith("EOF\r\n"));
        QCOMPARE(ReadBytes(Path(QStringLiteral("out/b.dxf"))), QByteArray("the earlier drawing"));
        QVERIFY(!QFile::exists(Path(QStringLiteral("out/c.dxf"))));
        const QStringList left = QDir(Path(QStringLiteral("out"))).entryList(QDir::Files);
        QCOMPARE(left, (QStringList{"a.dxf", "b.dxf"}));
        QVERIFY(boxes_.errors.isEmpty());
        ExpectCountersRepaint();
    }

    // Close during a job asks first: No lets the job run on, Yes stops it and closes.
    void closeDuringAJobAsks_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void closeDuringAJobAsks() {
        QFETCH(bool, answer);
        const QString input = Path(QStringLiteral("a.ntf"));
        WriteTile(input, LineFeatures(400));
        Ready();
        form_->show();
        Select({input});
        boxes_.answer = answer;
        bool asked = false;
        form_->onPump = [&] {
            if (asked || form_->positions.isEmpty() || form_->positions.last() < 100) return;
            asked = true;
            form_->close();
        };
        Translate();
        QCOMPARE(boxes_.questions, QStringList{"Stop the translation and close ZONDAR?"});
        QCOMPARE(form_->isVisible(), !answer);
        QCOMPARE(QFile::exists(Path(QStringLiteral("a.dxf"))), !answer);
        QCOMPARE(Text("LabelComplete"), answer ? QStringLiteral("Translation stopped!")
                                               : QStringLiteral("Translation complete!"));
    }

    // Tiles of one base name would write one drawing: the user is asked, and No starts nothing.
    void inputsWritingOneDrawingAreNamedFirst() {
        QVERIFY(QDir().mkpath(Path(QStringLiteral("other"))));
        const QStringList inputs{Path(QStringLiteral("tile.ntf")),
                                 Path(QStringLiteral("other/tile.NTF"))};
        for (const QString& input : inputs) WriteTile(input, LineFeatures(2));
        Ready();
        Select(inputs);
        boxes_.answer = false;
        Translate();
        QCOMPARE(boxes_.questions.size(), 1);
        // The drawing once, each input on a line of its own, and a plain question.
        QCOMPARE(boxes_.questions.first(),
                 "Both of these Land-Line files write " + Path(QStringLiteral("tile.dxf")) +
                     ":\n    " + inputs.join(QStringLiteral("\n    ")) +
                     "\n\nTranslate them anyway? The later replaces the earlier.");
        QVERIFY(form_->translating.isEmpty());
        QVERIFY(!QFile::exists(Path(QStringLiteral("tile.dxf"))));

        boxes_.answer = true;
        Translate();
        QCOMPARE(form_->translating.size(), 2);
        QCOMPARE(Text("LabelComplete"), QStringLiteral("Translation complete!"));
        QVERIFY(ReadBytes(Path(QStringLiteral("tile.dxf"))).endsWith("EOF\r\n"));
    }

    // Qt takes the numeric locale from the environment; a comma locale must not change a byte,
    // not even of numbers far beyond any coordinate, which take a path of their own.
    void commaLocaleWritesTheCommandLinesBytes() {
        const QString locales = Path(QStringLiteral("locales"));
        QVERIFY(QDir().mkpath(locales));
        if (QProcess::execute(
                QStringLiteral("localedef"),
                {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                 QStringLiteral("UTF-8"), locales + QStringLiteral("/de_DE.UTF-8")}) != 0) {
            QSKIP("localedef is missing or could not generate de_DE.UTF-8");
        }
        const QString input = Path(QStringLiteral("far.ntf"));
        WriteTile(input, LineFeatures(3));
        QByteArray tile = ReadBytes(input);
        tile.replace("0000530000", "000001E300");  // an origin of 10^300 metres
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(tile);
        }
        QString problem;
        QVERIFY2(RunNtf2dxf({input}, Path("ref/cli.dxf"), true, &problem), qPrintable(problem));

        const QByteArray oldLocPath = qgetenv("LOCPATH");
        qputenv("LOCPATH", locales.toLocal8Bit());
        const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        Ready();
        Select({input});
        Translate();
        std::setlocale(LC_ALL, "C");
        qputenv("LOCPATH", oldLocPath);
        if (!comma) QSKIP("setlocale refused the generated de_DE.UTF-8");
        QCOMPARE(QByteArray(text), QByteArray("1,5"));  // the locale was in force
        ExpectFinished(1);
        const QByteArray written = ReadBytes(Path(QStringLiteral("far.dxf")));
        QVERIFY(
            written.contains("\r\n 10\r\n1000000000000000052504760255204420248704468581108159154"));
        QVERIFY(written == ReadBytes(Path("ref/cli.dxf")));
    }
};

QTEST_MAIN(JobTest)
#include "job_test.moc"
