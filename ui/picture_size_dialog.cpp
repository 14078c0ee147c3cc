/*
 * Asks for the size of a picture to save in a modal dialog whose width and height boxes start at
 * the shown size; Cancel or closing the dialog gives no size.
 */
#include "ui/picture_size_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace zondar::ui {

namespace {

// Large enough for a poster, small enough that the picture (four bytes a pixel) fits in memory.
constexpr int kLargestSide = 8000;

QSpinBox* SideBox(QWidget* parent, const char* name, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // A side below 1 or above 8000 can't be entered, and a starting size outside that range is
    // clamped by the spin box.
    box->setRange(1, kLargestSide);
    box->setSuffix(QStringLiteral(" pixels"));
    box->setValue(value);
    return box;
}

}  // namespace

std::optional<QSize> AskPictureSize(QWidget* parent, QSize shown) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PictureSizeDialog"));
    dialog.setWindowTitle(QStringLiteral("Save picture"));
    QSpinBox* width = SideBox(&dialog, "SpinWidth", shown.width());
    QSpinBox* height = SideBox(&dialog, "SpinHeight", shown.height());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("&Width:"), width);
    form->addRow(QStringLiteral("&Height:"), height);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Both sides are read only after the dialog is accepted; the boxes are children of the dialog
    // and are destroyed with it when the function returns.
    return QSize(width->value(), height->value());
}

}  // namespace zondar::ui
