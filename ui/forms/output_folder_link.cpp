#include "ui/forms/output_folder_link.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>

#include "ui/common/readable_style.h"

namespace zondar::ui {

OutputFolderLink::OutputFolderLink(QWidget* parent)
    : QLabel(parent), opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setTextFormat(Qt::RichText);
    setText(ReadableLink(this, QStringLiteral("folder"), QStringLiteral("Open the output folder")));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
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
    if (!opener_(QUrl::fromLocalFile(QDir::fromNativeSeparators(folder_)))) {
        emit OpenFailed(folder_);
    }
}

void OutputFolderLink::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        setText(
            ReadableLink(this, QStringLiteral("folder"), QStringLiteral("Open the output folder")));
    }
}

}  // namespace zondar::ui
