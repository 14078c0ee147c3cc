// The output texts the window proposes, in both path conventions.
#include "ui/forms/output_text.h"

#include <QTest>

namespace zondar::ui {

class OutputTextTest : public QObject {
    Q_OBJECT
private slots:
    void AutoTextOfABatch() {
        QCOMPARE(AutoOutputText("C:\\maps\\tq1234.ntf", PathStyle::Windows),
                 std::string("C:\\maps\\<auto>"));
        QCOMPARE(AutoOutputText("C:\\tq1234.ntf", PathStyle::Windows), std::string("C:\\\\<auto>"));
        QCOMPARE(AutoOutputText("/maps/tq1234.ntf", PathStyle::Posix), std::string("/maps/<auto>"));
        QCOMPARE(AutoOutputText("/tq1234.ntf", PathStyle::Posix), std::string("//<auto>"));
        // "/" separates folders on Windows too, as Qt's own dialogs write them.
        QCOMPARE(AutoOutputText("C:/maps/tq1234.ntf", PathStyle::Windows),
                 std::string("C:/maps\\<auto>"));
    }

    // The job takes the folder of a batch's text and the whole text of one file.
    void JobOutputOfTheText() {
        QCOMPARE(JobOutput(QStringLiteral("/maps/<auto>"), 2), std::string("/maps"));
        QCOMPARE(JobOutput(QStringLiteral("//<auto>"), 3), std::string("//"));
        QCOMPARE(JobOutput(QStringLiteral("/maps/x.dxf"), 1), std::string("/maps/x.dxf"));
        QCOMPARE(JobOutput(QStringLiteral("/maps/site.dxf"), 3), std::string("/maps/site.dxf"));
    }

    // Several files merge when their output text names a drawing rather than "<auto>".
    void MergesWhenSeveralFilesHaveADrawing() {
        QVERIFY(MergesIntoOneDrawing(QStringLiteral("/maps/site.dxf"), 2));
        QVERIFY(MergesIntoOneDrawing(QStringLiteral("/maps/auto"), 2));
        QVERIFY(!MergesIntoOneDrawing(QStringLiteral("/maps/site.dxf"), 1));
        QVERIFY(!MergesIntoOneDrawing(QStringLiteral("/maps/<auto>"), 2));
        QVERIFY(!MergesIntoOneDrawing(QStringLiteral("//<auto>"), 2));
        QVERIFY(!MergesIntoOneDrawing(QString(), 2));
    }
};

}  // namespace zondar::ui

QTEST_GUILESS_MAIN(zondar::ui::OutputTextTest)
#include "output_text_test.moc"
