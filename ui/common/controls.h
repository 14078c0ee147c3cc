#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace zondar::ui {

// Controls are found by their names (tests and the tools that drive the windows look them up),
// so every window creates them named, through these helpers.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A one-line plain-text label at its place, sized to its text.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QPoint place);

// A button that is never the default one: Enter presses no button by itself.
QPushButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place,
                       const QString& hint = QString());

// Places `dialog` centred on `owner`, within the available area of the owner's screen.
void CentreOn(QWidget* dialog, const QWidget* owner);

}  // namespace zondar::ui
