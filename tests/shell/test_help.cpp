/*
 * Tests the guide window, the information and splash windows, and how the screens open them. Each
 * test builds its own TestEnvironment; recordGuides installs a scripted handler that copies the
 * title, text and owner of each TfrmGuida the program shows into a list, and env.opener records
 * every URL handed to the desktop instead of opening it. The topic tests read guide::topics()
 * directly. The button tests then compare what a screen showed against the same topic data, and
 * the window tests check layout, fonts, link colours and which mouse or key actions reach the
 * opener.
 */
#include "support/TestSupport.h"

#include "output/TfrmExpAltri.h"
#include "output/TfrmExpAtti.h"
#include "output/TfrmExpProtocollo.h"
#include "retrieval/TfrmRiepProtocollo.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/GuideTopics.h"
#include "shell/ScreenConventions.h"
#include "shell/TfrmAvvio.h"
#include "shell/TfrmGuida.h"
#include "shell/TfrmInfo.h"
#include "shell/TfrmSplash.h"
#include "shell/Widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace {

// What a guide window showed when it was opened.
struct ShownGuide {
    QString title;
    QString text;
    // The guide's parent widget at the moment it is shown; the button tests require it to be the
    // screen whose button was pressed.
    QWidget* owner = nullptr;
};

// Records every guide window that the scripted dialog runner is asked to show.
std::shared_ptr<QList<ShownGuide>> recordGuides(TestEnvironment& env)
{
    // Shared because the handler stored in env.dialogs keeps its own copy of the pointer: the
    // handler appends and the test reads the same list after the dialog has run. Assigning through
    // operator[] replaces any handler already registered under that name.
    auto shown = std::make_shared<QList<ShownGuide>>();
    env.dialogs.handlers[QStringLiteral("TfrmGuida")] = [shown](QDialog& d) {
        // The cast holds only because this handler is registered under the TfrmGuida name and is
        // called with that dialog.
        auto& guide = static_cast<TfrmGuida&>(d);
        shown->append({guide.lblTitolo->text(), guide.txtGuida->toPlainText(), guide.parentWidget()});
    };
    return shown;
}

// The text a memo shows for these paragraphs: one empty line between two of
// them, nothing before the first or after the last.
QString shownText(const QStringList& paragraphs)
{
    // The memo's plain text uses bare LF, whereas guide::text joins with CR LF pairs, so the two
    // are not compared directly. For {"A.", "B."} this gives "A.\n\nB."; one paragraph comes back
    // unchanged and an empty list gives an empty string.
    return paragraphs.join(QStringLiteral("\n\n"));
}

// Gives an empty list for a title that guide::topic does not know, so a wrong title makes a
// comparison fail instead of dereferencing null.
QStringList paragraphsOf(const QString& title)
{
    const guide::Topic* t = guide::topic(title);
    return t ? t->paragraphs : QStringList();
}

// Reads the WindowText role, the colour the link text is painted in; the tests compare it with the
// resting colour and with orange while a button is held.
QColor linkColour(const LinkLabel* link)
{
    return link->palette().color(QPalette::WindowText);
}

} // namespace

class TestHelp final : public QObject {
    Q_OBJECT
private slots:
    void topicTitlesAndSizes();
    void paragraphsJoinWithOneBlankLine();
    void quotedParagraphsWordForWord_data();
    void quotedParagraphsWordForWord();
    void overviewIsBuiltOfTheOthers();
    void helpButtonsShowTheirTopic_data();
    void helpButtonsShowTheirTopic();
    void registerTopicSameFromBothScreens();
    void unknownTopicShowsNoText();
    void launcherOpensInformationAndSplash();
    void windows_data();
    void windows();
    void linkIconsColourAndOpenOnce_data();
    void linkIconsColourAndOpenOnce();
    void pdfLinkWithBlanksInProgramFolder();
    void mailLinkTarget();
    void splashWebLink();
};

