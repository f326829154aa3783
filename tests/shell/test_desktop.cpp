// What the program hands to the desktop and takes from it: a file that no
// program opens is named in a message with its folder, the file dialog of the
// attachments opens outside the program folder, and the shared look of the
// grids and of the search screens' strips of icons.
#include "support/TestSupport.h"

#include "output/TfrmExpAtti.h"
#include "retrieval/TfrmRiepProtocollo.h"
#include "retrieval/TfrmTrovaAltri.h"
#include "retrieval/TfrmTrovaAtti.h"
#include "retrieval/TfrmTrovaProtocollo.h"
#include "screens/TfrmAtti.h"
#include "shell/GuideTopics.h"
#include "shell/OpenFile.h"
#include "shell/TfrmAvvio.h"
#include "shell/TfrmGuida.h"
#include "shell/Widgets.h"
#include "tools/Attachments.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum class Opened { Spreadsheet, Guide, Attachment };

// Opens the file of `what` the way the user does; returns its path.
QString open(TestEnvironment& env, Opened what)
{
    switch (what) {
    case Opened::Spreadsheet: {
        TfrmExpAtti screen(env.ctx);
        screen.show();
        screen.cmdEsportaClick(); // both questions answered Yes
        return env.file(QStringLiteral("Atti.xls"));
    }
    case Opened::Guide: {
        env.dialogs.handlers.insert(QStringLiteral("TfrmGuida"),
                                    [](QDialog& d) { static_cast<TfrmGuida&>(d).lnkWebClick(); });
        TfrmGuida::showTopic(env.ctx, nullptr, guide::kOverview);
        return env.file(QStringLiteral("Guida.pdf"));
    }
    case Opened::Attachment: {
        const QString folder = attachments::folderPath(env.folder());
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("pianta.dwg"));
        file.open(QIODevice::WriteOnly);
        env.screens().frmAvvio->present();
        env.screens().frmAvvio->btnAtti->click();
        TfrmAtti* deeds = env.screens().frmAtti;
        deeds->txtCopia->setText(QStringLiteral("pianta.dwg"));
        deeds->btnApri->click();
        return file.fileName();
    }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Opened)

class TestDesktop final : public QObject {
    Q_OBJECT
private slots:
    void fileThatNoProgramOpens_data();
    void fileThatNoProgramOpens();
    void attachmentDialogStartsOutsideTheProgramFolder();
    void gridsShareOneLook();
    void searchStripsShowTheirArchive();
};

void TestDesktop::fileThatNoProgramOpens_data()
{
    QTest::addColumn<Opened>("what");
    QTest::addColumn<bool>("opens");
    for (bool opens : {false, true}) {
        const char* how = opens ? "opened" : "no program";
        QTest::addRow("spreadsheet, %s", how) << Opened::Spreadsheet << opens;
        QTest::addRow("guide, %s", how) << Opened::Guide << opens;
        QTest::addRow("attachment, %s", how) << Opened::Attachment << opens;
    }
}

// The file is handed to the desktop; when nothing opens it, a warning names
// the file and the folder it lies in. When it opens, nothing is said.
void TestDesktop::fileThatNoProgramOpens()
{
    QFETCH(Opened, what);
    QFETCH(bool, opens);

    TestEnvironment env;
    env.createScreens();
    env.opener.opens = opens;
    const int before = int(env.messages.shown.size());
    const QString path = open(env, what);
    QCOMPARE(env.opener.urls, QList<QUrl>{QUrl::fromLocalFile(path)});

    const QList<ShownMessage> said = env.messages.shown.mid(before);
    const QString warning = cannotOpenText(path);
    const bool warned = std::any_of(said.begin(), said.end(), [&](const ShownMessage& m) {
        return m.text == warning && m.kind == NoticeKind::Warning;
    });
    QCOMPARE(warned, !opens);
    const QFileInfo file(path);
    QVERIFY(warning.contains(QLatin1Char('"') + file.fileName() + QLatin1Char('"')));
    QVERIFY(warning.endsWith(QDir::toNativeSeparators(file.absolutePath())));
}

// Sfoglia opens the dialog in the user's documents (or home) folder, never
// in the program folder with its archives and password file; later it opens
// where the last file was chosen.
void TestDesktop::attachmentDialogStartsOutsideTheProgramFolder()
{
    TestEnvironment env;
    env.createScreens();
    env.screens().frmAvvio->present();
    env.screens().frmAvvio->btnAtti->click();
    TfrmAtti* deeds = env.screens().frmAtti;

    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("lettera.pdf"));
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    env.files.next = {chosen, QString()};
    deeds->btnSfoglia->click();
    deeds->btnSfoglia->click();

    QCOMPARE(env.files.startFolders.size(), 2);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    QCOMPARE(env.files.startFolders[0], first);
    QVERIFY(QDir(first) != QDir(env.folder()));
    QCOMPARE(env.files.startFolders[1], QFileInfo(chosen).absolutePath());
    QCOMPARE(deeds->txtCopia->text(), QStringLiteral("lettera.pdf"));
}

// The summary grid and the export grids look alike: headers on the same band,
// aligned alike, the same colours of rows and selection.
void TestDesktop::gridsShareOneLook()
{
    TestEnvironment env;
    env.createScreens();
    TfrmExpAtti exported(env.ctx);
    TfrmRiepProtocollo summary(env.ctx, nullptr, env.file(QStringLiteral("2026.prt")));
    exported.show();
    summary.show();
    QCOMPARE(summary.grdRecords->horizontalHeader()->defaultAlignment(),
             exported.grdRecords->horizontalHeader()->defaultAlignment());
    QCOMPARE(summary.grdRecords->horizontalHeader()->font(), exported.grdRecords->horizontalHeader()->font());
    QCOMPARE(summary.grdRecords->horizontalHeader()->height(),
             exported.grdRecords->horizontalHeader()->height());

    // The header band's colour, and the selected cell's, as painted.
    auto headerColour = [](QTableView* g) {
        QHeaderView* h = g->horizontalHeader();
        return h->grab().toImage().pixelColor(h->sectionViewportPosition(1) + 2, 2);
    };
    QCOMPARE(headerColour(summary.grdRecords), headerColour(exported.grdRecords));
    for (QPalette::ColorRole role :
         {QPalette::Highlight, QPalette::HighlightedText, QPalette::Base, QPalette::AlternateBase})
        QCOMPARE(summary.grdRecords->palette().color(role), exported.grdRecords->palette().color(role));
}

// The second picture of each search screen's strip is its own archive's.
void TestDesktop::searchStripsShowTheirArchive()
{
    TestEnvironment env;
    env.createScreens();
    TfrmTrovaProtocollo mail(env.ctx, nullptr, env.file(QStringLiteral("2026.prt")));
    TfrmTrovaAtti deeds(env.ctx);
    TfrmTrovaAltri documents(env.ctx);
    QList<QImage> pictures;
    for (QWidget* screen : std::initializer_list<QWidget*>{&mail, &deeds, &documents}) {
        auto* picture = screen->findChild<Picture*>(QStringLiteral("icoFiltro2"));
        QVERIFY(picture);
        pictures.append(picture->grab().toImage());
    }
    QVERIFY(pictures[0] != pictures[1]);
    QVERIFY(pictures[0] != pictures[2]);
    QVERIFY(pictures[1] != pictures[2]);
}

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
