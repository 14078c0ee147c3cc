/*
 * Test helpers for the UI: fake file dialogs and message boxes record each call in public fields
 * and return answers the test queued or set beforehand. Queued answers are used front first, and
 * optional hooks let a test act at the moment a dialog would appear. Free functions answer a modal
 * dialog from the event loop, read and write tile files, copy test data and run the converter as a
 * separate process.
 */
#include "ui_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "ui/common/window_font.h"

namespace zondar::ui::test {

// The call is counted and the hook runs before the queue is checked, so both happen even when no
// answer is queued; an empty queue returns an empty list, as a cancelled dialog would.
QStringList FakeFileDialogs::OpenNtfFiles(QWidget*) {
    ++openCalls;
    if (onOpen) onOpen();
    if (openAnswers.isEmpty()) return {};
    return openAnswers.takeFirst();
}

// Every proposed name is recorded, even when the answer queue is empty and an empty string is
// returned.
QString FakeFileDialogs::SaveDxfFile(QWidget*, const QString& proposed) {
    proposedNames << proposed;
    if (saveAnswers.isEmpty()) return {};
    return saveAnswers.takeFirst();
}

// Counted on its own, but it shares the proposed-name list and answer queue with SaveDxfFile.
QString FakeFileDialogs::SaveMergedDxfFile(QWidget* parent, const QString& proposed) {
    ++mergedSaveCalls;
    return SaveDxfFile(parent, proposed);
}

// The hook runs before the message is stored, so errors does not yet hold it inside the hook.
void FakeMessageBoxes::ShowError(QWidget*, const QString& message) {
    if (onError) onError();
    errors << message;
}

void FakeMessageBoxes::ShowWarning(QWidget*, const QString& message) { warnings << message; }

void FakeMessageBoxes::ShowFailure(QWidget*, const QString& message) { failures << message; }

// The message lands in both errors and batchFailures; the returned goOn decides whether the caller
// carries on.
bool FakeMessageBoxes::ShowBatchFailure(QWidget*, const QString& message, const QString&) {
    if (onError) onError();
    errors << message;
    batchFailures << message;
    return goOn;
}

// Unlike ShowError, the question is stored before the hook runs.
bool FakeMessageBoxes::Ask(QWidget*, const QString& question) {
    questions << question;
    if (onAsk) onAsk();
    return answer;
}

void UseWindowFont() { QApplication::setFont(LoadWindowFont()); }

void ClickInNextModal(const char* button) {
    // The zero-delay timer fires inside the modal dialog's own event loop, so call this before the
    // code that opens the dialog; the button pointer is captured, so it must outlive that dialog,
    // as a literal does.
    QTimer::singleShot(0, [button] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) qFatal("no modal dialog to answer");
        if (auto* target = modal->findChild<QPushButton*>(QLatin1String(button))) {
            target->click();
        } else {
            qFatal("the modal dialog has no button %s", button);
        }
    });
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives empty bytes, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void WriteTile(const QString& path, const QStringList& records) {
    // The section header of a 1:1250 tile at 530000 180000, spread over three lines.
    QByteArray tile =
        "01ORDNANCE SURVEY     TEST TILE           1997061100000120200V%\\0%\r\n"
        "07TQ3080SW  11000062000000001000000200000010000000530000000018000000000000001%\r\n"
        "00000000000000000000000000050000000005000000050000001989031519960712199607121%\r\n"
        "001989112019960801URBAN       00000125000000%\r\n";
    for (const QString& record : records) tile += record.toLatin1() + "\r\n";
    tile += "99END OF TILE0%\r\n";
    QFile file(path);
    // A short write fails just like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(tile) != tile.size()) {
        throw std::runtime_error("cannot write the test tile " + path.toStdString());
    }
}

QStringList LineFeatures(int lines) {
    const auto pair = [](int x, int y) {
        return QStringLiteral("%1%2 ")
            .arg(x, 6, 10, QLatin1Char('0'))
            .arg(y, 6, 10, QLatin1Char('0'));
    };
    QStringList records;
    for (int i = 1; i <= lines; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        records << QStringLiteral("23") + id + QStringLiteral("        00010%");
        records << QStringLiteral("21") + id + QStringLiteral("20002") + pair(1000, 2000 + 10 * i) +
                       pair(3000, 2000 + 10 * i) + QStringLiteral("0%");
    }
    return records;
}

QString CopyTestTile(const QString& tile, const QString& folder, const QString& name) {
    const QString target = folder + u'/' + name;
    // QFile::copy will not overwrite, so any earlier copy is removed first.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(ZONDAR_TEST_DATA "/") + tile, target)) {
        throw std::runtime_error("cannot copy the test tile " + tile.toStdString());
    }
    return target;
}

bool RunNtf2dxf(const QStringList& inputs, const QString& output, bool standard, QString* problem,
                const QStringList& options) {
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("1"),
                          QStringLiteral("-o"), output};
    if (!standard) arguments << QStringLiteral("--descriptive");
    arguments << options;
    arguments << inputs;
    QProcess process;
    process.start(QStringLiteral(ZONDAR_NTF2DXF), arguments);
    // Up to two minutes; a timeout, crash or nonzero exit all fail, and problem is written without
    // a null check.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *problem = QStringLiteral("ntf2dxf failed: ") + process.errorString() + u' ' +
                   QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

}  // namespace zondar::ui::test
