#pragma once

#include "win/controls.h"
#include "win/window_base.h"

namespace zondar::win {

// The About box: the program's icon, name, description, version and terms; OK closes it.
// No button in its title bar, and neither Enter nor Escape closes it.
class TFormAbout : public WindowBase {
public:
    explicit TFormAbout(HWND owner);
    ~TFormAbout() override;

    // Shows the box centred on the screen; returns when OK has closed it.
    void ShowModal();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayOut(int dpi);
    void DeleteFonts();

    HWND owner_;
    bool closed_ = false;
    Scale scale_;
    HFONT font_ = nullptr;
    HFONT titleFont_ = nullptr;
    HFONT boldFont_ = nullptr;
    HICON icon_ = nullptr;
    HWND Image1 = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND LabelVersion = nullptr;
    HWND Label4 = nullptr;
    HWND ButtonOK = nullptr;
};

}  // namespace zondar::win
