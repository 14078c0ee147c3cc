/*
 * Wraps the output box's rules from the window layer for Qt strings. Each function converts its
 * QString arguments to the core's byte form, calls the window function of the same name and
 * converts the result back. ToCorePath and FromCorePath are the two ends of every such crossing,
 * so a path goes out and comes back in the same encoding. OutputFolderOf is the only function that
 * adds work of its own, resolving the folder with QFileInfo.
 */
#include "ui/forms/output_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/output_naming.h"
#include "window/output_box.h"

namespace zondar::ui {

// On Windows the core takes paths as UTF-8 and hands them to the system's wide calls; Qt's
// encodeName would give the ANSI code page there.
std::string ToCorePath(const QString& path) {
#ifdef Q_OS_WIN
    // toStdString gives UTF-8.
    return path.toStdString();
#else
    // encodeName uses the local file name encoding.
    return QFile::encodeName(path).toStdString();
#endif
}

QString FromCorePath(const std::string& path) {
#ifdef Q_OS_WIN
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

std::vector<std::string> ToCorePaths(const QStringList& paths) {
    std::vector<std::string> core;
    core.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& path : paths) core.push_back(ToCorePath(path));
    return core;
}

QString SingleOutputText(const QString& ntfPath) {
    return FromCorePath(window::SingleOutputText(ToCorePath(ntfPath)));
}

std::string AutoOutputText(std::string_view firstNtfPath, PathStyle style) {
    return window::AutoOutputText(firstNtfPath, style);
}

QString BatchOutputText(const QString& firstNtfPath) {
    return FromCorePath(window::AutoOutputText(ToCorePath(firstNtfPath)));
}

QString FolderOutputText(const QString& folder) {
    return FromCorePath(window::FolderOutputText(ToCorePath(folder)));
}

bool MergesIntoOneDrawing(const QString& outputText, int fileCount) {
    return window::MergesIntoOneDrawing(ToCorePath(outputText), fileCount);
}

std::string JobOutput(const QString& outputText, int fileCount) {
    return window::JobOutput(ToCorePath(outputText), fileCount);
}

QString FolderOfOutputText(const QString& text) {
    return FromCorePath(window::FolderOfOutputText(ToCorePath(text)));
}

QString OutputFolderOf(const QString& outputText) {
    // An empty text names no folder, so it returns empty before QFileInfo sees it.
    if (outputText.isEmpty()) return {};
    const QString batch = FolderOfOutputText(outputText);
    // A batch text already names its folder, so that folder itself is made absolute; a single
    // drawing's text names a file, so the file's containing folder is taken instead.
    const QString folder = batch.isEmpty() ? QFileInfo(outputText).absolutePath()
                                           : QFileInfo(batch).absoluteFilePath();
    // cleanPath removes "." and ".." parts and doubled separators before the result is given back
    // in native form.
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

QString WithDxfExtension(const QString& name) {
    return FromCorePath(window::WithDxfExtension(ToCorePath(name)));
}

}  // namespace zondar::ui
