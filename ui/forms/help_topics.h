#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace zondar::ui {

// The Help Topics window: shows the application's help file, which is plain HTML.
class HelpTopics : public QDialog {
    Q_OBJECT
public:
    explicit HelpTopics(QWidget* parent = nullptr);

    // Loads the help file; on failure returns the reason and leaves the window as it was.
    bool Load(const QString& path, QString* reason);

private:
    QTextBrowser* text_;
};

// Where the installed help file lies, relative to the installed program.
QString InstalledHelpFile(const QString& programDir);

}  // namespace zondar::ui
