#include "ui/common/controls.h"

#include <QLabel>
#include <QPushButton>

namespace zondar::ui {

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QPoint place) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    label->move(place);
    label->adjustSize();
    return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place,
                       const QString& hint) {
    auto* button = Named(new QPushButton(text, parent), name);
    button->setGeometry(place);
    if (!hint.isEmpty()) button->setToolTip(hint);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace zondar::ui
