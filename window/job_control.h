#pragma once

#include <string>
#include <string_view>

#include "core/stop_request.h"

namespace zondar::window {

// What the window's commands do around a job: Translate starts one or, while it runs, stops
// it; closing the window during a job asks first and closes once the job has ended. The job
// runs inside the window's handling of messages, so a second one never starts inside the first.
class JobControl {
public:
    // What a click on Translate means now: Stop asks the running job to end.
    enum class Click { Start, Stop };
    Click Translate();

    // The job has passed the window's own questions and starts; it runs until Ended.
    void Started();
    void Ended();
    bool Running() const { return running_; }

    // What a request to close the window means now.
    enum class Close { Now, Ask, Wait };
    Close CloseRequested() const;
    // The user answered the question Yes: the job stops and the window closes after it.
    void CloseConfirmed();
    bool CloseAfterJob() const { return closeAfterJob_; }

    const StopRequest& Stop() const { return stop_; }

private:
    StopRequest stop_;
    bool running_ = false;
    bool closeAfterJob_ = false;
};

}  // namespace zondar::window
