// Runs one translation job through the main window, as a user would with the Select and
// Translate buttons, for the benchmark: zondar_bench OUTPUT_FOLDER FILE...
// Run it with QT_QPA_PLATFORM=offscreen; messages go to standard error instead of boxes.

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "ui/common/window_font.h"
#include "ui/forms/file_dialogs.h"
#include "ui/forms/main.h"
#include "ui/forms/message_boxes.h"

namespace {

using namespace zondar::ui;

class PrintedMessages : public MessageBoxes {
public:
    void ShowError(QWidget*, const QString& message) override { Print(message); }
    void ShowWarning(QWidget*, const QString& message) override { Print(message); }
    void ShowFailure(QWidget*, const QString& message) override { Print(message); }
    bool Ask(QWidget*, const QString& question) override {
        Print(question);
        return true;
    }
    int count = 0;

private:
    void Print(const QString& message) {
        ++count;
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zondar_bench OUTPUT_FOLDER FILE...\n");
        return 2;
    }
    QApplication::setFont(LoadWindowFont());
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QStringList files;
    for (int i = 2; i < argc; ++i) {
        files << QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
    }

    ChosenFiles dialogs(files);
    PrintedMessages messages;
    TFormMain form(dialogs, messages, 0);
    form.show();
    // The window takes input once its splash has gone.
    std::function<void()> run = [&] {
        if (!form.isEnabled()) {
            QTimer::singleShot(1, run);
            return;
        }
        form.findChild<QPushButton*>(QStringLiteral("ButtonSelectLLFile"))->click();
        // The output-folder dialog would write this text; one file names its drawing instead.
        const QString output = files.size() > 1
                                   ? folder + QStringLiteral("/<auto>")
                                   : folder + u'/' + QFileInfo(files.front()).completeBaseName() +
                                         QStringLiteral(".dxf");
        form.findChild<QLineEdit*>(QStringLiteral("EditDXFFile"))->setText(output);
        form.findChild<QPushButton*>(QStringLiteral("ButtonTranslate"))->click();
        QApplication::exit(messages.count == 0 ? 0 : 1);
    };
    QTimer::singleShot(0, run);
    return QApplication::exec();
}
