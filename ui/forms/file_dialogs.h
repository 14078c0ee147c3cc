#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace zondar::ui {

// The open and save dialogs of the main window. The window asks through this interface so
// that tests can answer in place of a user.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The NTF files chosen, in the dialog's order; empty when the user cancels.
    virtual QStringList OpenNtfFiles(QWidget* parent) = 0;
    // The DXF name confirmed, proposing `proposed`; empty when the user cancels.
    virtual QString SaveDxfFile(QWidget* parent, const QString& proposed) = 0;
    // The same for the one drawing of several files, which only the dialog's title tells apart.
    virtual QString SaveMergedDxfFile(QWidget* parent, const QString& proposed) {
        return SaveDxfFile(parent, proposed);
    }
};

// The platform's file dialogs, with the titles, filters and options of the main window.
class QtFileDialogs : public FileDialogs {
public:
    QStringList OpenNtfFiles(QWidget* parent) override;
    QString SaveDxfFile(QWidget* parent, const QString& proposed) override;
    QString SaveMergedDxfFile(QWidget* parent, const QString& proposed) override;

    // The dialogs as shown, for a look at their settings.
    static QFileDialog* CreateOpenDialog(QWidget* parent);
    static QFileDialog* CreateSaveDialog(QWidget* parent, const QString& proposed,
                                         bool merged = false);

private:
    // Shows a save dialog and takes its answer.
    static QString Save(QFileDialog* created);
};

// Answers the open dialog with tiles chosen beforehand and cancels the save dialog: for the
// tools that drive the window without a user.
class ChosenFiles : public FileDialogs {
public:
    explicit ChosenFiles(QStringList files) : files_(std::move(files)) {}
    void Choose(QStringList files) { files_ = std::move(files); }
    QStringList OpenNtfFiles(QWidget*) override { return files_; }
    QString SaveDxfFile(QWidget*, const QString&) override { return {}; }

private:
    QStringList files_;
};

}  // namespace zondar::ui
