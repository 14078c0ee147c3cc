#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "core/output_naming.h"

namespace zondar::ui {

// Paths cross into the core as the bytes the file system uses.
std::string ToCorePath(const QString& path);
QString FromCorePath(const std::string& path);
std::vector<std::string> ToCorePaths(const QStringList& paths);

// The output box's rules live in window/output_box.h; these take and give the window's texts.

// The output text proposed for one NTF file: its last four characters replaced by ".dxf".
QString SingleOutputText(const QString& ntfPath);
// The output text of a batch: the folder part of the first file, a separator and "<auto>",
// which stands for the name each drawing takes after its tile.
std::string AutoOutputText(std::string_view firstNtfPath, PathStyle style = PathStyle::Native);
QString BatchOutputText(const QString& firstNtfPath);
// The output text for a folder chosen for a batch.
QString FolderOutputText(const QString& folder);
// The folder of a batch's output text, as FolderOutputText took it; empty for any other text.
QString FolderOfOutputText(const QString& text);

// The folder that a job with this output text writes into: the folder of a batch, or the
// folder part of a single drawing's name, made absolute; empty for an empty text.
QString OutputFolderOf(const QString& outputText);

// Whether the job of several files writes one drawing of them all: its output text names a
// drawing rather than a batch's folder and "<auto>".
bool MergesIntoOneDrawing(const QString& outputText, int fileCount);

// What the job takes from the output text: the drawing of one file or of a merge, the folder
// of a batch.
std::string JobOutput(const QString& outputText, int fileCount);

// A name confirmed in the save dialog: kept when its last full stop comes after its last
// separator, otherwise ".dxf" is added. Whatever the extension is, it stays.
QString WithDxfExtension(const QString& name);

}  // namespace zondar::ui