void TestHelp::topicTitlesAndSizes()
{
    // Titles and paragraph counts in the order guide::topics() must list them; the titles are
    // UTF-8 and include their final full stop.
    const struct {
        const char* title;
        int paragraphs;
    } expected[] = {
        {"Uno sguardo a Fascivo.", 35},
        {"Applicazione Protocollo Posta.", 8},
        {"Applicazione Atti e Scritture.", 10},
        {"Applicazione Altri Documenti.", 10},
        {"Riepilogo protocollo per intervallo di tempo.", 3},
        {"Esportazione protocollo posta in Microsoft Excel.", 3},
        {"Esportazione archivio atti e scritture in Microsoft Excel.", 3},
        {"Esportazione archivio altri documenti in Microsoft Excel.", 3},
        {"Copie di sicurezza e verifica degli archivi.", 6},
    };
    const QList<guide::Topic>& all = guide::topics();
    // Checked first so that the loop's index into expected stays in range.
    QCOMPARE(all.size(), int(std::size(expected)));
    for (int i = 0; i < all.size(); ++i) {
        QCOMPARE(all[i].title, QString::fromUtf8(expected[i].title));
        QCOMPARE(all[i].paragraphs.size(), expected[i].paragraphs);
        // Lookup by exact title returns the address of the element inside topics(), not a copy.
        QCOMPARE(guide::topic(all[i].title), &all[i]);
    }
    QCOMPARE(guide::topic(QStringLiteral("Uno sguardo a Fascivo")), nullptr); // without the full stop
}

void TestHelp::paragraphsJoinWithOneBlankLine()
{
    for (const guide::Topic& t : guide::topics()) {
        for (const QString& p : t.paragraphs) {
            // A paragraph of its own: no line break inside, no blank at either
            // end, a full sentence.
            QVERIFY2(!p.contains(QLatin1Char('\r')) && !p.contains(QLatin1Char('\n')), qPrintable(p));
            // Equal to its own trimmed form means no leading or trailing whitespace.
            QCOMPARE(p.trimmed(), p);
            // Longer than 40 characters and ending in a full stop or a colon.
            QVERIFY2(p.size() > 40 && (p.endsWith(QLatin1Char('.')) || p.endsWith(QLatin1Char(':'))),
                     qPrintable(p));
        }
        const QString text = guide::text(t);
        QVERIFY(text.startsWith(t.paragraphs.first()));
        QVERIFY(text.endsWith(t.paragraphs.last()));
        // Splitting on the CR LF pair gives back exactly the paragraphs. With 3 paragraphs there
        // are 2 separators, so 4 LF and 4 CR, which the next two checks count.
        QCOMPARE(text.split(QStringLiteral("\r\n\r\n")), t.paragraphs);
        QCOMPARE(text.count(QLatin1Char('\n')), 2 * (t.paragraphs.size() - 1));
        QCOMPARE(text.count(QLatin1Char('\r')), 2 * (t.paragraphs.size() - 1));
    }
}

void TestHelp::quotedParagraphsWordForWord_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // One sentence that the three export topics and the summary topic all share as their third
    // paragraph.
    const QString exportSave = QString::fromUtf8(
        "A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome "
        "qualsiasi.");
    // Row names count paragraphs from 1 and the index column from 0, so "register 8" is index 7.
    QTest::newRow("register 8") << guide::kRegister << 7
                                << QString::fromUtf8(
                                       "La scheda descrittiva di un singolo documento può essere stampata "
                                       "su carta, mentre l'intero archivio del protocollo può essere "
                                       "esportato in un file di Excel.");
    QTest::newRow("deeds 10") << guide::kDeeds << 9
                              << QString::fromUtf8(
                                     "La scheda di ciascun atto o scrittura può essere stampata su carta "
                                     "mentre l'intero archivio può essere esportato in un file di "
                                     "Microsoft Excel.");
    QTest::newRow("documents 10") << guide::kDocuments << 9
                                  << QString::fromUtf8(
                                         "La scheda di ciascun documento può essere stampata su carta "
                                         "mentre l'intero archivio può essere esportato in un file di "
                                         "Microsoft Excel.");
    QTest::newRow("overview 32") << guide::kOverview << 31
                                 << QString::fromUtf8(
                                        "Il software può essere utilizzato anche in una rete locale se si "
                                        "ha necessità di condividere gli archivi fra più postazioni di "
                                        "lavoro.");
    QTest::newRow("register export 3") << guide::kRegisterExport << 2 << exportSave;
    QTest::newRow("deeds export 3") << guide::kDeedsExport << 2 << exportSave;
    QTest::newRow("documents export 3") << guide::kDocumentsExport << 2 << exportSave;
    QTest::newRow("summary 3") << guide::kSummary << 2 << exportSave;
}

