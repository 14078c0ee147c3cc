// How the windows look on screens other than the light one they were drawn for: dark themes,
// the scalable window font of scaled screens, and counts far larger than usual.

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QRadioButton>
#include <QStyleOption>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/common/readable_style.h"
#include "ui/common/window_font.h"
#include "ui/forms/About.h"
#include "ui/forms/batchfolder.h"
#include "ui/forms/main.h"
#include "ui/forms/output_folder_link.h"
#include "ui_test_support.h"

using namespace zondar::ui;
using namespace zondar::ui::test;

namespace {

// Relative luminance, 0 for black to 1 for white.
double Luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The contrast ratio of two colours, 1 for none to 21 for black on white.
double Contrast(const QColor& a, const QColor& b) {
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// A dark theme as desktops set it: light text on dark grounds.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::AlternateBase, QColor(0x2e, 0x2e, 0x2e));
    dark.setColor(QPalette::Text, QColor(0xff, 0xff, 0xff));
    dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    return dark;
}

// The dark theme in which Qt's own outline of an unticked box is lost: GTK's Adwaita dark
// as Qt takes it, with a link colour made for light grounds.
QPalette DimPalette() {
    QPalette dim = DarkPalette();
    dim.setColor(QPalette::Window, QColor(49, 49, 49));
    dim.setColor(QPalette::Base, QColor(36, 36, 36));
    dim.setColor(QPalette::Mid, QColor(36, 36, 36));
    dim.setColor(QPalette::Link, QColor(0x1b, 0x6a, 0xcb));
    return dim;
}

// The strongest contrast between a pixel of `shot` in `area` and `ground`.
double BestContrast(const QImage& shot, const QRect& area, const QColor& ground) {
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            best = std::max(best, Contrast(shot.pixelColor(x, y), ground));
        }
    }
    return best;
}

// The strongest contrast between a pixel of `label`, as drawn on its window, and the ground
// behind it: what the eye has to read the text by.
double DrawnContrast(QWidget* window, QLabel* label) {
    const QRect place(label->mapTo(window, QPoint(0, 0)), label->size());
    const QImage shot = window->grab(place).toImage();
    const QColor ground =
        label->parentWidget()->palette().color(label->parentWidget()->backgroundRole());
    double best = 1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            best = std::max(best, Contrast(shot.pixelColor(x, y), ground));
        }
    }
    return best;
}

}  // namespace

class AppearanceTest : public QObject {
    Q_OBJECT

private:
    FakeFileDialogs dialogs_;
    FakeMessageBoxes boxes_;
    QPalette light_;

    // Text on a ground: the colours of their roles contrast, and so do the drawn pixels.
    static void ExpectLegible(QWidget* window, QLabel* label) {
        const QWidget* ground = label->parentWidget();
        const QColor text = label->palette().color(label->foregroundRole());
        const QColor back = ground->palette().color(ground->backgroundRole());
        const QString what = label->objectName() + QStringLiteral(": %1 on %2, drawn %3")
                                                       .arg(text.name(), back.name())
                                                       .arg(DrawnContrast(window, label));
        QVERIFY2(Contrast(text, back) >= 7, qPrintable(what));
        QVERIFY2(DrawnContrast(window, label) >= 4.5, qPrintable(what));
    }

private slots:
    void initTestCase() {
        UseWindowFont();
        light_ = QApplication::palette();
    }
    void cleanup() {
        QApplication::setPalette(light_);
        UseWindowFont();
    }

