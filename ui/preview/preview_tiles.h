#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "core/job_result.h"
#include "window/preview_tiles.h"

namespace zondar::ui {

// A drawing that a job wrote, and the tiles it was translated from, in order: one, or several
// for a drawing of several tiles; and the tiles of its job that failed (window::PreviewTile).
struct PreviewTile {
    QStringList ntfPaths;
    QString dxfPath;
    QStringList jobFailures = {};

    bool operator==(const PreviewTile&) const = default;
};

PreviewTile FromWindowTile(const window::PreviewTile& tile);
window::PreviewTile ToWindowTile(const PreviewTile& tile);

// The drawings a job left, as the window layer finds them (window::PreviewTilesOf).
QList<PreviewTile> PreviewTilesOf(const std::vector<std::string>& inputs, const std::string& output,
                                  const JobResult& result);

// The one drawing of a merging job and the tiles that went into it (window::MergedPreviewTile).
PreviewTile MergedPreviewTile(const std::vector<std::string>& inputs, const std::string& output,
                              const JobResult& result);

}  // namespace zondar::ui