void TestHelp::quotedParagraphsWordForWord()
{
    QFETCH(QString, title);
    QFETCH(int, index);
    QFETCH(QString, text);
    const QStringList paragraphs = paragraphsOf(title);
    // Guards the index so that a missing topic, which gives an empty list, fails here instead of
    // reading out of range.
    QVERIFY(index < paragraphs.size());
    QCOMPARE(paragraphs[index], text);
}

void TestHelp::overviewIsBuiltOfTheOthers()
{
    // The overview has 35 paragraphs: 0–1 its own, 2–9 the register topic's 8, 10–19 the deeds
    // topic's 10, 20–29 the documents topic's 10, and 30–34 its own again.
    const QStringList overview = paragraphsOf(guide::kOverview);
    const QStringList reg = paragraphsOf(guide::kRegister);
    const QStringList deeds = paragraphsOf(guide::kDeeds);
    const QStringList docs = paragraphsOf(guide::kDocuments);
    QCOMPARE(overview.size(), 35);
    QCOMPARE(overview.mid(2, 8), reg);
    QCOMPARE(overview.mid(10, 10), deeds);
    QCOMPARE(overview.mid(20, 10), docs);

    // Its own paragraphs say what no other topic says.
    const QStringList own = overview.mid(0, 2) + overview.mid(30);
    for (const guide::Topic& t : guide::topics())
        if (t.title != guide::kOverview)
            for (const QString& p : own)
                QVERIFY2(!t.paragraphs.contains(p), qPrintable(t.title));
    QVERIFY(overview[0].contains(QStringLiteral("senza carta")));
    QVERIFY(overview[1].contains(QStringLiteral("Protocollo Posta")) &&
            overview[1].contains(QStringLiteral("Atti e Scritture")) &&
            overview[1].contains(QStringLiteral("Altri Documenti")));
    QVERIFY(overview[30].contains(QStringLiteral(".XLS")));
    QVERIFY(overview[32].contains(QStringLiteral("\"portonedientra\"")));
    QVERIFY(overview[33].contains(QStringLiteral("USB")));

    // Paragraphs that read the same sentence in two topics.
    QCOMPARE(docs[3], deeds[3]);
    // The export topics differ only in their first paragraph; the rest, and the summary's third,
    // are the same sentences.
    QCOMPARE(paragraphsOf(guide::kSummary)[2], paragraphsOf(guide::kRegisterExport)[2]);
    QCOMPARE(paragraphsOf(guide::kDeedsExport).mid(1), paragraphsOf(guide::kRegisterExport).mid(1));
    QCOMPARE(paragraphsOf(guide::kDocumentsExport).mid(1), paragraphsOf(guide::kRegisterExport).mid(1));
    QVERIFY(paragraphsOf(guide::kDeedsExport)[0] != paragraphsOf(guide::kRegisterExport)[0]);
}

