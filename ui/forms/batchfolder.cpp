#include "ui/forms/batchfolder.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "ui/common/controls.h"
#include "ui/common/paragraph.h"
#include "ui/common/window_text.h"
#include "ui/forms/dialog_keys.h"
#include "ui/forms/output_text.h"

namespace zondar::ui {

TFormBatchFolder::TFormBatchFolder(QWidget* parent, const QStringList& drives)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      drives_(drives) {
    setObjectName(QStringLiteral("FormBatchFolder"));
    setWindowTitle(Shown(window::text::kFolderCaption));
    setModal(true);
    // One row below the folder controls holds the choice of one drawing.
    setFixedSize(407, 242);

    AddLabel(this, "Label1", Shown(window::text::kFolderLabel), {15, 10});
    DirectoryListBox1 = new FolderList(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(15, 25, 266, 116);

    AddLabel(this, "Label2", Shown(window::text::kDriveLabel), {15, 150});
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(15, 165, 266, 19);
    for (const QString& drive : drives_) DriveComboBox1->addItem(QDir::toNativeSeparators(drive));

    ButtonOK = AddButton(this, "ButtonOK", Shown(window::text::kOkButton), {295, 25, 100, 35});
    Button1 = AddButton(this, "Button1", Shown(window::text::kCancelButton), {295, 70, 100, 35});

    auto* note = new QLabel(this);
    note->setObjectName(QStringLiteral("Label3"));
    SetParagraph(note, Shown(window::text::kFolderNote));
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setGeometry(295, 120, 101, 65);

    AddLabel(this, "Label4", Shown(window::text::kOneDrawingLabel), {15, 205});
    ButtonOneDrawing = AddButton(this, "ButtonOneDrawing", Shown(window::text::kOneDrawingButton),
                                 {295, 195, 100, 35});

    setTabOrder(DirectoryListBox1, DriveComboBox1);
    setTabOrder(DriveComboBox1, ButtonOK);
    setTabOrder(ButtonOK, Button1);
    setTabOrder(Button1, ButtonOneDrawing);

    // The folder that is current for the process when the dialog is created.
    const QString current = QDir::currentPath();
    DirectoryListBox1->OpenFolder(current);
    DriveComboBox1->setCurrentIndex(DriveOfPath(drives_, current));

    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this,
            &TFormBatchFolder::DriveComboBox1Change);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormBatchFolder::ButtonOKClick);
    connect(Button1, &QPushButton::clicked, this, &TFormBatchFolder::Button1Click);
    connect(ButtonOneDrawing, &QPushButton::clicked, this,
            &TFormBatchFolder::ButtonOneDrawingClick);
}

void TFormBatchFolder::DriveComboBox1Change(int index) {
    // A drive without a medium or one that does not answer leaves the folder list where it was.
    if (index >= 0 && index < drives_.size()) DirectoryListBox1->OpenFolder(drives_[index]);
}

void TFormBatchFolder::OpenAtOutput(const QString& outputText) {
    const QString folder = FolderOfOutputText(outputText);
    if (!DirectoryListBox1->OpenFolder(folder)) return;
    // The drive list follows without opening its drive's root.
    const QSignalBlocker quiet(DriveComboBox1);
    DriveComboBox1->setCurrentIndex(DriveOfPath(drives_, folder));
}

void TFormBatchFolder::ButtonOKClick() {
    // A folder the user highlighted is the one meant, whether or not it was opened.
    emit OutputTextChosen(FolderOutputText(DirectoryListBox1->HighlightedFolder()));
    accept();
}

void TFormBatchFolder::Button1Click() { reject(); }

void TFormBatchFolder::ButtonOneDrawingClick() { done(kOneDrawing); }

void TFormBatchFolder::showEvent(QShowEvent* event) {
    if (const QWidget* owner = parentWidget()) {
        CentreOn(this, owner->window());
    }
    QDialog::showEvent(event);
}

void TFormBatchFolder::keyPressEvent(QKeyEvent* event) {
    // Escape cancels, as in any dialog; Enter belongs to the folder list, which opens a folder.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        reject();
        return;
    }
    if (IsDialogKey(event)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zondar::ui
