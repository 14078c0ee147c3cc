/*
 * Builds the fixed-size About dialog from named controls at absolute places on the theme's content
 * colours. Each time it is shown, it is centred on the primary screen. Enter and Escape are
 * dropped, so the OK button, which accepts, is what closes the dialog.
 */
#include "ui/forms/About.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "ui/common/app_icon.h"
#include "ui/common/app_info.h"
#include "ui/common/bold_label.h"
#include "ui/common/content_colours.h"
#include "ui/common/controls.h"
#include "ui/common/paragraph.h"
#include "ui/common/picture.h"
#include "ui/common/window_font.h"
#include "ui/common/window_text.h"
#include "ui/forms/dialog_keys.h"

namespace zondar::ui {

namespace {

BoldLabel* AddBoldLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                        QPoint place) {
    auto* label = Named(new BoldLabel(text, parent), name);
    // The font is set before adjustSize so that the label takes the size of its text in this bold
    // face.
    label->setFont(font);
    label->move(place);
    label->adjustSize();
    return label;
}

}  // namespace

TFormAbout::TFormAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(Shown(window::text::kAboutCaption));
    setModal(true);
    // An outer size of 392 x 312 leaves this client area inside a standard frame.
    setFixedSize(384, 278);
    UseContentColours(this);

    auto* icon = new Picture(ProgramIconPixmap(32), this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setGeometry(16, 12, 32, 32);

    // The title is drawn in Arial at 16 pixels rather than in the window font, while the
    // description and version derive from the dialog's own font at 13 pixels.
    AddBoldLabel(this, "Label1", kAppTitle, DerivedFont(QFont(QStringLiteral("Arial")), 16, true),
                 {60, 20});
    BoldLabel* description =
        AddBoldLabel(this, "Label2", kDescription, DerivedFont(font(), 13, true), {16, 64});
    description->setWordWrap(true);
    // The fixed width makes the text wrap within 213 pixels, and adjustSize then gives the label
    // the height that those lines need.
    description->setFixedWidth(213);
    description->adjustSize();
    // The version takes the theme's text colour like the rest: a fixed black would vanish on
    // a dark ground.
    AddBoldLabel(this, "LabelVersion", kVersionText, DerivedFont(font(), 13, true), {16, 88});

    auto* terms = new QLabel(this);
    terms->setObjectName(QStringLiteral("Label4"));
    SetParagraph(terms, Shown(window::text::kTerms));
    terms->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    terms->setGeometry(12, 120, 312, 52);

    ButtonOK = Named(new QPushButton(Shown(window::text::kOkButton), this), "ButtonOK");
    ButtonOK->setGeometry(264, 220, 100, 35);
    // Neither flag is set, so Enter presses nothing here; keyPressEvent drops that key.
    ButtonOK->setAutoDefault(false);
    ButtonOK->setDefault(false);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormAbout::ButtonOKClick);
}

void TFormAbout::ButtonOKClick() { accept(); }

void TFormAbout::showEvent(QShowEvent* event) {
    // The dialog is centred on the primary screen's free area, not on its parent, before the base
    // class shows it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TFormAbout::keyPressEvent(QKeyEvent* event) {
    if (IsDialogKey(event)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zondar::ui