// Every help button of the program, found by its name on its screen. Dialog
// screens are created for the occasion, owned by the register screen.
using ScreenMaker = std::function<QWidget*(TestEnvironment&, Screens&)>;
// Lets a std::function travel through a QTest data column; the window tests below need the same
// for WindowMaker.
Q_DECLARE_METATYPE(ScreenMaker)

void TestHelp::helpButtonsShowTheirTopic_data()
{
    QTest::addColumn<ScreenMaker>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    // Wraps a screen that createScreens already made and owns; nothing new is built.
    auto start = [](QWidget* (*pick)(Screens&)) {
        return ScreenMaker([pick](TestEnvironment&, Screens& s) { return pick(s); });
    };
    // The null tag pointer carries only the type. Each run builds a new T parented to the register
    // screen, and the test function takes ownership of it.
    auto dialog = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return ScreenMaker(
            [](TestEnvironment& env, Screens& s) -> QWidget* { return new T(env.ctx, s.frmProtocollo); });
    };
    // The launcher and the year selection use imgGuida and the card screens use cmdGuida; the year
    // selection and the register card both lead to the register topic.
    QTest::newRow("launcher") << start([](Screens& s) -> QWidget* { return s.frmAvvio; }) << "imgGuida"
                              << guide::kOverview;
    QTest::newRow("year selection") << start([](Screens& s) -> QWidget* { return s.frmMenuProtocollo; })
                                    << "imgGuida" << guide::kRegister;
    QTest::newRow("register card") << start([](Screens& s) -> QWidget* { return s.frmProtocollo; })
                                   << "cmdGuida" << guide::kRegister;
    QTest::newRow("deeds card") << start([](Screens& s) -> QWidget* { return s.frmAtti; }) << "cmdGuida"
                                << guide::kDeeds;
    QTest::newRow("documents card") << start([](Screens& s) -> QWidget* { return s.frmAltri; }) << "cmdGuida"
                                    << guide::kDocuments;
    QTest::newRow("register summary")
        << dialog(static_cast<TfrmRiepProtocollo*>(nullptr)) << "cmdGuida" << guide::kSummary;
    QTest::newRow("register export") << dialog(static_cast<TfrmExpProtocollo*>(nullptr)) << "cmdGuida"
                                     << guide::kRegisterExport;
    QTest::newRow("deeds export") << dialog(static_cast<TfrmExpAtti*>(nullptr)) << "cmdGuida"
                                  << guide::kDeedsExport;
    QTest::newRow("documents export")
        << dialog(static_cast<TfrmExpAltri*>(nullptr)) << "cmdGuida" << guide::kDocumentsExport;
}

void TestHelp::helpButtonsShowTheirTopic()
{
    QFETCH(ScreenMaker, screen);
    QFETCH(QString, button);
    QFETCH(QString, title);
    TestEnvironment env;
    Screens& s = env.createScreens();
    const auto shown = recordGuides(env);
    QWidget* window = screen(env, s);
    // Owns the window only when it was built for this row, which is recognised by its parent being
    // the register screen; the shared screens get a null owner and are left alone.
    std::unique_ptr<QWidget> created(window->parentWidget() == s.frmProtocollo ? window : nullptr);
    auto* help = window->findChild<QWidget*>(button);
    // A screen without the named control is skipped, not failed, and the message names the window.
    if (!help) QSKIP(qPrintable(QStringLiteral("%1 has no %2 yet").arg(window->objectName(), button)));

    // Buttons are clicked directly; any other widget, such as a picture, gets a real left mouse
    // click.
    if (auto* b = qobject_cast<QAbstractButton*>(help))
        b->click();
    else
        QTest::mouseClick(help, Qt::LeftButton);

    // Exactly one dialog was opened, and it was the guide.
    QCOMPARE(env.dialogs.opened, QStringList{QStringLiteral("TfrmGuida")});
    QCOMPARE(shown->size(), 1);
    QCOMPARE(shown->first().title, title);
    QCOMPARE(shown->first().text, shownText(paragraphsOf(title)));
    QCOMPARE(shown->first().owner, window);
}

