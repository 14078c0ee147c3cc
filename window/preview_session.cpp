#include "window/preview_session.h"

#include <utility>

#include "core/tile_selection.h"
#include "window/site_box_drag.h"

namespace zondar::window {

namespace {

// Marks the session busy for the life of a reading or a save, however it ends.
class BusyScope {
public:
    BusyScope(bool& busy, PreviewSessionDisplay& display) : busy_(busy), display_(display) {
        busy_ = true;
        display_.SetBusy(true);
    }
    ~BusyScope() {
        busy_ = false;
        display_.SetBusy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
    PreviewSessionDisplay& display_;
};

}  // namespace

PreviewSession::PreviewSession(Translator& translator, PreviewSessionDisplay& display)
    : translator_(translator), display_(display) {
    translator_.SetStopRequest(&stop_);
}

void PreviewSession::Offer(std::vector<PreviewTile> tiles, bool standard) {
    if (tiles != tiles_ || standard != standard_) display_.ForgetBox();
    tiles_ = std::move(tiles);
    standard_ = standard;
}

bool PreviewSession::Load(int index) {
    // The work under way ends first; the loop below, or the save, then reads this one.
    if (busy_) {
        pending_ = index;
        stop_.Request();
        return false;
    }
    bool shown = false;
    for (std::optional<int> next = index; next; next = std::exchange(pending_, std::nullopt)) {
        if (*next < 0 || static_cast<std::size_t>(*next) >= tiles_.size()) break;
        const PreviewTile tile = tiles_[static_cast<std::size_t>(*next)];
        display_.BeginDrawing(*next, tile);
        // The drawing on show goes before the next is read, so only one is ever held.
        display_.ShowScene(nullptr);
        scene_.reset();
        stop_.Clear();
        PreviewReading reading;
        {
            const BusyScope busy(busy_, display_);
            reading = ReadPreviewTiles(translator_, stop_, tile, standard_, display_);
        }
        shown = reading.scene != nullptr;
        if (!shown) {
            if (reading.stopped) {
                if (!pending_) display_.SetStatus(std::string(kPreviewStopped));
            } else {
                display_.SetStatus(CannotShowNote(reading));
            }
            continue;
        }
        scene_ = std::move(reading.scene);
        display_.ShowScene(scene_.get());
        display_.SetStatus(ShownNote(tile, reading, ChangedSinceDrawing(tile)));
    }
    pending_.reset();
    return shown;
}

// The box belongs to the job, not to the drawing on show: any of the job's tiles that meet it
// go into the site's drawing.
std::optional<JobResult> PreviewSession::SaveBox(const SiteBox& box, const std::string& path) {
    if (busy_) return std::nullopt;
    std::vector<std::vector<std::string>> drawings;
    for (const PreviewTile& tile : tiles_) {
        drawings.push_back(tile.ntfPaths);
        drawings.push_back(tile.jobFailures);
    }
    // Another drawing asked for meanwhile, or the preview closed, stops the save as it stops a
    // reading: a stopped site writes nothing, and the drawing asked for is read after it.
    stop_.Clear();
    display_.TakeErrors();
    JobResult result;
    {
        const BusyScope busy(busy_, display_);
        display_.SetStatus(SavingBoxNote(path));
        try {
            const TileSelection selection = SelectTiles(JobTiles(drawings), box);
            result = translator_.RunSite(selection, box, true, path, standard_);
        } catch (...) {
            display_.SetStatus({});
            throw;
        }
    }
    display_.SetStatus(SiteSaveNote(result, box, path));
    LoadPending();
    return result;
}

void PreviewSession::LoadPending() {
    if (const std::optional<int> next = std::exchange(pending_, std::nullopt)) Load(*next);
}

void PreviewSession::Close() {
    Stop();
    display_.ShowScene(nullptr);
    scene_.reset();
}

}  // namespace zondar::window
