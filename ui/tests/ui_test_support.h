#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ui/forms/file_dialogs.h"
#include "ui/forms/message_boxes.h"

namespace zondar::ui::test {

// Answers the open and save dialogs as a user would, one queued answer per call.
class FakeFileDialogs : public FileDialogs {
public:
    QStringList OpenNtfFiles(QWidget* parent) override;
    QString SaveDxfFile(QWidget* parent, const QString& proposed) override;
    QString SaveMergedDxfFile(QWidget* parent, const QString& proposed) override;

    QList<QStringList> openAnswers;  // an empty list cancels
    QStringList saveAnswers;         // an empty text cancels
    QStringList proposedNames;       // what the save dialog proposed each time
    int mergedSaveCalls = 0;         // the save dialogs that asked for one drawing of several
    int openCalls = 0;
    std::function<void()> onOpen;  // runs inside the open dialog, before it answers
};

// Dismisses every message box at once and keeps its text.
class FakeMessageBoxes : public MessageBoxes {
public:
    void ShowError(QWidget* parent, const QString& message) override;
    void ShowWarning(QWidget* parent, const QString& message) override;
    void ShowFailure(QWidget* parent, const QString& message) override;
    bool Ask(QWidget* parent, const QString& question) override;
    bool ShowBatchFailure(QWidget* parent, const QString& message, const QString& goOn) override;

    QStringList warnings;
    QStringList errors;
    QStringList batchFailures;  // the boxes that offered to go on, which also count as errors
    bool goOn = false;          // what every such box is answered
    QStringList failures;
    QStringList questions;
    bool answer = true;             // what every question is answered
    std::function<void()> onAsk;    // runs inside the question, before it is answered
    std::function<void()> onError;  // runs inside each error box, before it is dismissed
};

// The child of `parent` named `name`; the test stops when there is none.
template <typename Widget>
Widget* Child(QObject* parent, const char* name) {
    Widget* child = parent->findChild<Widget*>(QLatin1String(name));
    if (!child) qFatal("no child %s", name);
    return child;
}

// Sets the window font as start-up does.
void UseWindowFont();
// Answers the next modal dialog that opens by clicking its button named `button`.
void ClickInNextModal(const char* button);

QByteArray ReadBytes(const QString& path);
// A Land-Line tile from its records, with the test section header in front and "99" behind.
void WriteTile(const QString& path, const QStringList& records);
// A tile of `lines` line features, so that the counters have something to count.
QStringList LineFeatures(int lines);
// Copies a tile of the test data into `folder` under `name`.
QString CopyTestTile(const QString& tile, const QString& folder, const QString& name);

// Translates as the command line does: with `-o output`, the naming style and any further
// options; false when the program is not there or fails.
bool RunNtf2dxf(const QStringList& inputs, const QString& output, bool standard, QString* problem,
                const QStringList& options = {});

}  // namespace zondar::ui::test
