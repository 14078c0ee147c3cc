/*
 * Builds the window font. It registers a font file with Qt and takes the first family the file
 * provides; when the file will not load or has no family, it falls back to the system's general
 * font hinted sans-serif. Either font is then fixed at 11 pixels and regular weight. DerivedFont
 * copies any font at another pixel height and weight.
 */
#include "ui/window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace zondar::ui {

namespace {
// 8 points at 96 dots per inch.
constexpr int kWindowFontPixels = 11;
}  // namespace

QFont LoadWindowFont(const QString& fontFile) {
    const int id = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families =
        id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    QFont font;
    if (!families.isEmpty()) {
        font = QFont(families.first());
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(kWindowFontPixels);
    // Cleared so that a bold weight carried by the family or the system font does not reach the
    // window font.
    font.setBold(false);
    return font;
}

QFont DerivedFont(const QFont& base, int pixelHeight, bool bold) {
    QFont font = base;
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace zondar::ui
