// Start-up: prepares the application and creates the main window, the About box and the
// output-folder dialog, in that order, then runs until the main window closes.

#include <QApplication>
#include <QDir>

#include "ui/common/app_icon.h"
#include "ui/common/app_info.h"
#include "ui/common/readable_style.h"
#include "ui/common/window_font.h"
#include "ui/forms/About.h"
#include "ui/forms/batchfolder.h"
#include "ui/forms/file_dialogs.h"
#include "ui/forms/help_topics.h"
#include "ui/forms/main.h"
#include "ui/forms/message_boxes.h"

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
