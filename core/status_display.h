#pragma once

#include <string>

namespace zondar {

// What the translation run needs of a front end: the window shows these on its
// labels and progress bar, the command line on standard error.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    virtual void ShowTranslating(const std::string& path) = 0;
    virtual void ShowComplete() = 0;
    virtual void HideComplete() = 0;
    virtual void SetRecordsRead(int n) = 0;
    virtual void SetEntitiesCreated(int n) = 0;
    virtual void SetFilesTranslated(int n) = 0;
    virtual void SetProgressRange(int max) = 0;
    virtual void SetProgress(int position) = 0;
    virtual void SetSelectionEnabled(bool enabled) = 0;
    // Returns once the user has seen the message.
    virtual void ShowError(const std::string& message) = 0;
    // A failure of the tile `ntfPath` (empty for the checks of the job itself), for a display
    // that names the tile or holds the message back; others show the message alone.
    virtual void ShowFileError(const std::string& ntfPath, const std::string& message) {
        (void)ntfPath;
        ShowError(message);
    }
    virtual void PumpMessages() = 0;
};

// A display that shows nothing, for batch tools and tests that only want the files.
class SilentStatusDisplay : public StatusDisplay {
public:
    void ShowTranslating(const std::string&) override {}
    void ShowComplete() override {}
    void HideComplete() override {}
    void SetRecordsRead(int) override {}
    void SetEntitiesCreated(int) override {}
    void SetFilesTranslated(int) override {}
    void SetProgressRange(int) override {}
    void SetProgress(int) override {}
    void SetSelectionEnabled(bool) override {}
    void ShowError(const std::string&) override {}
    void PumpMessages() override {}
};

}  // namespace zondar
