/*
 * Builds the Help Topics window, a text browser above a Close button, and fills it from an HTML
 * file. Load reads the whole file before touching the browser, so a failed open or read leaves the
 * page already shown. InstalledHelpFile finds the help file from the program's folder.
 */
#include "ui/forms/help_topics.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/common/app_info.h"

namespace zondar::ui {

HelpTopics::HelpTopics(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("HelpTopics"));
    setWindowTitle(QStringLiteral("Help Topics: ") + kAppTitle);
    resize(560, 480);

    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("HelpText"));
    // Clicked links load inside the browser, and external links are not handed to the desktop.
    text_->setOpenLinks(true);
    text_->setOpenExternalLinks(false);
    // Help is read at length: a scalable font, whose headings can be bold and larger than the
    // small bitmap font of the windows.
    QFont reading = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (!QFontDatabase::isSmoothlyScalable(QFontInfo(reading).family())) {
        reading = QFont(QStringLiteral("Sans Serif"));
    }
    text_->setFont(reading);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("HelpClose"));
    close->setAutoDefault(false);
    // Close has the reject role, so a click reaches QDialog::reject, which hides the window.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
}

bool HelpTopics::Load(const QString& path, QString* reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason) *reason = file.errorString();
        return false;
    }
    const QByteArray html = file.readAll();
    // A read error after a good open also fails, with the file's error text as the reason.
    if (file.error() != QFileDevice::NoError) {
        if (reason) *reason = file.errorString();
        return false;
    }
    // Links between sections of the file resolve against the file itself.
    text_->document()->setBaseUrl(QUrl::fromLocalFile(path));
    // The bytes are always decoded as UTF-8, whatever charset the HTML declares.
    text_->setHtml(QString::fromUtf8(html));
    return true;
}

QString InstalledHelpFile(const QString& programDir) {
    // For example, "/opt/app/bin" gives "/opt/app/share/zondar/zondar-help.html", because
    // cleanPath folds the "..".
    return QDir::cleanPath(programDir + QStringLiteral("/../share/zondar/zondar-help.html"));
}

}  // namespace zondar::ui
