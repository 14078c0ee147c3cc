#pragma once

#include <QDialog>
#include <QStringList>

#include "ui/folder_list.h"

class QComboBox;
class QPushButton;

namespace zondar::ui {

// The output-folder dialog of a batch: the user opens a folder, and OK hands it to the main
// window as the output text. Hidden between uses, so it opens again where the user left it.
class TFormBatchFolder : public QDialog {
    Q_OBJECT
public:
    // The folder list opens on the process's current folder; `drives` are the drive roots.
    explicit TFormBatchFolder(QWidget* parent = nullptr,
                              const QStringList& drives = PlatformDrives());

signals:
    // The output text for the confirmed folder: the folder, a separator and "<auto>".
    void OutputTextChosen(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DriveComboBox1Change(int index);
    void ButtonOKClick();
    void Button1Click();

    QStringList drives_;
    FolderList* DirectoryListBox1;
    QComboBox* DriveComboBox1;
    QPushButton* ButtonOK;
    QPushButton* Button1;
};

}  // namespace zondar::ui
