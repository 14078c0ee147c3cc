#pragma once

#include <QLabel>
#include <QString>
#include <QUrl>
#include <functional>

namespace zondar::ui {

// A link to the folder that a job wrote into; a click opens it in the desktop's file manager.
// It takes no keyboard focus, so the window's Tab order stays as it was.
class OutputFolderLink : public QLabel {
    Q_OBJECT
public:
    // Opens a folder's URL; false when nothing could open it.
    using Opener = std::function<bool(const QUrl&)>;

    explicit OutputFolderLink(QWidget* parent = nullptr);

    // Shows the link to `folder`.
    void ShowFolder(const QString& folder);
    const QString& Folder() const { return folder_; }
    // Replaces what opens the folder, so that tests launch no file manager.
    void SetOpener(Opener opener) { opener_ = std::move(opener); }

signals:
    void OpenFailed(const QString& folder);

protected:
    // A new palette gives the link a new colour, readable on the new ground.
    void changeEvent(QEvent* event) override;

private:
    void Open();

    QString folder_;
    Opener opener_;
};

}  // namespace zondar::ui
