#pragma once

class QWidget;

namespace zondar::ui {

// Paints `area` in the theme's content colours, the pair that list and edit boxes use: its
// background and, through the roles its children inherit, the text on it. A light theme gives
// white with black text, a dark one a dark ground with light text; both read.
void UseContentColours(QWidget* area);

}  // namespace zondar::ui
