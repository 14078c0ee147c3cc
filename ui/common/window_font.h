#pragma once

#include <QFont>
#include <QString>

namespace zondar::ui {

// Where Debian's fonts-wine puts the classic dialog font; it lies outside the font search path.
inline const QString kWineSansSerifFile = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");
// The scalable face that followed it, with near metrics, in the same package.
inline const QString kWineTahomaFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");

// Registers the dialog font from its file and returns the 8-point window font: "MS Sans Serif"
// when the file loads, otherwise the platform's sans-serif font at the same size.
QFont LoadWindowFont(const QString& fontFile = kWineSansSerifFile);

// The same window font in a scalable face, "Tahoma" when its file loads, otherwise the
// platform's sans-serif font; for screens where a bitmap strike would be blown up.
QFont LoadScalableWindowFont(const QString& fontFile = kWineTahomaFile);

// The window font for screens of this device pixel ratio: the bitmap font draws crisply only
// at a ratio of 1, so anything above takes the scalable face.
QFont WindowFontFor(qreal devicePixelRatio);

// The window font at another character height in pixels, bold or regular.
QFont DerivedFont(const QFont& base, int pixelHeight, bool bold);

}  // namespace zondar::ui