    void topPanelReadsInLightAndDarkThemes_data() {
        QTest::addColumn<bool>("darkFirst");
        QTest::newRow("dark at start") << true;
        QTest::newRow("dark after start") << false;
    }
    void topPanelReadsInLightAndDarkThemes() {
        QFETCH(bool, darkFirst);
        if (darkFirst) QApplication::setPalette(DarkPalette());
        TFormMain form(dialogs_, boxes_, 0);
        form.resize(form.size());
        QTRY_VERIFY(form.isEnabled());
        form.ShowTranslating("/maps/tq3080sw.ntf");
        // The three notes, shown one after the other at the place of the prompt.
        const auto expectNotes = [&form] {
            for (const char* name : {"LabelSelect", "LabelTranslating", "LabelComplete"}) {
                auto* note = Child<QLabel>(&form, name);
                const bool shown = note->isVisible();
                note->show();
                ExpectLegible(&form, note);
                note->setVisible(shown);
            }
            // The link after a job draws in the theme's link colour on the same ground.
            auto* link = Child<QLabel>(&form, "LabelOutputFolder");
            link->show();
            QVERIFY2(DrawnContrast(&form, link) >= 4.5,
                     qPrintable(QString::number(DrawnContrast(&form, link))));
            link->hide();
        };
        if (!darkFirst) {
            // The light theme keeps its white ground.
            auto* panel = Child<QWidget>(&form, "Panel1");
            QCOMPARE(panel->palette().color(panel->backgroundRole()), QColor(Qt::white));
            expectNotes();
            QApplication::setPalette(DarkPalette());
        }
        expectNotes();
    }

    void countersShowNineDigitsBesideTheirCaptions_data() {
        QTest::addColumn<bool>("scaled");
        QTest::newRow("window font") << false;
        QTest::newRow("font of scaled screens") << true;
    }
    void countersShowNineDigitsBesideTheirCaptions() {
        QFETCH(bool, scaled);
        if (!QFile::exists(kWineSansSerifFile) || !QFile::exists(kWineTahomaFile)) {
            QSKIP("fonts-wine is not installed");
        }
        QApplication::setFont(WindowFontFor(scaled ? 2.0 : 1.0));
        TFormMain form(dialogs_, boxes_, 0);
        QCOMPARE(Child<QLabel>(&form, "Label1")->font().family(),
                 QLatin1String(scaled ? "Tahoma" : "MS Sans Serif"));
        form.SetFilesTranslated(999999999);
        form.SetRecordsRead(888888888);
        form.SetEntitiesCreated(777777777);
        form.PumpMessages();
        Child<QLabel>(&form, "LabelNumberOfFiles")->setText(QStringLiteral("999999999"));
        const struct {
            const char* counter;
            const char* caption;
        } rows[] = {{"LabelNumberOfFiles", "Label5"},
                    {"LabelFilesTranslated", "Label6"},
                    {"LabelNTFRecords", "Label2"},
                    {"LabelRecordsTranslated", "Label1"}};
        for (const auto& row : rows) {
            auto* counter = Child<QLabel>(&form, row.counter);
            auto* caption = Child<QLabel>(&form, row.caption);
            QCOMPARE(counter->text().size(), 9);
            const int digits = QFontMetrics(counter->font()).horizontalAdvance(counter->text());
            const int words = QFontMetrics(caption->font()).horizontalAdvance(caption->text());
            const QString what = QStringLiteral("%1: digits %2 in %3, caption %4 in %5")
                                     .arg(QLatin1String(row.counter))
                                     .arg(digits)
                                     .arg(counter->width())
                                     .arg(words)
                                     .arg(caption->width());
            // The number is drawn right-aligned inside its box, the caption inside its own,
            // and the two boxes share no pixel; both lie inside the group box's frame.
            QVERIFY2(counter->alignment() & Qt::AlignRight, qPrintable(what));
            QVERIFY2(digits <= counter->contentsRect().width(), qPrintable(what));
            QVERIFY2(words <= caption->width(), qPrintable(what));
            QVERIFY2(!counter->geometry().intersects(caption->geometry()), qPrintable(what));
            const QRect inside = counter->parentWidget()->contentsRect();
            QVERIFY2(inside.contains(counter->geometry()), qPrintable(what));
            QVERIFY2(inside.contains(caption->geometry()), qPrintable(what));
            QCOMPARE(counter->y(), caption->y());
        }
        // The boxes stay in their row, side by side, inside the window.
        QRect previous = Child<QGroupBox>(&form, "RadioGroup1")->geometry();
        for (const char* name : {"GroupBox4", "GroupBox5", "GroupBox3"}) {
            const QRect box = Child<QGroupBox>(&form, name)->geometry();
            QCOMPARE(box.top(), 265);
            QVERIFY2(box.left() > previous.right(), name);
            previous = box;
        }
        QVERIFY(previous.right() < form.width() - 10);
    }

