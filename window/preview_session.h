#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/job_result.h"
#include "core/site_box.h"
#include "core/stop_request.h"
#include "core/translator.h"
#include "window/preview_reading.h"
#include "window/preview_scene.h"
#include "window/preview_tiles.h"

namespace zondar::window {

// What a preview window shows of the drawings it is offered and the one it reads and holds.
class PreviewSessionDisplay : public PreviewReadingDisplay {
public:
    // The drawing at `index` of those offered is about to be read: the window shows it chosen
    // and names it in its title, and lets go of the drawing on show.
    virtual void BeginDrawing(int index, const PreviewTile& tile) = 0;
    // A reading or a save under way: the window offers nothing that would start another.
    virtual void SetBusy(bool busy) = 0;
    // The drawing read, to show with its layers; none shows nothing.
    virtual void ShowScene(const PreviewScene* scene) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // The box drawn over the drawings of another job goes with them.
    virtual void ForgetBox() = 0;
};

// The drawings a job offers to its preview, and the one drawing the preview holds: a drawing
// asked for while another is read (or while a box is saved) stops that work, and is read once
// it has ended, so only one drawing is ever held and the latest wish wins. The translator's
// display is the window's; the session gives it its stop request.
class PreviewSession {
public:
    PreviewSession(Translator& translator, PreviewSessionDisplay& display);

    // The drawings of a job, with paths as the window names them, to read with standard or
    // descriptive layer names. A box belongs to one job: offered the drawings of another, the
    // window forgets the box it holds, while the same drawings offered again keep it.
    void Offer(std::vector<PreviewTile> tiles, bool standard);
    const std::vector<PreviewTile>& Tiles() const { return tiles_; }

    // Reads the drawing at `index` and shows it; false when its tiles cannot be read or the
    // reading was stopped, and the status says why.
    bool Load(int index);

    // Writes the job's tiles that meet `box`, cut to it, to `path` as ntf2dxf --merge --box
    // --clip (with --descriptive for descriptive names) writes them; the job's tiles that
    // failed are tried too, and named when they fail again. The status then says what was
    // saved, and what was left out, or why nothing was. None while a drawing is read.
    std::optional<JobResult> SaveBox(const SiteBox& box, const std::string& path);

    // Whether a drawing is being read or a box saved.
    bool Busy() const { return busy_; }
    // Stops what is under way, as when the program ends.
    void Stop() {
        if (busy_) stop_.Request();
    }
    // Stops what is under way and lets go of the drawing, as a closed preview holds none.
    void Close();

    const PreviewScene* Scene() const { return scene_.get(); }

private:
    // The drawing asked for during a save, read once the save has ended.
    void LoadPending();

    Translator& translator_;
    PreviewSessionDisplay& display_;
    StopRequest stop_;
    std::vector<PreviewTile> tiles_;
    bool standard_ = true;
    std::unique_ptr<PreviewScene> scene_;
    bool busy_ = false;
    std::optional<int> pending_;  // a drawing asked for while busy
};

}  // namespace zondar::window