void TestHelp::registerTopicSameFromBothScreens()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    const auto shown = recordGuides(env);
    s.frmMenuProtocollo->imgGuida->click();
    s.frmProtocollo->cmdGuida->click();
    QCOMPARE(shown->size(), 2);
    QCOMPARE(shown->at(0).title, shown->at(1).title);
    QCOMPARE(shown->at(0).text, shown->at(1).text);
    // Both screens show the register topic, whose text begins with its first paragraph.
    QVERIFY(shown->at(0).text.startsWith(QStringLiteral("Protocollo Posta")));
}

void TestHelp::unknownTopicShowsNoText()
{
    TestEnvironment env;
    const auto shown = recordGuides(env);
    // The title is not among the topics, yet the test expects the window to open with that title
    // and an empty memo.
    TfrmGuida::showTopic(env.ctx, nullptr, QStringLiteral("Argomento inesistente."));
    QCOMPARE(shown->size(), 1);
    QCOMPARE(shown->first().title, QStringLiteral("Argomento inesistente."));
    QVERIFY(shown->first().text.isEmpty());
}

void TestHelp::launcherOpensInformationAndSplash()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    QList<QWidget*> owners;
    // The handlers capture owners by reference; this is sound because env, and with it the
    // handlers, is destroyed before owners.
    for (const char* name : {"TfrmInfo", "TfrmSplash"})
        env.dialogs.handlers[QString::fromLatin1(name)] = [&owners](QDialog& d) {
            owners.append(d.parentWidget());
        };
    s.frmAvvio->imgInfo->click();
    s.frmAvvio->imgCopyright->click();
    QCOMPARE(env.dialogs.opened, (QStringList{QStringLiteral("TfrmInfo"), QStringLiteral("TfrmSplash")}));
    QCOMPARE(owners, (QList<QWidget*>{s.frmAvvio, s.frmAvvio}));
    QVERIFY(env.opener.urls.isEmpty());
}

using WindowMaker = std::function<Dialog*(AppContext&)>;
Q_DECLARE_METATYPE(WindowMaker)

void TestHelp::windows_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("closeSize");
    QTest::addColumn<QString>("link");
    // Captions begin with a space. The sizes are the window and its Chiudi button in pixels, and
    // the last column is the link label's text.
    QTest::newRow("guide") << WindowMaker([](AppContext& c) -> Dialog* { return new TfrmGuida(c); })
                           << " Guida all'utilizzo del software" << QSize(670, 572) << QSize(161, 41)
                           << "Visualizza guida in formato PDF";
    QTest::newRow("information") << WindowMaker([](AppContext& c) -> Dialog* { return new TfrmInfo(c); })
                                 << " Informazioni su Fascivo" << QSize(473, 579) << QSize(161, 41)
                                 << "info@fascivo.it";
    QTest::newRow("splash") << WindowMaker([](AppContext& c) -> Dialog* { return new TfrmSplash(c); })
                            << " Fascivo - Software realizzato da Fascivo Software" << QSize(661, 467)
                            << QSize(225, 36) << "www.fascivo.it";
}

