// The summary's second export picture: the period's cards written as a
// workbook, with the summary's worksheet name, after the same questions.
#include "RetrievalCards.h"
#include "support/TestSupport.h"

#include "output/SpreadsheetExport.h"
#include "retrieval/TfrmRiepProtocollo.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace fixture;

namespace {

// Prints one entry of the zip archive to standard output with unzip -p and returns those bytes,
// waiting at most 60 seconds; if unzip cannot run or the entry is absent the result is empty, so
// the checks that search it fail.
QByteArray member(const QString& zip, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
    unzip.waitForFinished(60'000);
    return unzip.readAllStandardOutput();
}

} // namespace

class TestSummaryXlsx : public QObject {
    Q_OBJECT

private slots:
    // Opens the 2026 register from the launcher, as a user would, before building the summary on
    // that register's file.
    void workbook()
    {
        TestEnvironment env;
        // One card inside March and one outside it, so the period filter has something to keep and
        // something to drop.
        writeFile(env.file(QStringLiteral("2026.prt")),
                  {registerCard("1", "02/03/2026", "Lettera di marzo"),
                   registerCard("2", "02/04/2026", "Lettera di aprile")});
        Screens& s = env.createScreens();
        s.frmAvvio->present();
        s.frmAvvio->imgPosta->click();
        s.frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
        s.frmMenuProtocollo->btnApriPreventivi->click();

        TfrmRiepProtocollo r(env.ctx, s.frmProtocollo, s.frmProtocollo->registerFile());
        r.show();
        const QString hint =
            QStringLiteral("Esporta il riepilogo in formato Excel 2007 e successivi (.xlsx).");
        // The tooltip is the hint plus the shortcut, while the accessible description is the hint
        // alone.
        QCOMPARE(r.cmdEsportaXlsx->toolTip(), hint + QStringLiteral(" (Ctrl+Shift+E)"));
        QCOMPARE(r.cmdEsportaXlsx->accessibleDescription(), hint);
        QVERIFY(!r.cmdEsportaXlsx->accessibleName().isEmpty());
        // A mouse move at (3, 3) inside the button is enough for the info panel to show its hint.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), r.cmdEsportaXlsx->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(r.cmdEsportaXlsx, &move);
        QCOMPARE(r.panInfo->text(), hint);
        for (QWidget* w : QList<QWidget*>{r.cmdEsporta, r.cmdGuida, r.cmdEsci})
            QVERIFY(!r.cmdEsportaXlsx->geometry().intersects(w->geometry()));

        r.txtDataInizio->setText(QStringLiteral("01/03/2026"));
        r.txtDataFine->setText(QStringLiteral("31/03/2026"));
        r.cmdTrova->click();
        // Two queued answers, accepting the confirmation and then the completion message, in that
        // order.
        env.messages.answers = {true, true};
        r.cmdEsportaXlsx->click();

        const QString book = env.file(QStringLiteral("Protocollo.xlsx"));
        QCOMPARE(env.messages.texts(), (QStringList{exportmsg::kConfirm, exportmsg::kDone}));
        QCOMPARE(env.opener.urls, QList<QUrl>{QUrl::fromLocalFile(book)});
        // Only the .xlsx file is written, with no older .xls beside it.
        QVERIFY(!QFile::exists(env.file(QStringLiteral("Protocollo.xls"))));
        QVERIFY(member(book, QStringLiteral("xl/workbook.xml")).contains("name=\"Protocollo Documenti\""));
        const QByteArray sheet = member(book, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(sheet.contains(">Lettera di marzo<"));
        // The April card falls outside 01/03–31/03 and must not reach the worksheet.
        QVERIFY(!sheet.contains("aprile"));
    }
};

QTEST_MAIN(TestSummaryXlsx)
#include "test_summary_xlsx.moc"
