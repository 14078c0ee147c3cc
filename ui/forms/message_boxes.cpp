/*
 * Builds the window's modal message boxes. Most boxes go through one helper that sets plain text
 * and application modality, and each Show call creates a box, runs it with exec and lets the
 * unique_ptr destroy it on return. Error and warning boxes take their titles from the window
 * texts, while failure and question boxes carry the application title. The Create functions return
 * the box unshown, so that its settings can be looked at.
 */
#include "ui/forms/message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/common/app_info.h"
#include "window/texts.h"

namespace zondar::ui {

namespace {

// Plain text keeps a message that looks like markup, such as a path with angle brackets, from
// being drawn as rich text; application modality blocks every window of the program until the box
// is dismissed.
std::unique_ptr<QMessageBox> CreateBox(QWidget* parent, const QString& title,
                                       const QString& message,
                                       QMessageBox::Icon icon = QMessageBox::Critical) {
    // Ok is the only standard button; ShowBatchFailure adds its own button beside it.
    auto box = std::make_unique<QMessageBox>(icon, title, message, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

}  // namespace

std::unique_ptr<QMessageBox> QtMessageBoxes::CreateErrorBox(QWidget* parent,
                                                            const QString& message) {
    return CreateBox(parent, QString::fromUtf8(window::text::kErrorTitle), message);
}

std::unique_ptr<QMessageBox> QtMessageBoxes::CreateWarningBox(QWidget* parent,
                                                              const QString& message) {
    return CreateBox(parent, QString::fromUtf8(window::text::kWarningTitle), message,
                     QMessageBox::Warning);
}

void QtMessageBoxes::ShowWarning(QWidget* parent, const QString& message) {
    CreateWarningBox(parent, message)->exec();
}

std::unique_ptr<QMessageBox> QtMessageBoxes::CreateFailureBox(QWidget* parent,
                                                              const QString& message) {
    // Same critical icon as the error box, but the title is the application title instead of the
    // error title.
    return CreateBox(parent, kAppTitle, message);
}

void QtMessageBoxes::ShowError(QWidget* parent, const QString& message) {
    CreateErrorBox(parent, message)->exec();
}

void QtMessageBoxes::ShowFailure(QWidget* parent, const QString& message) {
    CreateFailureBox(parent, message)->exec();
}

bool QtMessageBoxes::ShowBatchFailure(QWidget* parent, const QString& message,
                                      const QString& goOn) {
    const auto box = CreateErrorBox(parent, message);
    QPushButton* goOnButton = box->addButton(goOn, QMessageBox::AcceptRole);
    // The object name lets the added button be found by name.
    goOnButton->setObjectName(QStringLiteral("ButtonGoOn"));
    // OK, which stops at the next failure again, stays the answer of Enter.
    box->setDefaultButton(QMessageBox::Ok);
    box->exec();
    // Any way of closing the box other than the added button, Escape included, gives false.
    return box->clickedButton() == goOnButton;
}

bool QtMessageBoxes::Ask(QWidget* parent, const QString& question) {
    // Built here without CreateBox, so that it can have Yes and No buttons; the same plain text
    // and modality are set by hand.
    QMessageBox box(QMessageBox::Question, kAppTitle, question, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // No is the answer that changes nothing, so Enter gives it.
    box.setDefaultButton(QMessageBox::No);
    // Anything but Yes, including Escape or closing the box, counts as No.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace zondar::ui
