#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>

namespace zondar::ui {

// The drive roots of the machine: the lettered drives on Windows, the one root elsewhere.
QStringList PlatformDrives();
// The drive among `drives` that holds `path`; the first one when none does.
int DriveOfPath(const QStringList& drives, const QString& path);

// The folder list of the output-folder dialog: the root of a drive, the folders from it down to
// the open folder, and the open folder's sub-folders, each on a line of its own. A double-click
// or the Enter key opens the folder of a line; highlighting a line alone opens nothing, but
// names the folder that the dialog takes.
class FolderList : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // Opens `path` and lists it; false, with the list unchanged, when it cannot be listed.
    bool OpenFolder(const QString& path);
    // The open folder, in native form, without a separator at the end except for a root.
    QString Directory() const { return directory_; }
    // The folder of the highlighted line, in the same form; the open folder when none is.
    QString HighlightedFolder() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The lines are always open, so they need no expand marks.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    void OpenItem(QTreeWidgetItem* item);

    QString directory_;
};

}  // namespace zondar::ui
