// How the windows look on screens other than the light one they were drawn for: dark themes.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/About.h"
#include "ui/main.h"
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
    void cleanup() { QApplication::setPalette(light_); }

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
