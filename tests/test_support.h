#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/status_display.h"

namespace zondar::test {

// Records every call the translation makes on its display, one text per call.
class RecordingDisplay : public StatusDisplay {
public:
    void ShowTranslating(const std::string& path) override { Log("ShowTranslating " + path); }
    void ShowComplete() override { Log("ShowComplete"); }
    void HideComplete() override { Log("HideComplete"); }
    void SetRecordsRead(int n) override { Log("SetRecordsRead " + std::to_string(n)); }
    void SetEntitiesCreated(int n) override { Log("SetEntitiesCreated " + std::to_string(n)); }
    void SetFilesTranslated(int n) override { Log("SetFilesTranslated " + std::to_string(n)); }
    void SetProgressRange(int max) override { Log("SetProgressRange " + std::to_string(max)); }
    void SetProgress(int position) override { Log("SetProgress " + std::to_string(position)); }
    void SetSelectionEnabled(bool on) override { Log(on ? "SelectionOn" : "SelectionOff"); }
    void ShowError(const std::string& message) override {
        errors.push_back(message);
        Log("ShowError " + message);
    }
    void PumpMessages() override { ++pumps; }

    // The calls whose text starts with prefix, in order.
    std::vector<std::string> Calls(const std::string& prefix) const;

    std::vector<std::string> calls;
    std::vector<std::string> errors;
    int pumps = 0;

private:
    void Log(std::string text) { calls.push_back(std::move(text)); }
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// The lines of a DXF text, split at CR LF; every line of a drawing ends with one, so text after
// the last is a failure of the test.
std::vector<std::string> DxfLines(const std::string& dxf);

// An NTF tile from its records: each one a line ended by CR LF, with a section header of the
// given scale and origin in front and "99" behind.
std::string Tile(const std::vector<std::string>& records, int scale = 1250,
                 long long xOrigin = 530000, long long yOrigin = 180000, int multiplier = 10);

// The section header record of a tile, as its three physical lines.
std::string SectionHeader(int scale, long long xOrigin, long long yOrigin, int multiplier);

}  // namespace zondar::test
