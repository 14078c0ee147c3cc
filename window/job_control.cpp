#include "window/job_control.h"

namespace zondar::window {

JobControl::Click JobControl::Translate() {
    if (!running_) return Click::Start;
    stop_.Request();
    return Click::Stop;
}

void JobControl::Started() {
    stop_.Clear();
    running_ = true;
    // A close asked during an earlier job was answered by that job's end.
    closeAfterJob_ = false;
}

void JobControl::Ended() { running_ = false; }

JobControl::Close JobControl::CloseRequested() const {
    if (!running_) return Close::Now;
    // Asked once: the job is already stopping for the close.
    return closeAfterJob_ ? Close::Wait : Close::Ask;
}

void JobControl::CloseConfirmed() {
    closeAfterJob_ = true;
    stop_.Request();
}

}  // namespace zondar::window
