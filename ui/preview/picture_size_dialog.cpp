/*
 * Asks for the size of a picture to save in a modal dialog whose width and height start at the
 * shown view's size. While the proportions box stays checked, each side follows the other through
 * window::ProportionalSide. Each side box is wired to set the other, with the other's signals
 * blocked during the update so that the change doesn't bounce back. Cancel or closing gives no
 * size, and acceptance gives both values as they stand.
 */
#include "ui/preview/picture_size_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>

#include "window/picture_size.h"
#include "window/preview_texts.h"

namespace zondar::ui {

namespace {

constexpr int kLargestSide = window::kLargestPictureSide;

QString Text(std::string_view text) {
    // The view need not end in a null, so its length is passed along with it.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QSpinBox* SideBox(QWidget* parent, const char* name, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(1, kLargestSide);
    // The unit follows the number after a single space.
    box->setSuffix(u' ' + Text(window::kPixelsUnit));
    box->setValue(value);
    return box;
}

}  // namespace

std::optional<QSize> AskPictureSize(QWidget* parent, QSize shown) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PictureSizeDialog"));
    dialog.setWindowTitle(Text(window::kSavePictureTitle));
    QSpinBox* width = SideBox(&dialog, "SpinWidth", shown.width());
    QSpinBox* height = SideBox(&dialog, "SpinHeight", shown.height());
    // A picture of another shape would show the view with bands beside it: unless the user
    // unlocks them, the sides keep the view's proportions.
    auto* keep = new QCheckBox(Text(window::kKeepProportionsCaption), &dialog);
    keep->setObjectName(QStringLiteral("CheckKeepProportions"));
    keep->setChecked(true);
    // byWidth says which shown side the changed box stands for, so ProportionalSide always gets
    // the changed side's shown length first and the other side's second.
    const auto follow = [keep, shown](QSpinBox* changed, QSpinBox* other, bool byWidth) {
        QObject::connect(changed, &QSpinBox::valueChanged, other, [=](int side) {
            if (!keep->isChecked()) return;
            // Without the blocker, setting the other box would fire that box's own handler and
            // recompute the box the user is changing.
            const QSignalBlocker quiet(other);
            other->setValue(
                byWidth
                    ? window::ProportionalSide(side, shown.width(), shown.height(), kLargestSide)
                    : window::ProportionalSide(side, shown.height(), shown.width(), kLargestSide));
        });
    };
    follow(width, height, true);
    follow(height, width, false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(Text(window::kPictureWidthCaption), width);
    form->addRow(Text(window::kPictureHeightCaption), height);
    // An empty label keeps the check box in the field column, under the two side boxes.
    form->addRow(QString(), keep);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // With the proportions box unchecked, the sides may be any pair from 1 to the largest side.
    return QSize(width->value(), height->value());
}

}  // namespace zondar::ui
