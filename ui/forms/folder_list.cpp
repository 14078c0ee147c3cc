/*
 * Shows one open folder as a tree: the chain of folders from the root down, each nested in the
 * previous one, with the open folder's subfolders under its item. OpenFolder rebuilds the whole
 * tree on every call, and a double click or Enter on an item reopens the tree at that item's path.
 * HighlightedFolder returns the selected item's path, or the open folder when nothing is selected.
 */
#include "ui/forms/folder_list.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace zondar::ui {

namespace {

// This role holds each item's absolute path, which OpenItem and HighlightedFolder read back.
constexpr int kPathRole = Qt::UserRole;

// The folders from the root down to `folder`, each as a full path.
QStringList FolderChain(const QString& folder) {
    QStringList chain;
    QDir dir(folder);
    chain.prepend(dir.absolutePath());
    while (dir.cdUp()) chain.prepend(dir.absolutePath());
    return chain;
}

QString DisplayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A root has no file name, so it shows its native path instead.
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

}  // namespace

QStringList PlatformDrives() {
    QStringList drives;
    for (const QFileInfo& drive : QDir::drives()) drives << drive.absoluteFilePath();
    // When QDir lists no drives, the root path is the only entry, so the list is never empty.
    if (drives.isEmpty()) drives << QDir::rootPath();
    return drives;
}

int DriveOfPath(const QStringList& drives, const QString& path) {
    const QString absolute = QDir(path).absolutePath();
    for (int i = 0; i < drives.size(); ++i) {
        // The first drive that prefixes the path wins, ignoring case; a path under no drive falls
        // back to index 0.
        if (absolute.startsWith(drives[i], Qt::CaseInsensitive)) return i;
    }
    return 0;
}

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(12);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenItem(item); });
}

bool FolderList::OpenFolder(const QString& path) {
    const QDir dir(path);
    // A missing or unreadable folder leaves the tree and directory_ untouched and returns false.
    if (path.isEmpty() || !dir.exists() || !dir.isReadable()) return false;
    const QString open = dir.absolutePath();
    const QStringList subFolders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parentItem = nullptr;
    for (const QString& folder : FolderChain(open)) {
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
        item->setText(0, DisplayName(folder));
        item->setIcon(0, openIcon);
        item->setData(0, kPathRole, folder);
        parentItem = item;
    }
    for (const QString& name : subFolders) {
        auto* item = new QTreeWidgetItem(parentItem);
        item->setText(0, name);
        item->setIcon(0, closedIcon);
        item->setData(0, kPathRole, dir.absoluteFilePath(name));
    }
    expandAll();
    // The open folder, which is the chain's last item, becomes the current item.
    setCurrentItem(parentItem);
    scrollToItem(parentItem);
    directory_ = QDir::toNativeSeparators(open);
    return true;
}

QString FolderList::HighlightedFolder() const {
    const QList<QTreeWidgetItem*> highlighted = selectedItems();
    if (highlighted.isEmpty()) return directory_;
    return QDir::toNativeSeparators(highlighted.first()->data(0, kPathRole).toString());
}

void FolderList::OpenItem(QTreeWidgetItem* item) {
    if (item) OpenFolder(item->data(0, kPathRole).toString());
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenItem(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace zondar::ui
