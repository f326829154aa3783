// The export screens' second picture: the same questions and messages as the
// spreadsheet's, with the archive written as a workbook beside it.
#include "SheetDocuments.h"
#include "support/TestSupport.h"

#include "output/SpreadsheetExport.h"
#include "output/TfrmExpAtti.h"
#include "shell/Widgets.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>

using testdata::Archive;

namespace {

// Expected in the tooltip (with the shortcut appended), in the accessible description and in the
// info panel on hover.
const QString kHint = QStringLiteral("Esporta l'archivio in formato Excel 2007 e successivi (.xlsx).");

// Two deeds cards of 25 padded fields, each text naming card and field, so "c1f0" and "c2f24" mark
// the first field of card 1 and the last field of card 2.
QByteArray deedsArchive()
{
    QByteArray bytes;
    for (int k = 1; k <= 2; ++k) {
        QList<QByteArray> card;
        for (int i = 0; i < 25; ++i)
            card.append(" c" + QByteArray::number(k) + "f" + QByteArray::number(i) + " ");
        bytes += testdata::record(Archive::Deeds, card);
    }
    return bytes;
}

// unzip -p writes the worksheet member to standard output. If unzip is missing or the member is
// absent the result is empty, and the contains checks fail.
QByteArray sheetOf(const QString& workbook)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished(60'000);
    return unzip.readAllStandardOutput();
}

} // namespace

class TestExportXlsx : public QObject {
    Q_OBJECT

private slots:
    void picture()
    {
        TestEnvironment env;
        TfrmExpAtti screen(env.ctx);
        screen.show();
        PictureButton* b = screen.cmdEsportaXlsx;
        QVERIFY(b);
        QCOMPARE(b->objectName(), QStringLiteral("cmdEsportaXlsx"));
        QVERIFY(!b->accessibleName().isEmpty());
        QCOMPARE(b->toolTip(), kHint + QStringLiteral(" (Ctrl+Shift+E)"));
        QCOMPARE(b->accessibleDescription(), kHint);
        // Sent straight to the button rather than queued, so the hover handler has run before the
        // panel's text is compared.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &move);
        QCOMPARE(screen.panInfo->text(), kHint);
        // Beside the spreadsheet's picture, in the header band.
        QVERIFY(b->isVisible());
        QVERIFY(!b->geometry().intersects(screen.cmdEsporta->geometry()));
        QVERIFY(!b->geometry().intersects(screen.cmdGuida->geometry()));
        QVERIFY(!screen.icoHand->geometry().intersects(screen.cmdEsporta->geometry()));
    }

    // Each row holds the two queued answers, whether to export and whether to open, and whether
    // the workbook is made read-only first. In "no export" only the first question is asked.
    void answers_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::addColumn<bool>("locked");
        QTest::newRow("no export") << false << true << false;
        QTest::newRow("export, do not open") << true << false << false;
        QTest::newRow("export and open") << true << true << false;
        QTest::newRow("locked workbook") << true << true << true;
    }

    void answers()
    {
        QFETCH(bool, first);
        QFETCH(bool, second);
        QFETCH(bool, locked);
        TestEnvironment env;
        env.write(QStringLiteral("Atti.pro"), deedsArchive());
        const QByteArray before = "an earlier workbook";
        // An earlier workbook's bytes let the checks tell whether the export replaced the file.
        env.write(QStringLiteral("Atti.xlsx"), before);
        std::unique_ptr<ReadOnlyGuard> guard;
        if (locked) {
            guard = std::make_unique<ReadOnlyGuard>(env.file(QStringLiteral("Atti.xlsx")));
            if (!guard->active()) QSKIP("cannot make a file read-only here");
        }
        env.messages.answers = {first, second};

        TfrmExpAtti screen(env.ctx);
        screen.show();
        screen.cmdEsportaXlsx->click();
        // Lifts the read-only state once the click has run the export.
        guard.reset();

        QVERIFY(!QFile::exists(env.file(QStringLiteral("Atti.xls"))));
        const QString book = env.file(QStringLiteral("Atti.xlsx"));
        // When the export is declined or the file is locked, the earlier bytes remain and nothing
        // is opened. A locked file adds the failure message after the confirmation.
        if (!first || locked) {
            QCOMPARE(env.read(QStringLiteral("Atti.xlsx")), before);
            QCOMPARE(env.messages.texts(), first ? (QStringList{exportmsg::kConfirm, exportmsg::kFailure})
                                                 : QStringList{exportmsg::kConfirm});
            QVERIFY(env.opener.urls.isEmpty());
            return;
        }
        // A zip archive begins with "PK", so the earlier text was replaced by a real workbook.
        QVERIFY(env.read(QStringLiteral("Atti.xlsx")).startsWith("PK"));
        const QByteArray sheet = sheetOf(book);
        QVERIFY(sheet.contains(">c1f0<") && sheet.contains(">c2f24<"));
        QCOMPARE(env.messages.texts(), (QStringList{exportmsg::kConfirm, exportmsg::kDone}));
        // The workbook is handed to the opener only when the second answer is yes.
        QCOMPARE(env.opener.urls, second ? QList<QUrl>{QUrl::fromLocalFile(book)} : QList<QUrl>{});
    }
};

QTEST_MAIN(TestExportXlsx)
#include "test_export_xlsx.moc"
