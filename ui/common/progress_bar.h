#pragma once

#include <QProgressBar>

namespace zondar::ui {

// The job's progress bar. The job moves it after every record and the window draws its state
// for every tile, and the widget repaints itself at once on every visible move, which costs far
// more than translating a record; so a move reaches the widget only when the window next handles
// its messages, or at once for an empty or a full bar.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

    void MoveTo(int position);
    // The last position the job asked for.
    int Position() const { return position_; }

private:
    // Shows the last position asked for.
    void Catch();

    int position_ = 0;
    bool catchPending_ = false;
};

}  // namespace zondar::ui
