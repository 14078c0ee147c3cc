#pragma once

#include <string>

#include "core/status_display.h"
#include "window/main_flow.h"

namespace zondar::window {

// A main window's status display: what the job reports goes to the window's flow, which keeps
// it in the state and paces what is drawn. Each window is one, attached to its flow once the
// flow exists.
class FlowStatusDisplay : public StatusDisplay {
public:
    void Attach(MainFlow& flow) { flow_ = &flow; }

    void ShowTranslating(const std::string& path) override { flow_->ShowTranslating(path); }
    // The note of the outcome comes with the job's result, from the flow.
    void ShowComplete() override {}
    void HideComplete() override {}
    void SetRecordsRead(int n) override { flow_->SetRecordsRead(n); }
    void SetEntitiesCreated(int n) override { flow_->SetEntitiesCreated(n); }
    void SetFilesTranslated(int n) override { flow_->SetFilesTranslated(n); }
    void SetProgressRange(int max) override { flow_->SetProgressRange(max); }
    void SetProgress(int position) override { flow_->SetProgress(position); }
    void SetSelectionEnabled(bool enabled) override { flow_->SetSelectionEnabled(enabled); }
    void ShowError(const std::string& message) override { flow_->ShowError(message); }
    void ShowFileError(const std::string& ntfPath, const std::string& message) override {
        flow_->ShowFileError(ntfPath, message);
    }
    void PumpMessages() override { flow_->PumpMessages(); }

private:
    MainFlow* flow_ = nullptr;
};

}  // namespace zondar::window
