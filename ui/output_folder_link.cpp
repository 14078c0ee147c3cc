/*
 * Shows a rich-text link label that opens the folder given to ShowFolder through its opener, and
 * emits OpenFailed with that folder when the opener returns false.
 */
#include "ui/output_folder_link.h"

#include <QDesktopServices>
#include <QDir>

namespace zondar::ui {

OutputFolderLink::OutputFolderLink(QWidget* parent)
    : QLabel(parent), opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<a href=\"folder\">Open the output folder</a>"));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // With no focus policy, the link can be reached only by the mouse.
    setFocusPolicy(Qt::NoFocus);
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
    // The folder is turned back to forward slashes before it becomes a file URL.
    if (!opener_(QUrl::fromLocalFile(QDir::fromNativeSeparators(folder_)))) {
        emit OpenFailed(folder_);
    }
}

}  // namespace zondar::ui
