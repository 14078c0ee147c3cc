/*
 * Builds the named labels and buttons that the windows place at fixed spots, and centres a dialog
 * on its owner by passing both frames and the screen's free area to the window layer's placement
 * rule.
 */
#include "ui/common/controls.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "window/placement.h"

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
    // Both flags are off because an auto-default button becomes the default whenever it takes
    // focus, and Enter would then press it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void CentreOn(QWidget* dialog, const QWidget* owner) {
    const QScreen* screen = owner->screen();
    // Without a screen there is no free area to keep the dialog within, so the dialog stays where
    // it is.
    if (!screen) return;
    const QRect frame = owner->frameGeometry();
    const QRect area = screen->availableGeometry();
    const QSize size = dialog->frameGeometry().size();
    const window::ScreenRect place =
        window::CentredOn({frame.x(), frame.y(), frame.width(), frame.height()}, size.width(),
                          size.height(), {area.x(), area.y(), area.width(), area.height()});
    dialog->move(place.Left, place.Top);
}

}  // namespace zondar::ui
