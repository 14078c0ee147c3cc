/*
 * Converts paths between Qt strings and the core's byte form, and builds the output box's texts: a
 * single file's drawing name, a batch's "<auto>" text, and the readings of a text back into a
 * job's output and its folder. A batch text is recognised only by ending in the native separator
 * followed by "<auto>", so FolderOutputText, MergesIntoOneDrawing, JobOutput and
 * FolderOfOutputText all hang on that same ending.
 */
#include "ui/output_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/output_naming.h"

namespace zondar::ui {

namespace {
const QString kAutoName = QStringLiteral("<auto>");
}  // namespace

// On Windows the core takes paths as UTF-8 and hands them to the system's wide calls; Qt's
// encodeName would give the ANSI code page there.
std::string ToCorePath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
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
    return FromCorePath(SingleOutputPath(ToCorePath(ntfPath)));
}

std::string AutoOutputText(std::string_view firstNtfPath, PathStyle style) {
    return FolderPart(firstNtfPath, style) + Separator(style) + "<auto>";
}

QString BatchOutputText(const QString& firstNtfPath) {
    return FromCorePath(AutoOutputText(ToCorePath(firstNtfPath)));
}

QString FolderOutputText(const QString& folder) {
    // The folder is used as given, so a folder that already ends in a separator gets a second one.
    return folder + FromCorePath(Separator()) + kAutoName;
}

bool MergesIntoOneDrawing(const QString& outputText, int fileCount) {
    // A single file never merges. With several files, a text that doesn't end in the separator and
    // "<auto>" names one drawing for all of them: on Posix, 3 files with "/out/all.dxf" merge,
    // while 3 files with "/out/<auto>" do not.
    return fileCount > 1 && !outputText.isEmpty() &&
           !outputText.endsWith(FromCorePath(Separator()) + kAutoName);
}

std::string JobOutput(const QString& outputText, int fileCount) {
    const std::string text = ToCorePath(outputText);
    // A batch job gets only the folder part, so "<auto>" is dropped; a single file or a merge
    // passes the text whole.
    return fileCount > 1 && !MergesIntoOneDrawing(outputText, fileCount) ? FolderPart(text) : text;
}

QString FolderOfOutputText(const QString& text) {
    const QString end = FromCorePath(Separator()) + kAutoName;
    // A text that is only the separator and "<auto>" has nothing in front of them, so it yields no
    // folder: "/<auto>" gives empty.
    if (!text.endsWith(end) || text.size() == end.size()) return {};
    return text.chopped(end.size());
}

QString OutputFolderOf(const QString& outputText) {
    if (outputText.isEmpty()) return {};
    const QString batch = FolderOfOutputText(outputText);
    const QString folder = batch.isEmpty() ? QFileInfo(outputText).absolutePath()
                                           : QFileInfo(batch).absoluteFilePath();
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

QString WithDxfExtension(const QString& name) {
    // On Windows, a backslash and a drive colon also end a name's folder part.
    const QString ends = ResolvedStyle(PathStyle::Native) == PathStyle::Windows
                             ? QStringLiteral(".\\/:")
                             : QStringLiteral("./");
    // The scan goes back from the end to the first full stop or separator, and a full stop found
    // first means an extension is present: "out.v2/plan" meets "/" first and becomes
    // "out.v2/plan.dxf", while "plan.DWG" stays as it is.
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (ends.contains(name[i])) {
            if (name[i] == u'.') return name;
            break;
        }
    }
    return name + QStringLiteral(".dxf");
}

}  // namespace zondar::ui
