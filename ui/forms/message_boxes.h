#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace zondar::ui {

// The modal message boxes of the window, behind an interface so that tests can dismiss them.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // An error the user can correct, such as a missing selection; returns once dismissed.
    virtual void ShowError(QWidget* parent, const QString& message) = 0;
    // A warning about work that was done, such as a tile translated with something mended.
    virtual void ShowWarning(QWidget* parent, const QString& message) = 0;
    // The report of a failure that escaped a command, titled with the application title;
    // returns once dismissed.
    virtual void ShowFailure(QWidget* parent, const QString& message) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Ask(QWidget* parent, const QString& question) = 0;
    // A failure in a batch, with OK and a button `goOn` that lets the batch go on without
    // stopping for further failures; true for the latter.
    virtual bool ShowBatchFailure(QWidget* parent, const QString& message, const QString& goOn) {
        (void)goOn;
        ShowError(parent, message);
        return false;
    }
};

class QtMessageBoxes : public MessageBoxes {
public:
    void ShowError(QWidget* parent, const QString& message) override;
    void ShowWarning(QWidget* parent, const QString& message) override;
    void ShowFailure(QWidget* parent, const QString& message) override;
    bool Ask(QWidget* parent, const QString& question) override;
    bool ShowBatchFailure(QWidget* parent, const QString& message, const QString& goOn) override;

    // The boxes as shown, for a look at their settings.
    static std::unique_ptr<QMessageBox> CreateErrorBox(QWidget* parent, const QString& message);
    static std::unique_ptr<QMessageBox> CreateWarningBox(QWidget* parent, const QString& message);
    static std::unique_ptr<QMessageBox> CreateFailureBox(QWidget* parent, const QString& message);
};

}  // namespace zondar::ui
