#pragma once

class QLabel;

namespace zondar::ui {

// A link label that Tab reaches highlights its link at once, so that one Tab stops on it and
// Enter opens it; a label on its own takes a second Tab to reach the link within it.
void HighlightLinkOnTab(QLabel* link);

}  // namespace zondar::ui
