#include "ui/common/content_colours.h"

#include <QPalette>
#include <QWidget>

namespace zondar::ui {

void UseContentColours(QWidget* area) {
    // Children without a role of their own take the Base background and so draw in Text:
    // background and text always come from the same theme, whatever it is.
    area->setAutoFillBackground(true);
    area->setBackgroundRole(QPalette::Base);
}

}  // namespace zondar::ui
