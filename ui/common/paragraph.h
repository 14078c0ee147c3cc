#pragma once

#include <QString>

class QLabel;

namespace zondar::ui {

// Sets `text`, its blanks kept, on a word-wrapped label as one paragraph whose lines lie 13
// pixels apart, the pitch of the window font, whatever face draws it: Wine's Tahoma declares
// 10 pixels at its 11-pixel size, which packs a paragraph's lines together on scaled screens.
void SetParagraph(QLabel* label, const QString& text);

}  // namespace zondar::ui
