// Takes the pictures of the README: the main window after a batch of three tiles, the About
// box and the output-folder dialog; then the window after a job whose output folder is
// missing (window_failed) and with two tiles whose paths part only near the top
// (window_two_tiles). Run under a display, e.g.
//   xvfb-run -s '-screen 0 1024x768x24' zondar_screenshots docs tests/data
// ZONDAR_SHOT_SUFFIX is added to every file name, for the pictures of the same windows at
// another scale (QT_SCALE_FACTOR=2) or in another theme (QT_QPA_PLATFORMTHEME=gtk3 with
// GTK_THEME=Adwaita:dark).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "ui/common/app_icon.h"
#include "ui/common/readable_style.h"
#include "ui/common/window_font.h"
#include "ui/forms/About.h"
#include "ui/forms/batchfolder.h"
#include "ui/forms/file_dialogs.h"
#include "ui/forms/main.h"
#include "ui/forms/message_boxes.h"

namespace {

using namespace zondar::ui;

// The boxes of the window, or none while the pictures of the notes are taken.
class ShotBoxes : public QtMessageBoxes {
public:
    void ShowError(QWidget* parent, const QString& message) override {
        if (shown) QtMessageBoxes::ShowError(parent, message);
    }
    bool shown = true;
};

bool Save(QWidget& window, const QString& path) {
    window.show();
    QApplication::processEvents();
    const bool saved = window.grab().save(path);
    if (!saved) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: zondar_screenshots OUTPUT_FOLDER TILE_FOLDER [HELP_FILE]\n");
        return 2;
    }
    QApplication::setWindowIcon(ProgramIcon());
    UseReadableIndicators();
    QApplication::setFont(WindowFontFor(application.devicePixelRatio()));
    // Absolute, since the folder dialog wants the demonstration folder as the current one.
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString tiles = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString help =
        argc > 3 ? QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath() : QString();

    const QString suffix = qEnvironmentVariable("ZONDAR_SHOT_SUFFIX") + QStringLiteral(".png");
    // A folder as deep as archives are, so that the pictures show paths shortened to fit.
    const QString maps =
        QDir::tempPath() +
        QStringLiteral(
            "/zondar-demo/Land-Line tiles/2024-03 batch for planning/received from supplier");
    QDir().mkpath(maps);
    QStringList chosen;
    const QStringList sources{"small.ntf", "small_2500_lf.ntf", "small_10000.ntf"};
    const QStringList names{"TQ3080SW.NTF", "TQ3081NW.NTF", "TQ38SE.NTF"};
    for (int i = 0; i < sources.size(); ++i) {
        const QString target = maps + u'/' + names[i];
        QFile::remove(target);
        if (!QFile::copy(tiles + u'/' + sources[i], target)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(sources[i]));
            return 1;
        }
        chosen << target;
    }

    ChosenFiles files(chosen);
    ShotBoxes boxes;
    TFormMain form(files, boxes, 0);
    TFormAbout about(&form);
    QDir::setCurrent(maps);
    TFormBatchFolder folder(&form);
    form.SetDialogs(&about, &folder);
    form.show();
    QTimer::singleShot(100, [&] {
        form.findChild<QPushButton*>(QStringLiteral("ButtonSelectLLFile"))->click();
        form.findChild<QPushButton*>(QStringLiteral("ButtonTranslate"))->click();
        bool ok = Save(form, output + QStringLiteral("/window") + suffix);
        // Wider, the paths take the room.
        form.resize(form.width() + 200, form.height());
        ok = Save(form, output + QStringLiteral("/window_wide") + suffix) && ok;
        form.resize(form.minimumSize());
        ok = Save(about, output + QStringLiteral("/about") + suffix) && ok;
        about.hide();
        // As Change... opens it: on the folder of the output text.
        folder.OpenAtOutput(form.findChild<QLineEdit*>(QStringLiteral("EditDXFFile"))->text());
        ok = Save(folder, output + QStringLiteral("/folder") + suffix) && ok;
        folder.hide();
        if (!help.isEmpty()) {
            form.SetHelpFile(help);
            form.findChild<QPushButton*>(QStringLiteral("ButtonHelp"))->click();
            if (auto* help = form.findChild<QWidget*>(QStringLiteral("HelpTopics"))) {
                ok = Save(*help, output + QStringLiteral("/help") + suffix) && ok;
            }
        }
        // The note of a job whose output folder does not exist, its box dismissed.
        boxes.shown = false;
        files.Choose({chosen.first()});
        form.findChild<QPushButton*>(QStringLiteral("ButtonSelectLLFile"))->click();
        form.findChild<QLineEdit*>(QStringLiteral("EditDXFFile"))
            ->setText(QDir::tempPath() +
                      QStringLiteral("/zondar-demo/no such folder/TQ3080SW.dxf"));
        form.findChild<QPushButton*>(QStringLiteral("ButtonTranslate"))->click();
        boxes.shown = true;
        ok = Save(form, output + QStringLiteral("/window_failed") + suffix) && ok;
        // Two tiles of one name whose paths part only in a folder near the top.
        QStringList twins;
        for (const char* year : {"2023", "2024"}) {
            const QString folder =
                QDir::tempPath() + QStringLiteral(
                                       "/zondar-demo/Land-Line tiles %1/received from "
                                       "supplier/london borough of camden")
                                       .arg(QLatin1String(year));
            QDir().mkpath(folder);
            QFile::remove(folder + QStringLiteral("/TQ3080SW.NTF"));
            QFile::copy(tiles + QStringLiteral("/small.ntf"),
                        folder + QStringLiteral("/TQ3080SW.NTF"));
            twins << folder + QStringLiteral("/TQ3080SW.NTF");
        }
        files.Choose(twins);
        form.findChild<QPushButton*>(QStringLiteral("ButtonSelectLLFile"))->click();
        ok = Save(form, output + QStringLiteral("/window_two_tiles") + suffix) && ok;
        QApplication::exit(ok ? 0 : 1);
    });
    return QApplication::exec();
}
