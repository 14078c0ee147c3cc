#include "ui/forms/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <memory>

namespace zondar::ui {

namespace {

// Tiles often come in capitals, so the pattern takes the extension in any letter case; the
// dialog shows only the filter's name.
const QString kNtfFilter = QStringLiteral("ntf files [*.ntf] (*.[nN][tT][fF])");
const QString kDxfFilter = QStringLiteral("dxf files [*.dxf] (*.dxf)");

QStringList NativePaths(const QStringList& paths) {
    QStringList native;
    for (const QString& path : paths) native << QDir::toNativeSeparators(path);
    return native;
}

}  // namespace

QFileDialog* QtFileDialogs::CreateOpenDialog(QWidget* parent) {
    auto* dialog = new QFileDialog(parent, QStringLiteral("Select NTF file(s)"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt offers several files only in this mode, which also refuses a typed name that does
    // not exist; such a name could only fail later, when it is translated.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(kNtfFilter);
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

QFileDialog* QtFileDialogs::CreateSaveDialog(QWidget* parent, const QString& proposed,
                                             bool merged) {
    auto* dialog = new QFileDialog(
        parent, merged ? QStringLiteral("Select DXF file (one drawing of several files)")
                       : QStringLiteral("Select DXF file (single file translation)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(kDxfFilter);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setDefaultSuffix(QString());
    dialog->setSizeGripEnabled(true);
    if (!proposed.isEmpty()) dialog->selectFile(proposed);
    return dialog;
}

QStringList QtFileDialogs::OpenNtfFiles(QWidget* parent) {
    std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(parent));
    if (dialog->exec() != QDialog::Accepted) return {};
    return NativePaths(dialog->selectedFiles());
}

QString QtFileDialogs::SaveDxfFile(QWidget* parent, const QString& proposed) {
    return Save(CreateSaveDialog(parent, proposed));
}

QString QtFileDialogs::SaveMergedDxfFile(QWidget* parent, const QString& proposed) {
    return Save(CreateSaveDialog(parent, proposed, true));
}

QString QtFileDialogs::Save(QFileDialog* created) {
    std::unique_ptr<QFileDialog> dialog(created);
    if (dialog->exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog->selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen.first());
}

}  // namespace zondar::ui