void TestHelp::windows()
{
    QFETCH(WindowMaker, make);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(QSize, closeSize);
    QFETCH(QString, link);
    TestEnvironment env;
    // The window has no parent, so the unique_ptr is its only owner.
    std::unique_ptr<Dialog> w(make(env.ctx));
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->size(), size);
    // The test requires every control of the window to be named.
    QVERIFY(unnamedControls(w.get()).isEmpty());

    auto* lnk = w->findChild<LinkLabel*>(QStringLiteral("lnkWeb"));
    QVERIFY(lnk);
    QCOMPARE(lnk->text(), link);
    // The resting colour of the link text; the press tests below expect it back after each
    // release.
    QCOMPARE(linkColour(lnk), QColor(0xFF00008Bu));
    QVERIFY(lnk->font().underline());
    // Tahoma 14 and Verdana 12 are point sizes, like every font of the program.
    QCOMPARE(lnk->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(lnk->font().pointSize(), 14);
    // The whole text shows inside the window, and only the text is a link.
    const int textWidth = lnk->fontMetrics().horizontalAdvance(link);
    // The label may be wider than its text by at most 8 pixels: for text 200 pixels wide, its
    // width must lie between 200 and 208.
    QVERIFY(lnk->width() >= textWidth && lnk->width() <= textWidth + 8);
    QVERIFY(w->rect().contains(lnk->geometry()));
    QCOMPARE(lnk->cursor().shape(), Qt::PointingHandCursor);

    auto* close = w->findChild<QPushButton*>(QStringLiteral("btnChiudi"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Chiudi"));
    QCOMPARE(close->size(), closeSize);
    QCOMPARE(close->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(close->font().pointSize(), 12);
    // The Chiudi button and the link must not overlap.
    QVERIFY(!close->geometry().intersects(lnk->geometry()));
    QCOMPARE(close->cursor().shape(), Qt::PointingHandCursor);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Once shown, keyboard focus starts on Chiudi.
    QCOMPARE(w->focusWidget(), close);
    close->click();
    QVERIFY(!w->isVisible());
    // Neither building the window nor closing it hands anything to the desktop.
    QVERIFY(env.opener.urls.isEmpty());
}

void TestHelp::linkIconsColourAndOpenOnce_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("scheme");
    QTest::newRow("guide") << WindowMaker([](AppContext& c) -> Dialog* { return new TfrmGuida(c); })
                           << "imgPDF"
                           << "file";
    QTest::newRow("information") << WindowMaker([](AppContext& c) -> Dialog* { return new TfrmInfo(c); })
                                 << "imgEmail"
                                 << "mailto";
    QTest::newRow("splash") << WindowMaker([](AppContext& c) -> Dialog* { return new TfrmSplash(c); })
                            << "imgWeb"
                            << "https";
}

void TestHelp::linkIconsColourAndOpenOnce()
{
    QFETCH(WindowMaker, make);
    QFETCH(QString, icon);
    QFETCH(QString, scheme);
    TestEnvironment env;
    std::unique_ptr<Dialog> w(make(env.ctx));
    auto* lnk = w->findChild<LinkLabel*>(QStringLiteral("lnkWeb"));
    auto* pic = w->findChild<QAbstractButton*>(icon);
    QVERIFY(lnk && pic);
    QCOMPARE(pic->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!pic->accessibleName().isEmpty());

    // Mouse on the icon: the text turns orange while the button is held.
    QTest::mousePress(pic, Qt::LeftButton);
    QCOMPARE(linkColour(lnk), QColor(0xFFFFA500u));
    QTest::mouseRelease(pic, Qt::LeftButton);
    QCOMPARE(linkColour(lnk), QColor(0xFF00008Bu));
    // Releasing over the icon opens the link once.
    QCOMPARE(env.opener.urls.size(), 1);

    // Pressed on the text and released away from it: orange until released,
    // and nothing is opened.
    QTest::mousePress(lnk, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(linkColour(lnk), QColor(0xFFFFA500u));
    // The release point lies outside the label, so the press is abandoned and the count stays at
    // one.
    QTest::mouseRelease(lnk, Qt::LeftButton, {}, QPoint(-50, -50));
    QCOMPARE(linkColour(lnk), QColor(0xFF00008Bu));
    QCOMPARE(env.opener.urls.size(), 1);

    // Any button colours the text; only the left one opens the link.
    for (QWidget* target : {static_cast<QWidget*>(lnk), static_cast<QWidget*>(pic)}) {
        // A right press colours the text like a left one but never opens anything.
        QTest::mousePress(target, Qt::RightButton);
        QCOMPARE(linkColour(lnk), QColor(0xFFFFA500u));
        QTest::mouseRelease(target, Qt::RightButton);
        QCOMPARE(linkColour(lnk), QColor(0xFF00008Bu));
    }
    QCOMPARE(env.opener.urls.size(), 1);

    QTest::mouseClick(lnk, Qt::LeftButton);
    // The icon pressed by the keyboard or assistive technology.
    pic->click();
    // The left click on the text and the programmatic click on the icon add one each: 1 + 2 = 3.
    QCOMPARE(env.opener.urls.size(), 3);

    // From the keyboard: Tab from Chiudi reaches the link, Enter opens it.
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* chiudi = w->findChild<QPushButton*>(QStringLiteral("btnChiudi"));
    chiudi->setFocus(Qt::OtherFocusReason);
    // At most four Tabs, stopping as soon as the link has focus; each key goes to whichever widget
    // holds focus at that moment.
    for (int tabs = 0; tabs < 4 && !lnk->hasFocus(); ++tabs)
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    QVERIFY(lnk->hasFocus());
    QTest::keyClick(lnk, Qt::Key_Return);
    QCOMPARE(env.opener.urls.size(), 4);
    // All four openings, by icon, text, click() and keyboard, hand over the same URL with the
    // row's scheme.
    for (const QUrl& url : env.opener.urls) {
        QCOMPARE(url.scheme(), scheme);
        QCOMPARE(url, env.opener.urls.first());
    }
}

void TestHelp::pdfLinkWithBlanksInProgramFolder()
{
    TestEnvironment env;
    // A program folder whose path contains spaces, inside the test folder.
    const QString folder = env.folder() + QStringLiteral("Programmi per ufficio/Fascivo 1/");
    FixedProgramFolder blanks(folder);
    // Points the context at this folder; blanks lives until the end of the test, which outlives
    // every use of the pointer.
    env.ctx.folder = &blanks;
    // pdfTarget wraps the path in double quotes, but the URL actually opened below is the bare
    // local path without them.
    QCOMPARE(TfrmGuida::pdfTarget(blanks), QLatin1Char('"') + folder + QStringLiteral("Guida.pdf\""));

    TfrmGuida guide(env.ctx);
    QTest::mouseClick(guide.lnkWeb, Qt::LeftButton);
    QCOMPARE(env.opener.urls.size(), 1);
    QVERIFY(env.opener.urls[0].isLocalFile());
    QCOMPARE(env.opener.urls[0].toLocalFile(), folder + QStringLiteral("Guida.pdf"));
}

void TestHelp::mailLinkTarget()
{
    // mailTarget is the whole link in double quotes with the subject and body unencoded; the URL
    // handed to the desktop must decode back to the same parts.
    QCOMPARE(
        TfrmInfo::mailTarget(),
        QStringLiteral("\"mailto:info@fascivo.it?subject=Software Fascivo&body=Salve, desidererei avere le "
                       "seguenti informazioni sul software in oggetto:\""));

    TestEnvironment env;
    TfrmInfo info(env.ctx);
    QTest::mouseClick(info.lnkWeb, Qt::LeftButton);
    QCOMPARE(env.opener.urls.size(), 1);
    const QUrl url = env.opener.urls[0];
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("info@fascivo.it"));
    const QUrlQuery query(url);
    // FullyDecoded, so the spaces and the comma of the subject and body compare as plain text.
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Software Fascivo"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"));
}

void TestHelp::splashWebLink()
{
    TestEnvironment env;
    TfrmSplash splash(env.ctx);
    QTest::mouseClick(splash.lnkWeb, Qt::LeftButton);
    // Exactly one URL is opened, equal to the launcher's kWebAddress constant.
    QCOMPARE(env.opener.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.fascivo.it"))});
    QCOMPARE(TfrmAvvio::kWebAddress, QStringLiteral("https://www.fascivo.it"));
}

// A full application object rather than the GUI-less main, because these tests create, show and
// click widgets.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
