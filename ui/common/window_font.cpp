#include "ui/common/window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace zondar::ui {

namespace {

// 8 points at 96 dots per inch.
constexpr int kWindowFontPixels = 11;

// The family that the font file holds; empty when it does not load.
QString RegisteredFamily(const QString& fontFile) {
    const int id = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families =
        id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return families.value(0);
}

QFont WindowFontOf(const QString& family) {
    QFont font;
    if (!family.isEmpty()) {
        font = QFont(family);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(kWindowFontPixels);
    font.setBold(false);
    return font;
}

}  // namespace

QFont LoadWindowFont(const QString& fontFile) { return WindowFontOf(RegisteredFamily(fontFile)); }

// Wine's bold Tahoma is only spaced wider, not heavier, so it stays unregistered and Qt
// emboldens the regular outlines instead.
QFont LoadScalableWindowFont(const QString& fontFile) {
    return WindowFontOf(RegisteredFamily(fontFile));
}

QFont WindowFontFor(qreal devicePixelRatio) {
    return devicePixelRatio > 1.0 ? LoadScalableWindowFont() : LoadWindowFont();
}

QFont DerivedFont(const QFont& base, int pixelHeight, bool bold) {
    QFont font = base;
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace zondar::ui
