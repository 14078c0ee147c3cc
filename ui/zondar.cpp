// Start-up: prepares the application and creates the main window, the About box and the
// output-folder dialog, in that order, then runs until the main window closes.

#include <QApplication>
#include <QDir>

#include "ui/About.h"
#include "ui/app_icon.h"
#include "ui/app_info.h"
#include "ui/batchfolder.h"
#include "ui/file_dialogs.h"
#include "ui/help_topics.h"
#include "ui/main.h"
#include "ui/message_boxes.h"
#include "ui/readable_style.h"
#include "ui/window_font.h"

int main(int argc, char* argv[]) {
    using namespace zondar::ui;
    QApplication application(argc, argv);
    QApplication::setApplicationName(kAppTitle);
    QApplication::setDesktopFileName(QStringLiteral("zondar"));
    QApplication::setWindowIcon(ProgramIcon());
    UseReadableIndicators();
    // Decided once, before any window exists: the windows are laid out in this font.
    QApplication::setFont(WindowFontFor(application.devicePixelRatio()));

    QtFileDialogs fileDialogs;
    QtMessageBoxes messageBoxes;
    TFormMain FormMain(fileDialogs, messageBoxes);
    // The help file travels with the program, wherever it is installed.
    FormMain.SetHelpFile(InstalledHelpFile(QApplication::applicationDirPath()));
    TFormAbout FormAbout(&FormMain);
    TFormBatchFolder FormBatchFolder(&FormMain);
    FormMain.SetDialogs(&FormAbout, &FormBatchFolder);

    FormMain.show();
    return QApplication::exec();
}
