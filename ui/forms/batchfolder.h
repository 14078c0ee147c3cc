#pragma once

#include <QDialog>
#include <QStringList>

#include "ui/forms/folder_list.h"

class QComboBox;
class QPushButton;

namespace zondar::ui {

// The output-folder dialog of a batch: the user opens or highlights a folder, and OK hands it
// to the main window as the output text; One drawing... asks for one DXF file of all the tiles
// instead; Cancel, the close box and Escape change nothing.
// Hidden between uses; the main window opens it on the folder that the output text names.
class TFormBatchFolder : public QDialog {
    Q_OBJECT
public:
    // What exec returns when the user asks for one drawing of all the tiles instead of a
    // folder; the main window then asks for its name.
    static constexpr int kOneDrawing = 2;

    // The folder list opens on the process's current folder; `drives` are the drive roots.
    explicit TFormBatchFolder(QWidget* parent = nullptr,
                              const QStringList& drives = PlatformDrives());

    // Opens the folder list on the folder of a batch's output text, with the drive list on its
    // drive; a text naming no folder that exists leaves the dialog where it was.
    void OpenAtOutput(const QString& outputText);

signals:
    // The output text for the confirmed folder: the folder, a separator and "<auto>".
    void OutputTextChosen(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Opens centred on the main window.
    void showEvent(QShowEvent* event) override;

private:
    void DriveComboBox1Change(int index);
    void ButtonOKClick();
    void Button1Click();
    void ButtonOneDrawingClick();

    QStringList drives_;
    FolderList* DirectoryListBox1;
    QComboBox* DriveComboBox1;
    QPushButton* ButtonOK;
    QPushButton* Button1;
    QPushButton* ButtonOneDrawing;
};

}  // namespace zondar::ui
