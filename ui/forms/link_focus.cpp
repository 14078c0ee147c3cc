/*
 * Installs a filter on a link label: when Tab or Backtab gives the label focus, the filter posts
 * that same key back to the label, which moves the focus on to the label's link. The filter is a
 * child of the label, so it lasts exactly as long as the label.
 */
#include "ui/forms/link_focus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

namespace zondar::ui {

namespace {

class LinkFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                // The label moves to its link on the key that brought the focus.
                const int key = reason == Qt::TabFocusReason ? Qt::Key_Tab : Qt::Key_Backtab;
                QCoreApplication::postEvent(watched,
                                            new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
            }
        }
        // Returning false lets every event, the focus event included, still reach the label.
        return false;
    }
};

}  // namespace

void HighlightLinkOnTab(QLabel* link) {
    link->setFocusPolicy(Qt::TabFocus);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->installEventFilter(new LinkFocus(link));
}

}  // namespace zondar::ui