    void paragraphsKeepTheWindowFontsLinePitch_data() {
        QTest::addColumn<bool>("scaled");
        QTest::newRow("window font") << false;
        QTest::newRow("font of scaled screens") << true;
    }
    void paragraphsKeepTheWindowFontsLinePitch() {
        QFETCH(bool, scaled);
        if (!QFile::exists(kWineSansSerifFile) || !QFile::exists(kWineTahomaFile)) {
            QSKIP("fonts-wine is not installed");
        }
        QApplication::setFont(WindowFontFor(scaled ? 2.0 : 1.0));
        TFormAbout about;
        TFormBatchFolder folder(nullptr, {QStringLiteral("/")});
        // Three lines of terms, and the folder note's four lines plus a last word, 13 apart.
        const struct {
            QLabel* label;
            int lines;
        } rows[] = {{Child<QLabel>(&about, "Label4"), 3}, {Child<QLabel>(&folder, "Label3"), 5}};
        for (const auto& row : rows) {
            const int height = row.label->heightForWidth(row.label->width());
            QVERIFY2(height >= 13 * row.lines && height < 13 * (row.lines + 1),
                     qPrintable(row.label->objectName() + u' ' + QString::number(height)));
            QVERIFY(row.label->geometry().height() >= height);
        }
        QVERIFY(Child<QLabel>(&folder, "Label3")->text().contains(QLatin1String("folder.  Each")));
    }

    // The outline of an unchecked radio button, of a check box and of the preview's layer
    // boxes stands 3:1 against its ground, and a link reads 4.5:1, in a dark theme.
    void indicatorsAndLinksStandOutInADarkTheme() {
        QApplication::setPalette(DimPalette());
        UseReadableIndicators();
        TFormMain form(dialogs_, boxes_, 0);
        auto* radio = Child<QRadioButton>(&form, "RadioButtonDescriptiveNaming");
        QVERIFY(!radio->isChecked());
        QStyleOptionButton option;
        option.initFrom(radio);
        const QRect mark =
            radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
        const QImage drawn = radio->grab().toImage();
        const double radioContrast =
            BestContrast(drawn, mark, radio->palette().color(QPalette::Window));
        QVERIFY2(radioContrast >= 3, qPrintable(QString::number(radioContrast)));

        QListWidget layers;
        layers.resize(120, 40);
        auto* item = new QListWidgetItem(QString(), &layers);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        layers.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layers));
        layers.doItemsLayout();
        const QImage list = layers.viewport()->grab().toImage();
        const double boxContrast = BestContrast(list, list.rect().adjusted(0, 0, -1, -1),
                                                layers.palette().color(QPalette::Base));
        QVERIFY2(boxContrast >= 3, qPrintable(QString::number(boxContrast)));

        auto* link = Child<OutputFolderLink>(&form, "LabelOutputFolder");
        const QColor ground = link->palette().color(QPalette::Base);
        QVERIFY(Contrast(DimPalette().color(QPalette::Link), ground) < 4.5);
        QVERIFY2(Contrast(ReadableLinkColour(link), ground) >= 4.5,
                 qPrintable(ReadableLinkColour(link).name()));
        QVERIFY(link->text().contains(ReadableLinkColour(link).name()));
        QApplication::setStyle(QStringLiteral("Fusion"));
    }

    void aboutBoxReadsInADarkTheme() {
        QApplication::setPalette(DarkPalette());
        TFormAbout about;
        for (const char* name : {"Label1", "Label2", "LabelVersion", "Label4"}) {
            ExpectLegible(&about, Child<QLabel>(&about, name));
        }
    }
};

QTEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
