/*
 * Shows a link to the output folder as a rich-text label. Activating its single anchor runs the
 * opener on the stored folder, and a failed open emits OpenFailed, with a flag telling whether the
 * desktop lacks a file manager. On Unix, the default opener first checks that xdg-open exists and
 * that xdg-mime names a default program for directories, and only then asks QDesktopServices. The
 * caption is rebuilt on every palette change, so the link colour follows the new palette.
 */
#include "ui/forms/output_folder_link.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QProcess>
#include <QStandardPaths>

#include "ui/common/readable_style.h"
#include "ui/common/window_text.h"

namespace zondar::ui {

namespace {

#ifdef Q_OS_UNIX
// Whether the desktop names a program for folders: xdg-open starts whatever it names, and
// with none it fails where no one sees it.
bool HasFileManager() {
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("inode/directory")});
    // A query that has not finished within five seconds, or that exits non-zero, counts as no file
    // manager.
    if (!query.waitForFinished(5000) || query.exitCode() != 0) return false;
    // Empty output from xdg-mime means no default is set for folders.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
#else
bool HasFileManager() { return true; }
#endif

bool OpenInFileManager(const QUrl& url) {
    return HasFileManager() && QDesktopServices::openUrl(url);
}

}  // namespace

OutputFolderLink::OutputFolderLink(QWidget* parent) : QLabel(parent), opener_(&OpenInFileManager) {
    setTextFormat(Qt::RichText);
    setText(ReadableLink(this, QStringLiteral("folder"),
                         Shown(window::text::WithoutMnemonic(window::text::kFolderLink))));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The anchor's href is not a real URL, so the label must not open it itself; activation goes
    // to Open instead.
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, [this] { Open(); });
    hide();
}

void OutputFolderLink::ShowFolder(const QString& folder) {
    folder_ = folder;
    setToolTip(QDir::toNativeSeparators(folder));
    show();
}

void OutputFolderLink::Open() {
    if (!opener_(QUrl::fromLocalFile(QDir::fromNativeSeparators(folder_)))) {
        // HasFileManager is checked again at the moment of failure, whatever opener is set, so the
        // flag reflects the desktop as it is now.
        emit OpenFailed(folder_, !HasFileManager());
    }
}

void OutputFolderLink::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        setText(ReadableLink(this, QStringLiteral("folder"),
                             Shown(window::text::WithoutMnemonic(window::text::kFolderLink))));
    }
}

}  // namespace zondar::ui
