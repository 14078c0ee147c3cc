#pragma once

#include <QLabel>
#include <QString>
#include <QUrl>
#include <functional>

namespace zondar::ui {

// A link to the folder that a job wrote into; a click opens it in the desktop's file manager.
// Tab visits it when shown, and Enter opens the folder.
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
    // Opens the folder in the desktop's file manager, as a click on the link does.
    void Open();

signals:
    // `noFileManager` when the desktop has no file manager to start for a folder.
    void OpenFailed(const QString& folder, bool noFileManager);

protected:
    // A new palette gives the link a new colour, readable on the new ground.
    void changeEvent(QEvent* event) override;

private:
    QString folder_;
    Opener opener_;
};

}  // namespace zondar::ui
