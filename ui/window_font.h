#pragma once

#include <QFont>
#include <QString>

namespace zondar::ui {

// Where Debian's fonts-wine puts the classic dialog font; it lies outside the font search path.
inline const QString kWineSansSerifFile = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");

// Registers the dialog font from its file and returns the 8-point window font: "MS Sans Serif"
// when the file loads, otherwise the platform's sans-serif font at the same size.
QFont LoadWindowFont(const QString& fontFile = kWineSansSerifFile);

// The window font at another character height in pixels, bold or regular.
QFont DerivedFont(const QFont& base, int pixelHeight, bool bold);

}  // namespace zondar::ui
