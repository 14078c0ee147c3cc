// The preview of the native window in its own process, for what a user cannot time from
// outside: another drawing asked for while a large tile is read, the preview closed during a
// read, a tile that cannot be read, and a box that meets no tile. Run under Wine with a display
// by tests/windows/window.sh, with a large tile and a small one; a box that goes with its job;
// prints each case and ends with
// status 1 when one fails.
//   window_preview LARGE.ntf SMALL.ntf
// The common controls' header wants windows.h, which the window's header brings, first.
// clang-format off
#include "win/preview_window.h"
// clang-format on

#include <cstdio>
#include <string>
#include <vector>

#include "core/site_box.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what, const std::wstring& seen = {}) {
    std::printf("%s: %s", ok ? "ok" : "FAILED", what);
    if (!ok && !seen.empty()) std::printf(" (got \"%s\")", zondar::win::Utf8(seen).c_str());
    std::printf("\n");
    if (!ok) ++failures;
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The preview's status line and title.
std::wstring Status(const zondar::win::TFormPreview& preview) {
    return zondar::win::TextOf(GetDlgItem(preview.Handle(), 108));
}
std::wstring Title(const zondar::win::TFormPreview& preview) {
    return zondar::win::TextOf(preview.Handle());
}
bool StartsWith(const std::wstring& text, const std::wstring& start) {
    return text.compare(0, start.size(), start) == 0;
}
bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

// What a timer does in the middle of a reading; the preview takes its messages meanwhile.
std::function<void()> duringReading;
void CALLBACK WhileReading(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (duringReading) duringReading();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace zondar;
    if (argc < 3) {
        std::fprintf(stderr, "window_preview: LARGE.ntf SMALL.ntf\n");
        return 2;
    }
    const std::string large = win::Utf8(argv[1]);
    const std::string small = win::Utf8(argv[2]);
    win::StartControls();
    FontTableMeasure measure;
    win::TFormPreview preview(nullptr, measure, [] { Pump(); });
    const std::vector<window::PreviewTile> tiles = {{{large}, "C:\\drawings\\large.dxf"},
                                                    {{small}, "C:\\drawings\\small.dxf"}};

    // The second drawing chosen while the first is read: the reading stops and the second is
    // shown.
    duringReading = [&preview] { preview.Load(1); };
    SetTimer(nullptr, 0, 50, WhileReading);
    preview.ShowTiles(tiles, true);
    Check(preview.Scene() != nullptr && Title(preview) == L"ZONDAR preview - small.dxf" &&
              StartsWith(Status(preview), L"C:\\drawings\\small.dxf, from "),
          "another drawing chosen during a reading is read instead", Status(preview));

    // Closed during a reading: hidden, holding no drawing, and it says it stopped.
    duringReading = [&preview] { PostMessageW(preview.Handle(), WM_CLOSE, 0, 0); };
    SetTimer(nullptr, 0, 50, WhileReading);
    const bool shown = preview.Load(0);
    Check(!shown && preview.Scene() == nullptr && !IsWindowVisible(preview.Handle()) &&
              Status(preview) == L"Preview stopped.",
          "closing the preview during a reading stops it and frees the drawing", Status(preview));

    // A tile that is not there: nothing shown, and why.
    preview.ShowTiles({{{"C:\\nowhere\\tq0000.ntf"}, "C:\\nowhere\\tq0000.dxf"}}, true);
    Check(
        preview.Scene() == nullptr && StartsWith(Status(preview), L"The drawing cannot be shown: "),
        "a tile that cannot be read is not shown, and the status says why", Status(preview));

    // A box beside every tile of the job: nothing written, and the status says why.
    preview.ShowTiles({{{small}, "C:\\drawings\\small.dxf"}}, true);
    preview.View().SetBox(SiteBox::FromCorners(100000, 100000, 100400, 100300));
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring site = std::wstring(folder) + L"zondar_preview_site.dxf";
    DeleteFileW(site.c_str());
    Check(!preview.SaveBox(site) && GetFileAttributesW(site.c_str()) == INVALID_FILE_ATTRIBUTES &&
              Contains(Status(preview), L"was not saved: no Land-Line tile meets the box"),
          "a box meeting no tile writes nothing and says why", Status(preview));

    // The box belongs to its job: the same drawings offered again keep it, another job's drop it.
    preview.View().SetBox(SiteBox::FromCorners(530100, 180100, 530200, 180200));
    preview.ShowTiles({{{small}, "C:\\drawings\\small.dxf"}}, true);
    const bool kept = preview.View().Box().has_value();
    preview.ShowTiles({{{small}, "C:\\other\\small.dxf"}}, true);
    Check(kept && !preview.View().Box() && !IsWindowEnabled(GetDlgItem(preview.Handle(), 103)) &&
              zondar::win::TextOf(GetDlgItem(preview.Handle(), 104)).empty(),
          "a box stays with its job's drawings and goes with another job");

    std::printf("window preview: %d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
