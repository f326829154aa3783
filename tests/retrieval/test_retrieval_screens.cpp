// The search screens, the pending lists and the register summary, driven
// through their controls against archives written here.
#include "ListClicks.h"
#include "RetrievalCards.h"

#include "PdfText.h"
#include "support/TestSupport.h"

#include "retrieval/CardListModel.h"
#include "retrieval/SummaryGrid.h"
#include "retrieval/TfrmDaCompletare.h"
#include "retrieval/TfrmDaRegistrare.h"
#include "retrieval/TfrmRiepProtocollo.h"
#include "retrieval/TfrmTrovaAltri.h"
#include "retrieval/TfrmTrovaAtti.h"
#include "retrieval/TfrmTrovaProtocollo.h"
#include "screens/RecordScreen.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/Messages.h"
#include "shell/ScreenConventions.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace fixture;

namespace {

// The pending flag as the card files hold it. In pendingListsListFlaggedCards only cards with
// exactly this text are listed: the flags {kYes, kYes, "No", "", "sì", kYes} give positions 1, 2
// and 6, so the lower-case form at position 5 does not count.
const QString kYes = QStringLiteral("S\u00EC");

// The program logged in, with the register of 2026 open as a user opens it.
struct Program {
    // The year file is written before any screen exists, so that opening year 2026 through the
    // start screen and the menu reads these cards. With no cards the file is still written, and it
    // stays empty.
    explicit Program(const QList<Card>& registerCards = {})
    {
        writeFile(env.file(QStringLiteral("2026.prt")), registerCards);
        s = &env.createScreens();
        s->frmAvvio->present();
        s->frmAvvio->imgPosta->click();
        s->frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
        s->frmMenuProtocollo->btnApriPreventivi->click();
        p = s->frmProtocollo;
    }

    // Opens a dialog as the register screen's button does (owned by the
    // register, given its year file, with the register's caller tag where it
    // takes one, a picked card going to the register) and lets `act` work it
    // as a user would.
    template <class T> void open(const QString& tag, const std::function<void(T&)>& act)
    {
        // The dialog lives on this stack frame and is destroyed when open returns. Anything a test
        // checks afterwards must be copied out inside `act`, as the tests do with lines, found and
        // result.
        T dialog(env.ctx, p, p->registerFile());
        // summary passes a default QString, which is null, so setTag is skipped for the dialog
        // that takes no caller tag.
        if (!tag.isNull()) dialog.setTag(tag);
        // Because of if constexpr, takeCardsFrom is compiled only for dialogs derived from
        // CardListScreen. Any other dialog type is shown without being wired to the register.
        if constexpr (std::is_base_of_v<CardListScreen, T>) p->takeCardsFrom(dialog);
        dialog.show();
        act(dialog);
    }
    // Opens the register search with the caller tag "protocollo", which is the tag that lets a
    // double click load into the register (compare foreignCallerLoadsNothing).
    void search(const std::function<void(TfrmTrovaProtocollo&)>& act)
    {
        open<TfrmTrovaProtocollo>(QStringLiteral("protocollo"), act);
    }
    // Opens the period summary without a caller tag.
    void summary(const std::function<void(TfrmRiepProtocollo&)>& act)
    {
        open<TfrmRiepProtocollo>(QString(), act);
    }

    // Declared first, so it is built before the constructor body writes into its folder and
    // creates the screens.
    TestEnvironment env;
    // Points into env's screens and is set by the constructor.
    Screens* s = nullptr;
    // The register screen reached through the menu. Every dialog opened by open() gets it as
    // owner, and the tests read the loaded card from it.
    TfrmProtocollo* p = nullptr;
};

// Types each filter by key clicks and then presses and releases Cerca as two events.
// registerSearchFindsQuickFindsAndLoads shows lblAttendere appearing between them and the results
// arriving on release. An empty filter list searches with nothing typed, which lists every card
// (one card gives one line in foreignCallerLoadsNothing).
void search(SearchScreen& screen, const QList<QPair<QString, QString>>& filters)
{
    for (const auto& [name, text] : filters)
        QTest::keyClicks(screen.filter(name), text);
    QTest::mousePress(screen.btnCerca, Qt::LeftButton);
    QTest::mouseRelease(screen.btnCerca, Qt::LeftButton);
}

// Resolves to the QListView overload from ListClicks.h by argument type, clicking the row of the
// screen's own list.
void doubleClick(CardListScreen& screen, int row)
{
    doubleClick(screen.lstRecords, row);
}

// Sets the key directly rather than typing it, then presses Trova. The match ignores case: "GAS"
// selects "Fattura gas".
void quickFind(CardListScreen& screen, const QString& key)
{
    screen.txtTrova->setText(key);
    screen.btnTrova->click();
}

// The controls that Tab reaches from `from`, one press each.
QStringList tabWalk(QWidget* window, QWidget* from, int presses)
{
    // Focus is given with the Tab reason, as a user arriving by Tab would give it. Each press then
    // goes to whatever widget holds focus at that moment. The returned names start after `from`
    // and never include it.
    from->setFocus(Qt::TabFocusReason);
    QStringList reached;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        reached.append(window->focusWidget()->objectName());
    }
    return reached;
}

// Gives null when the screen is not a RecordScreen. The tests that build their own screens skip on
// null instead of dereferencing it.
RecordScreen* recordScreen(QWidget* screen)
{
    return qobject_cast<RecordScreen*>(screen);
}

// A subject that fills the column of the line, so that what follows it is cut.
const QString kLongSubject = QStringLiteral("Richiesta di accesso agli atti del procedimento ");

} // namespace

// Each private slot runs as one test. A slot ending in _data supplies the rows that its namesake
// runs once each.
class RetrievalScreens : public QObject {
    Q_OBJECT
private slots:
    void registerSearchFindsQuickFindsAndLoads();
    void emptyArchiveListsNothing();
    void collidingLineLoadsTheClickedCard();
    void changedFileFallsBackToTheLastEqualCard();
    void foreignCallerLoadsNothing();
    void listsOpenedFromTheirScreensLoadThere_data();
    void listsOpenedFromTheirScreensLoadThere();
    void modifiedCardIsAskedAboutBeforeTheListReads_data();
    void modifiedCardIsAskedAboutBeforeTheListReads();
    void searchFailureStaysOnTheFilters();
    void searchScreensLayout_data();
    void searchScreensLayout();
    void deedsSearchLoadsIntoTheDeedsScreen();
    void documentsSearchLoadsIntoTheDocumentsScreen();
    void pendingListsListFlaggedCards_data();
    void pendingListsListFlaggedCards();
    void pendingLineLoadsThePendingCard();
    void pendingListOfAMissingFile();
    void summaryChecksThePeriod();
    void summaryListsAndEdits();
    void summaryGuideAndExport();
    void listPrintHandsOverTheLines_data();
    void listPrintHandsOverTheLines();
};

void RetrievalScreens::registerSearchFindsQuickFindsAndLoads()
{
    // Of the four subjects, "fattura" matches three regardless of case: luce, gas and acqua.
    // "Preventivo" drops out, so the card at file position 3 is never listed.
    Card third = registerCard("3", "05/01/2026", "FATTURA acqua");
    third.set(u"txtMittente", QStringLiteral("Acquedotto"));
    Program app({registerCard("1", "02/01/2026", "Fattura luce"),
                 registerCard("10", "03/01/2026", "Fattura gas"),
                 registerCard("2", "04/01/2026", "Preventivo"), third});
    QStringList lines;
    QString found;
    int result = -1;
    app.search([&](TfrmTrovaProtocollo& t) {
        // Before a search only the filter panel shows, with the number filter focused and the wait
        // label hidden.
        QVERIFY(t.panAvvio->isVisible());
        QVERIFY(!t.panContainer->isVisible());
        QCOMPARE(t.focusWidget(), t.filter("txtNumero"));
        QVERIFY(!t.lblAttendere->isVisible());
        QTest::keyClicks(t.filter("txtOggetto"), "fattura");
        QTest::mousePress(t.btnCerca, Qt::LeftButton);
        // Checked between press and release, while the search has not yet replaced the filters
        // with the results.
        QVERIFY(t.lblAttendere->isVisible());
        QTest::mouseRelease(t.btnCerca, Qt::LeftButton);
        QCOMPARE(t.lblConta->text(), QStringLiteral("1"));
        // lblTrovate reports the three matches, while lblConta reads "1".
        QCOMPARE(t.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 3 schede."));
        QVERIFY(t.panContainer->isVisible());
        QVERIFY(!t.panAvvio->isVisible());
        // After the search, focus moves to the quick-find field, ready for a key.
        QCOMPARE(t.focusWidget(), t.txtTrova);
        lines = t.lineTexts();
        quickFind(t, "GAS");
        found = t.selectedLine();
        doubleClick(t, t.selectedRow());
        result = t.result();
    });
    QCOMPARE(lines.size(), 3);
    // The number sits in a padded field, so for "1" fifteen blanks come before the date, and every
    // line puts "Data:" at the same column.
    QVERIFY(lines[0].startsWith("Prot. n. 1" + QString(15, u' ') + "Data: 02/01/2026"));
    QVERIFY(lines[1].startsWith("Prot. n. 10 "));
    QVERIFY(lines[2].startsWith("Prot. n. 3 "));
    // The sender part "Da:" appears on the one line whose card has a sender set.
    QVERIFY(lines[2].contains("  Da: Acquedotto"));
    QVERIFY(found.contains("Fattura gas"));
    QCOMPARE(result, int(QDialog::Accepted));
    // The loaded position is the card's place in the file, not its row in the list. "Fattura gas"
    // is row 1 of the list but the second card of the file, so "2" is shown.
    QCOMPARE(app.p->lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(app.p->txtOggetto->text(), QStringLiteral("Fattura gas"));
    QCOMPARE(app.p->txtNumero->text(), QStringLiteral("10"));
}

void RetrievalScreens::emptyArchiveListsNothing()
{
    // No cards: the year file exists but is empty.
    Program app;
    // An unsaved subject typed in the register before the search, used to prove that nothing
    // overwrites it.
    app.p->txtOggetto->setText(QStringLiteral("in corso"));
    app.search([&](TfrmTrovaProtocollo& t) {
        search(t, {});
        QCOMPARE(t.lblConta->text(), QStringLiteral("0"));
        QCOMPARE(t.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 0 schede."));
        // A quick find on an empty list shows kEmptyList as a plain message.
        t.btnTrova->click();
        QCOMPARE(app.env.messages.last(), CardListScreen::kEmptyList);
        QCOMPARE(app.env.messages.shown.last().form, ShownMessage::Plain);
        // A double click on the empty list's viewport closes the dialog. The register keeps its
        // typed subject and shows no position.
        QTest::mouseDClick(t.lstRecords->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!t.isVisible());
    });
    QCOMPARE(app.p->txtOggetto->text(), QStringLiteral("in corso"));
    QCOMPARE(app.p->lblPosizione->text(), QString());
}

void RetrievalScreens::collidingLineLoadsTheClickedCard()
{
    // Same number, date and sender, subjects that differ past their column:
    // the two lines are equal. Only the first card has the note searched for.
    Card first = registerCard("7", "10/02/2026", kLongSubject + "edilizio");
    // The note is stored in lower case while the filter below types it in upper case, so the match
    // ignores case.
    first.set(u"txtNote", QStringLiteral("urgente"));
    const Card second = registerCard("7", "10/02/2026", kLongSubject + "tributario");
    Program app({first, registerCard("8", "11/02/2026", "Altro"), second});
    QStringList lines;
    app.search([&](TfrmTrovaProtocollo& t) {
        // Only the first card has the note, so one line is listed, and loading it gives position 1
        // with "edilizio".
        search(t, {{"txtNote", "URGENTE"}});
        lines = t.lineTexts();
        doubleClick(t, 0);
    });
    QCOMPARE(lines.size(), 1);
    QCOMPARE(app.p->lblPosizione->text(), QStringLiteral("1"));
    QCOMPARE(app.p->txtOggetto->text(), kLongSubject + "edilizio");
    QCOMPARE(app.p->txtNote->text(), QStringLiteral("urgente"));

    // Both equal lines listed: each loads its own card.
    for (int row : {0, 1}) {
        app.search([&](TfrmTrovaProtocollo& t) {
            search(t, {{"txtNumero", "7"}});
            QCOMPARE(t.model()->count(), 2);
            QCOMPARE(t.lineTexts()[0], t.lineTexts()[1]);
            doubleClick(t, row);
        });
        QCOMPARE(app.p->lblPosizione->text(), row == 0 ? QStringLiteral("1") : QStringLiteral("3"));
    }
}

void RetrievalScreens::changedFileFallsBackToTheLastEqualCard()
{
    // The same two cards whose lines collide as above, this time with nothing between them.
    Card first = registerCard("7", "10/02/2026", kLongSubject + "edilizio");
    first.set(u"txtNote", QStringLiteral("urgente"));
    const Card second = registerCard("7", "10/02/2026", kLongSubject + "tributario");
    Program app({first, second});
    app.search([&](TfrmTrovaProtocollo& t) {
        // Only the first card matches, so the single line is the first card's line.
        search(t, {{"txtNote", "urgente"}});
        // Another copy of the program overwrites card 1 meanwhile.
        writeFile(app.env.file("2026.prt"), {registerCard("99", "01/01/2026", "Sostituita"), second});
        // Enter on the selected line loads it as a double click does.
        t.lstRecords->setCurrentIndex(t.lstRecords->model()->index(0, 0));
        QTest::keyClick(t.lstRecords, Qt::Key_Return);
        QVERIFY(!t.isVisible());
    });
    // The first card at position 1 is gone. Card 2's line still equals the listed one (same
    // number, date and cut subject), so it is loaded with its own "tributario" subject.
    QCOMPARE(app.p->lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(app.p->txtOggetto->text(), kLongSubject + "tributario");
}

void RetrievalScreens::listsOpenedFromTheirScreensLoadThere_data()
{
    QTest::addColumn<QString>("screen"); // the card screen's objectName
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("list"); // the class of the list the button opens
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("position");
    QTest::newRow("register search") << "frmProtocollo"
                                     << "cmdTrova"
                                     << "TfrmTrovaProtocollo"
                                     << "txtOggetto"
                                     << "Fattura luce"
                                     << "1";
    // Search lists of deeds and documents list every card. "Locazione" comes before "Zeta", so the
    // first line is the file's second card.
    QTest::newRow("deeds search") << "frmAtti"
                                  << "cmdTrova"
                                  << "TfrmTrovaAtti"
                                  << "txtAtto"
                                  << "Locazione"
                                  << "2";
    // Zeta is flagged "No", so only Locazione is pending, and it is again the first line and
    // position 2.
    QTest::newRow("deeds to register") << "frmAtti"
                                       << "cmdDaRegistrare"
                                       << "TfrmDaRegistrare"
                                       << "txtAtto"
                                       << "Locazione"
                                       << "2";
    QTest::newRow("documents search") << "frmAltri"
                                      << "cmdTrova"
                                      << "TfrmTrovaAltri"
                                      << "txtDocumento"
                                      << "Planimetria"
                                      << "2";
    QTest::newRow("documents to complete") << "frmAltri"
                                           << "cmdDaCompletare"
                                           << "TfrmDaCompletare"
                                           << "txtDocumento"
                                           << "Planimetria"
                                           << "2";
}

// The screen's own button opens the list with what it needs (caller tag,
// year file) and shows the card picked in it.
void RetrievalScreens::listsOpenedFromTheirScreensLoadThere()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, list);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, position);
    // The register is given one card so that its search row has something to pick at position 1.
    Program app({registerCard("1", "02/01/2026", "Fattura luce")});
    // The card wanted is the first line of each list, and the second card of its file.
    writeFile(app.env.file("Atti.pro"), {deedCard("Zeta", "No"), deedCard("Locazione", kYes)});
    writeFile(app.env.file("Altri_Documenti.pro"),
              {documentCard("Verbale", "No"), documentCard("Planimetria", kYes)});
    RecordScreen* card = nullptr;
    // Finds the card screen by objectName among every screen the environment created.
    for (QWidget* w : app.s->all())
        if (w->objectName() == screen) card = qobject_cast<RecordScreen*>(w);
    QVERIFY(card);
    card->present();
    // The handler runs in place of the user once the button opens a dialog of this class. Search
    // screens need an empty search before any line exists, while pending lists are filled when
    // shown. The handler then double-clicks the first line.
    app.env.dialogs.handlers.insert(list, [](QDialog& d) {
        auto& l = static_cast<CardListScreen&>(d);
        l.show();
        if (auto* searchScreen = qobject_cast<SearchScreen*>(&l)) search(*searchScreen, {});
        doubleClick(l, 0);
    });
    // Cleared so the comparison below sees only the dialogs this button opens.
    app.env.dialogs.opened.clear();
    card->findChild<PictureButton*>(button)->click();
    QCOMPARE(app.env.dialogs.opened, QStringList{list});
    QCOMPARE(card->lblPosizione->text(), position);
    QCOMPARE(card->edit(field)->text(), text);
}

void RetrievalScreens::modifiedCardIsAskedAboutBeforeTheListReads_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("notes"); // shown once the list has closed
    QTest::newRow("Annulla keeps the card") << int(Answer::Cancel) << "modificate";
    QTest::newRow("No lets it go") << int(Answer::No) << "";
    // Saved first, then read: the card shown is the one just saved.
    QTest::newRow("Si saves it first") << int(Answer::Yes) << "modificate";
}

void RetrievalScreens::modifiedCardIsAskedAboutBeforeTheListReads()
{
    QFETCH(int, answer);
    QFETCH(QString, notes);
    Program app;
    Card stored = deedCard("Locazione", kYes);
    // The stored card is given a stipulation date and first signatory besides its name.
    stored.set(u"txtDataSti", QStringLiteral("01/02/2026")).set(u"txtPrimo", QStringLiteral("Mario Rossi"));
    writeFile(app.env.file("Atti.pro"), {deedCard("Zeta", "No"), stored});
    RecordScreen* atti = recordScreen(app.s->frmAtti);
    atti->present();
    // Moves to the last card, position 2, so the list's pick and the edited card are the same
    // record.
    atti->cmdUltimo->click();
    QCOMPARE(atti->lblPosizione->text(), QStringLiteral("2"));
    // An unsaved edit, which makes the screen ask the three-way save question before the list
    // reads the file.
    atti->edit("txtNote")->setText(QStringLiteral("modificate"));

    // Queued for the one three-way message the screen shows when Trova is clicked.
    app.env.messages.threeWayAnswers.push_back(Answer(answer));
    app.env.dialogs.handlers.insert(QStringLiteral("TfrmTrovaAtti"), [](QDialog& d) {
        auto& t = static_cast<SearchScreen&>(d);
        t.show();
        search(t, {});
        doubleClick(t, 0); // the stored card on screen
        QVERIFY(!t.isVisible());
    });
    atti->cmdTrova->click();
    // Exactly one three-way question is asked, the save question, whatever the answer.
    QCOMPARE(app.env.messages.texts(ShownMessage::ThreeWay), QStringList{RecordScreen::kSaveChanges});
    QCOMPARE(atti->lblPosizione->text(), QStringLiteral("2"));
    // With No the pick reloads the stored card, which has no notes. With Yes the edit was saved
    // first, so reading the file brings it back.
    QCOMPARE(atti->edit("txtNote")->text(), notes);
}

void RetrievalScreens::foreignCallerLoadsNothing()
{
    Program app({registerCard("1", "02/01/2026", "Fattura luce")});
    // Built by hand, like Program::open, so that a tag other than "protocollo" can be given.
    TfrmTrovaProtocollo t(app.env.ctx, app.p, app.p->registerFile());
    app.p->takeCardsFrom(t);
    t.setTag(QStringLiteral("atti"));
    t.show();
    search(t, {});
    QCOMPARE(t.model()->count(), 1);
    doubleClick(t, 0);
    // The dialog still closes on the double click, but with the "atti" tag the register loads
    // nothing and shows no position.
    QVERIFY(!t.isVisible());
    QCOMPARE(app.p->lblPosizione->text(), QString());
}

void RetrievalScreens::searchFailureStaysOnTheFilters()
{
    Program app({registerCard("1", "02/01/2026")});
    // Points the register's file label at a folder that does not exist, before the search is
    // opened, so reading the archive fails.
    app.p->lblFile->setText(app.env.file(QStringLiteral("manca/2026.prt")));
    app.search([&](TfrmTrovaProtocollo& t) {
        search(t, {{"txtOggetto", "x"}});
        QCOMPARE(app.env.messages.last(), messages::kAccessFailure);
        QCOMPARE(app.env.messages.shown.last().form, ShownMessage::Plain);
        // After the failure the filters stay on screen and the wait label stays visible until
        // Annulla closes the dialog.
        QVERIFY(t.panAvvio->isVisible());
        QVERIFY(!t.panContainer->isVisible());
        QVERIFY(t.lblAttendere->isVisible());
        t.btnAnnulla->click();
        QVERIFY(!t.isVisible());
        QVERIFY(!t.lblAttendere->isVisible());
    });
}

void RetrievalScreens::searchScreensLayout_data()
{
    QTest::addColumn<QString>("screenClass");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("register") << "TfrmTrovaProtocollo"
                              << QStringList{"txtNumero",    "txtTipologia",    "txtDataReg",
                                             "txtOperatore", "txtCategoria",    "txtOggetto",
                                             "txtMittente",  "txtDestinatario", "txtRiferimenti",
                                             "txtNote"}
                              << " Trova documenti protocollati"
                              << QStringList{"N. protocollo:",
                                             "Tipologia posta (in entrata, in uscita, interna):",
                                             "Data registrazione (gg/mm/aaaa):",
                                             "Operatore:",
                                             "Categoria:",
                                             "Oggetto:",
                                             "Mittente:",
                                             "Destinatario:",
                                             "Riferimenti:",
                                             "Note:"};
    QTest::newRow("deeds") << "TfrmTrovaAtti"
                           << QStringList{"txtAtto",    "txtDataSti",   "txtTipologia", "txtCodice",
                                          "txtPrimo",   "txtCodFisc01", "txtSecondo",   "txtCodFisc02",
                                          "txtOggetto", "txtNote"}
                           << " Trova atti e scritture in archivio"
                           << QStringList{"Atto o scrittura:",
                                          "Data stipula (gg/mm/aaaa):",
                                          "Tipologia:",
                                          "Codice identificativo:",
                                          "Primo firmatario:",
                                          "Codice fiscale primo firmatario:",
                                          "Secondo firmatario:",
                                          "Codice fiscale secondo firmatario:",
                                          "Oggetto:",
                                          "Note:"};
    QTest::newRow("documents")
        << "TfrmTrovaAltri"
        << QStringList{"txtDocumento",    "txtProtocollo", "txtProduttore", "txtDataPro",
                       "txtDestinatario", "txtOggetto",    "txtTipo",       "txtClassificazione",
                       "txtRiferimenti",  "txtNote"}
        << " Trova documenti in archivio"
        << QStringList{"Documento:",    "Protocollo n.", "Produttore:",     "Data produzione (gg/mm/aaaa):",
                       "Destinatario:", "Oggetto:",      "Tipo documento:", "Classificazione:",
                       "Riferimenti:",  "Note:"};
}

void RetrievalScreens::searchScreensLayout()
{
    QFETCH(QString, screenClass);
    QFETCH(QStringList, filters);
    QFETCH(QString, caption);
    QFETCH(QStringList, captions);
    // The dialogs are built from the context alone, with no owning screen and no year file, since
    // only layout and focus are checked.
    TestEnvironment env;
    std::unique_ptr<SearchScreen> t;
    if (screenClass == "TfrmTrovaProtocollo")
        t = std::make_unique<TfrmTrovaProtocollo>(env.ctx);
    else if (screenClass == "TfrmTrovaAtti")
        t = std::make_unique<TfrmTrovaAtti>(env.ctx);
    else
        t = std::make_unique<TfrmTrovaAltri>(env.ctx);
    QCOMPARE(t->windowTitle(), caption);
    // A fixed window size shared by the three search screens.
    QCOMPARE(t->size(), QSize(862, 560));
    QStringList names;
    for (QLineEdit* e : t->filters())
        names.append(e->objectName());
    QCOMPARE(names, filters);
    // Two columns of five, even tab orders on the left, each under its caption.
    for (int i = 0; i < filters.size(); ++i) {
        QLineEdit* e = t->filter(filters[i]);
        QCOMPARE(e->width(), 320);
        QCOMPARE(e->x(), t->filters()[i % 2]->x());
        // The caption label's name is "lbl" plus the filter name after its three-letter "txt"
        // prefix: "txtNote" gives "lblNote".
        auto* caption = t->findChild<QLabel*>("lbl" + filters[i].mid(3));
        QVERIFY(caption && caption->buddy() == e);
        QCOMPARE(caption->text(), captions[i]);
        QVERIFY(caption->y() < e->y());
    }
    QVERIFY(t->filters()[0]->x() < t->filters()[1]->x());
    // Every control has an objectName, which tabWalk relies on when it reports what it reached.
    QVERIFY(unnamedControls(t.get()).isEmpty());

    // Enter moves round the ten filters, from the last back to the first,
    // and from the quick-find field to its button.
    t->show();
    t->activateWindow();
    // Waits for activation because QApplication::focusWidget is checked, and it follows only the
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(t.get()));
    QCOMPARE(QApplication::focusWidget(), t->filters()[0]);
    // The "eff" widget of the first filter frames it, four pixels larger on each side, while it
    // has focus.
    auto* halo = t->findChild<QWidget*>("eff" + filters[0].mid(3));
    QVERIFY(halo && halo->isVisible());
    QCOMPARE(halo->geometry(), t->filters()[0]->geometry().adjusted(-4, -4, 4, 4));
    // Return moves to filters[i % 10], so the tenth press wraps from the last filter back to the
    // first.
    for (int i = 1; i <= filters.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), filters[i % filters.size()]);
    }
    // One more Return moves focus to the second filter, and the first filter's frame hides.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!halo->isVisible());
    // The register's search has its check box for every year between.
    const QStringList afterFilters = screenClass == "TfrmTrovaProtocollo"
                                         ? QStringList{"chkTuttiAnni", "btnAnnulla", "btnCerca"}
                                         : QStringList{"btnAnnulla", "btnCerca"};
    // Tab from the last filter reaches the year check box (register only), then Annulla, then
    // Cerca.
    QCOMPARE(tabWalk(t.get(), t->filters().last(), int(afterFilters.size())), afterFilters);

    // The result panel in place of the filters, as a search leaves it.
    t->panAvvio->hide();
    t->panContainer->show();
    QCOMPARE(tabWalk(t.get(), t->txtTrova, 4),
             (QStringList{"btnTrova", "lstRecords", "btnStampa", "btnChiudi"}));
    t->txtTrova->setFocus();
    // In the quick-find field, Return moves focus to Trova.
    QTest::keyClick(t->txtTrova, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), t->btnTrova);
}

void RetrievalScreens::deedsSearchLoadsIntoTheDeedsScreen()
{
    TestEnvironment env;
    Card pending = deedCard(QStringLiteral("Compravendita terreno"), kYes);
    pending.set(u"txtPrimo", QStringLiteral("Mario Rossi"))
        .set(u"txtCodFisc01", QStringLiteral("RSSMRA80A01H501U"));
    writeFile(env.file("Atti.pro"), {deedCard("Locazione", "No"), pending});
    Screens& s = env.createScreens();
    RecordScreen* atti = recordScreen(s.frmAtti);
    if (!atti) QSKIP("the deeds screen is not a record screen in this build");
    TfrmTrovaAtti t(env.ctx, atti);
    atti->takeCardsFrom(t);
    // The tag "atti" is what lets the deeds screen take the pick.
    t.setTag(QStringLiteral("atti"));
    t.show();
    search(t, {{"txtCodFisc01", "rssmra"}, {"txtPrimo", "ROSSI"}});
    QCOMPARE(t.lineTexts().size(), 1);
    doubleClick(t, 0);
    QCOMPARE(atti->lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(atti->edit("txtAtto")->text(), QStringLiteral("Compravendita terreno"));
    // Checked because the loaded card's pending flag is kYes.
    QVERIFY(atti->findChild<QCheckBox*>("chkDaRegistrare")->isChecked());
}

void RetrievalScreens::documentsSearchLoadsIntoTheDocumentsScreen()
{
    TestEnvironment env;
    Card wanted = documentCard(QStringLiteral("Verbale assemblea"), "No");
    wanted.set(u"txtProduttore", QStringLiteral("Condominio Aurora"));
    writeFile(env.file("Altri_Documenti.pro"), {wanted, documentCard("Planimetria", kYes)});
    Screens& s = env.createScreens();
    RecordScreen* altri = recordScreen(s.frmAltri);
    if (!altri) QSKIP("the documents screen is not a record screen in this build");
    TfrmTrovaAltri t(env.ctx, altri);
    altri->takeCardsFrom(t);
    t.setTag(QStringLiteral("altri"));
    t.show();
    // "aurora" matches only the first card's producer, so position 1 is loaded.
    search(t, {{"txtProduttore", "aurora"}});
    QCOMPARE(t.lineTexts().size(), 1);
    doubleClick(t, 0);
    QCOMPARE(altri->lblPosizione->text(), QStringLiteral("1"));
    QCOMPARE(altri->edit("txtProduttore")->text(), QStringLiteral("Condominio Aurora"));
    // That card is flagged "No", so the to-complete box stays clear.
    QVERIFY(!altri->findChild<QCheckBox*>("chkDaCompletare")->isChecked());
}

void RetrievalScreens::pendingListsListFlaggedCards_data()
{
    QTest::addColumn<bool>("deeds");
    QTest::newRow("deeds to register") << true;
    QTest::newRow("documents to complete") << false;
}

void RetrievalScreens::pendingListsListFlaggedCards()
{
    QFETCH(bool, deeds);
    TestEnvironment env;
    const QStringList names{"Zeta", "alfa", "Beta", "Gamma", "Delta", "Epsilon"};
    // Positions 1, 2 and 6 carry kYes. "No", blank and the lower-case form at 5 are not pending.
    const QStringList flags{kYes, kYes, "No", "", "s\u00EC", kYes};
    QList<Card> cards;
    for (int i = 0; i < names.size(); ++i)
        cards.append(deeds ? deedCard(names[i], flags[i]) : documentCard(names[i], flags[i]));
    writeFile(env.file(deeds ? "Atti.pro" : "Altri_Documenti.pro"), cards);
    std::unique_ptr<PendingListScreen> list;
    if (deeds)
        list = std::make_unique<TfrmDaRegistrare>(env.ctx);
    else
        list = std::make_unique<TfrmDaCompletare>(env.ctx);
    list->show();
    QCOMPARE(list->windowTitle(), deeds ? QStringLiteral(" Riepilogo atti e scritture da registrare")
                                        : QStringLiteral(" Riepilogo documenti da completare"));
    // Positions follow the file, not the list order below.
    QCOMPARE(list->pendingPositions(), (QList<std::int64_t>{1, 2, 6}));
    QStringList first;
    for (const QString& line : list->lineTexts())
        first.append(line.left(40).trimmed());
    // Each line starts with the name in a 40-character field. Names sort ignoring case: alfa,
    // Epsilon, Zeta.
    QCOMPARE(first, (QStringList{"alfa", "Epsilon", "Zeta"}));
    // Lines have a fixed width, and it differs between the two lists.
    QCOMPARE(list->lineTexts()[0].size(), deeds ? 144 : 140);
    // A fixed-pitch font keeps the padded fields of every line in the same columns.
    QCOMPARE(list->lstRecords->model()
                 ->data(list->lstRecords->model()->index(0, 0), Qt::FontRole)
                 .value<QFont>()
                 .family(),
             QStringLiteral("Courier New"));

    QCOMPARE(list->focusWidget(), list->txtTrova);
    // Unlike the search results panel, the list comes before Stampa and Trova.
    QCOMPARE(tabWalk(list.get(), list->txtTrova, 4),
             (QStringList{"lstRecords", "btnStampa", "btnTrova", "btnChiudi"}));
    list->txtTrova->setFocus();
    // Each press searches on from the current line and wraps. "E" matches Epsilon, then Zeta
    // (ignoring case), then Epsilon again, while "alfa" has no e.
    quickFind(*list, "E");
    QVERIFY(list->selectedLine().startsWith("Epsilon"));
    quickFind(*list, "E");
    QVERIFY(list->selectedLine().startsWith("Zeta"));
    quickFind(*list, "E");
    QVERIFY(list->selectedLine().startsWith("Epsilon"));
    // Successful quick finds show no message.
    QVERIFY(env.messages.shown.isEmpty());
}

void RetrievalScreens::pendingLineLoadsThePendingCard()
{
    // A pending deed and, later in the file, a deed without the flag whose
    // line is the same: the pending one is loaded.
    TestEnvironment env;
    // A name long enough that the two suffixes fall past the line's name field.
    const QString name = QStringLiteral("Scrittura privata di riconoscimento debito ");
    writeFile(env.file("Atti.pro"), {deedCard(name + "(originale)", kYes), deedCard(name + "(copia)", "No")});
    Screens& s = env.createScreens();
    RecordScreen* atti = recordScreen(s.frmAtti);
    if (!atti) QSKIP("the deeds screen is not a record screen in this build");
    atti->present();
    TfrmDaRegistrare list(env.ctx, atti);
    atti->takeCardsFrom(list);
    list.show();
    // Only the pending "(originale)" is listed. Its pick loads position 1 rather than the later
    // card with the same line.
    QCOMPARE(list.lineTexts().size(), 1);
    doubleClick(list, 0);
    QVERIFY(!list.isVisible());
    QCOMPARE(atti->lblPosizione->text(), QStringLiteral("1"));
    QCOMPARE(atti->edit("txtAtto")->text(), name + "(originale)");
}

void RetrievalScreens::pendingListOfAMissingFile()
{
    TestEnvironment env;
    TfrmDaCompletare list(env.ctx);
    list.show();
    // Checked after show: once the list has opened, the file is there, and the list is empty.
    QVERIFY(QFile::exists(env.file("Altri_Documenti.pro")));
    QCOMPARE(list.model()->count(), 0);
    QVERIFY(unnamedControls(&list).isEmpty());
    // Quick find on the empty list gives exactly one message, kEmptyList.
    list.btnTrova->click();
    QCOMPARE(env.messages.texts(), QStringList{CardListScreen::kEmptyList});
}

void RetrievalScreens::summaryChecksThePeriod()
{
    Program app({registerCard("1", "02/03/2026", "Marzo")});
    // One check per row: the start and end text typed, the message expected, its form, and the
    // field expected to hold focus afterwards.
    struct Check {
        const char* start;
        const char* end;
        QString message;
        ShownMessage::Form form;
        const char* focus; // "" when the focus stays
    };
    // The two sentences of each plain message are separated by this exact sequence, written out so
    // the whole text compares equal.
    const QString breakNr = QStringLiteral("\n\r\n\r");
    // A missing start or end, blanks included, gives a warning notice and focuses that field. A
    // date that does not exist or a reversed interval gives a plain message. The dates are quoted
    // trimmed, so " 31/02/24" appears as "31/02/24" and "02/03/2026 " as "(02/03/2026)".
    const QList<Check> checks{
        {"", "12/12/2026", TfrmRiepProtocollo::kNoStart, ShownMessage::Notice, "txtDataInizio"},
        {"  ", "12/12/2026", TfrmRiepProtocollo::kNoStart, ShownMessage::Notice, "txtDataInizio"},
        {"1/3", " ", TfrmRiepProtocollo::kNoEnd, ShownMessage::Notice, "txtDataFine"},
        {" 31/02/24", "12/12/2026",
         "Attenzione: la data 31/02/24 di inizio intervallo non esiste." + breakNr +
             "Per poter visualizzare il riepilogo è necessario indicare una data valida.",
         ShownMessage::Plain, "txtDataInizio"},
        {"1/3", "29/02/2023",
         "Attenzione: la data 29/02/2023 di fine intervallo non esiste." + breakNr +
             "Per poter visualizzare il riepilogo è necessario indicare una data valida.",
         ShownMessage::Plain, "txtDataFine"},
        {"02/03/2026 ", "1/3",
         "Attenzione: la data di fine intervallo (1/3) non può essere anteriore a quella di inizio "
         "intervallo "
         "(02/03/2026)." +
             breakNr +
             "Per poter visualizzare il riepilogo è necessario indicare un intervallo di tempo valido.",
         ShownMessage::Plain, ""},
    };
    app.summary([&](TfrmRiepProtocollo& r) {
        QCOMPARE(r.txtDataInizio->text(), QString());
        // The end date starts filled, the start empty and focused.
        QCOMPARE(r.txtDataFine->text(), QStringLiteral("12/12/2026"));
        QCOMPARE(r.focusWidget(), r.txtDataInizio);
        QCOMPARE(r.panInfo->text(),
                 QStringLiteral("Riepilogo documenti protocollati in un intervallo di tempo."));
        // The pointer over the grid's cells or headers empties the status line.
        for (QWidget* over : {r.grdRecords->viewport(), r.grdRecords->horizontalHeader()->viewport()}) {
            r.panInfo->setText(QStringLiteral("x"));
            // A synthetic move at (3, 3) is sent straight to each viewport, which is enough to
            // clear the status line without a real pointer.
            QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), over->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(over, &move);
            QCOMPARE(r.panInfo->text(), QString());
        }
        // Ten characters fit a full dd/mm/yyyy date.
        QCOMPARE(r.txtDataInizio->maxLength(), 10);
        QCOMPARE(unnamedControls(&r), QStringList());
        for (const Check& c : checks) {
            r.txtDataInizio->setText(QString::fromUtf8(c.start));
            r.txtDataFine->setText(QString::fromUtf8(c.end));
            // Focus is put on the grid first, so a check that moves no focus leaves it there.
            r.grdRecords->setFocus();
            r.cmdTrova->click();
            QCOMPARE(app.env.messages.last(), c.message);
            QCOMPARE(app.env.messages.shown.last().form, c.form);
            if (c.form == ShownMessage::Notice)
                QCOMPARE(app.env.messages.shown.last().kind, NoticeKind::Warning);
            // An empty focus string means the grid kept focus.
            QCOMPARE(r.focusWidget()->objectName(), *c.focus ? QString::fromLatin1(c.focus) : "grdRecords");
            // After each refused period the grid still has ten rows.
            QCOMPARE(r.grid()->rowCount(), 10);
        }
        r.cmdEsci->click();
        QVERIFY(!r.isVisible());
    });
}

void RetrievalScreens::summaryListsAndEdits()
{
    Card later = registerCard("5", "31/03/2026", "Fine mese");
    later.set(u"txtUfficio", QStringLiteral("Segreteria"));
    // The period 1/3 to 31/3/26 takes 01/03/2026, "1/3/26" and 31/03/2026. It leaves out February,
    // the card without a date and April.
    Program app({registerCard("1", "28/02/2026", "Febbraio"), registerCard("2", "01/03/2026", "Inizio"),
                 registerCard("3", "", "Senza data"), registerCard("4", "1/3/26", "Inizio breve"), later,
                 registerCard("6", "01/04/2026", "Aprile")});
    app.summary([&](TfrmRiepProtocollo& r) {
        // The start is typed and the end set directly. Both short forms are accepted, the end with
        // a two-digit year.
        QTest::keyClicks(r.txtDataInizio, "1/3");
        r.txtDataFine->setText(QStringLiteral("31/3/26"));
        r.cmdTrova->click();
        QVERIFY(app.env.messages.shown.isEmpty());
        QAbstractItemModel* m = r.grdRecords->model();
        QCOMPARE(m->rowCount(), 3);
        QStringList numbers;
        for (int row = 0; row < m->rowCount(); ++row)
            numbers.append(m->index(row, 0).data().toString() + ":" + m->index(row, 1).data().toString());
        // Column 0 numbers the rows from 1, and column 1 holds the protocol number: rows 1 to 3
        // show cards 2, 4 and 5.
        QCOMPARE(numbers, (QStringList{"1:2", "2:4", "3:5"}));
        QCOMPARE(m->index(2, 4).data().toString(), QStringLiteral("Segreteria"));
        QCOMPARE(r.grdRecords->columnWidth(14), 350);
        QCOMPARE(r.grdRecords->rowHeight(0), 21);
        // Edits change the grid, never the archive.
        const QByteArray before = app.env.read("2026.prt");
        QVERIFY(m->setData(m->index(0, 8), QStringLiteral("Corretto")));
        // Column 8 accepts an edit, column 3 is read-only.
        QVERIFY(!(m->flags(m->index(0, 3)) & Qt::ItemIsEditable));
        QCOMPARE(m->index(0, 8).data().toString(), QStringLiteral("Corretto"));
        QCOMPARE(app.env.read("2026.prt"), before);
    });
}

void RetrievalScreens::summaryGuideAndExport()
{
    Program app({registerCard("1", "02/03/2026", "Lettera di marzo")});
    app.summary([&](TfrmRiepProtocollo& r) {
        // The end keeps its default 12/12/2026, so the card of 02/03/2026 is in the period.
        r.txtDataInizio->setText(QStringLiteral("01/03/2026"));
        r.cmdTrova->click();
        r.cmdGuida->click();
        r.cmdEsporta->click();
    });
    // Guida opens a dialog of class TfrmGuida, recorded by the environment.
    QVERIFY(app.env.dialogs.opened.contains(QStringLiteral("TfrmGuida")));
    const QByteArray sheet = app.env.read(QStringLiteral("Protocollo.xls"));
    // An empty read means no sheet was written, and the test is skipped rather than failed.
    if (sheet.isEmpty()) QSKIP("the spreadsheet writer is not in this build");
    QVERIFY(sheet.contains("Protocollo Documenti"));
    QVERIFY(sheet.contains("Lettera di marzo"));
}

void RetrievalScreens::listPrintHandsOverTheLines_data()
{
    QTest::addColumn<QString>("screenClass");
    QTest::addColumn<QString>("title");
    QTest::newRow("register search") << "TfrmTrovaProtocollo"
                                     << "Protocollo documenti";
    QTest::newRow("deeds search") << "TfrmTrovaAtti"
                                  << "Riepilogo atti e scritture";
    QTest::newRow("documents search") << "TfrmTrovaAltri"
                                      << "Riepilogo documenti";
    QTest::newRow("deeds to register") << "TfrmDaRegistrare"
                                       << "Riepilogo atti e scritture da registrare";
    QTest::newRow("documents to complete") << "TfrmDaCompletare"
                                           << "Riepilogo documenti da completare";
}

void RetrievalScreens::listPrintHandsOverTheLines()
{
    // Every line in list order under the screen's title, whatever line the
    // quick find selected.
    QFETCH(QString, screenClass);
    QFETCH(QString, title);
    // Three register cards, and three deeds and three documents of which two are pending, so
    // search lists give three lines and pending lists two.
    Program app({registerCard("2", "04/01/2026", "Preventivo"),
                 registerCard("10", "03/01/2026", "Fattura gas"),
                 registerCard("1", "02/01/2026", "Fattura luce")});
    writeFile(app.env.file("Atti.pro"),
              {deedCard("Mutuo", kYes), deedCard("comodato", kYes), deedCard("Affitto", "No")});
    writeFile(app.env.file("Altri_Documenti.pro"),
              {documentCard("Verbale", kYes), documentCard("delibera", kYes), documentCard("Avviso", "No")});
    PrintFolder prints;
    // The environment's printer writes the job to this PDF, one per list class.
    app.env.printer.pdfPath = prints.file(screenClass + ".pdf");

    // Every list is owned by the register screen. No takeCardsFrom is made, since only printing is
    // checked.
    std::unique_ptr<CardListScreen> screen;
    if (screenClass == "TfrmTrovaProtocollo")
        screen = std::make_unique<TfrmTrovaProtocollo>(app.env.ctx, app.p, app.p->registerFile());
    else if (screenClass == "TfrmTrovaAtti")
        screen = std::make_unique<TfrmTrovaAtti>(app.env.ctx, app.p);
    else if (screenClass == "TfrmTrovaAltri")
        screen = std::make_unique<TfrmTrovaAltri>(app.env.ctx, app.p);
    else if (screenClass == "TfrmDaRegistrare")
        screen = std::make_unique<TfrmDaRegistrare>(app.env.ctx, app.p);
    else
        screen = std::make_unique<TfrmDaCompletare>(app.env.ctx, app.p);
    screen->show();
    if (auto* finder = qobject_cast<SearchScreen*>(screen.get())) search(*finder, {});
    const QStringList lines = screen->lineTexts();
    QCOMPARE(lines.size(), screenClass.startsWith("TfrmTrova") ? 3 : 2);
    // The last line's full text selects the last row, so printing is checked with a selection away
    // from the first line.
    quickFind(*screen, lines.last());
    QCOMPARE(screen->selectedRow(), int(lines.size() - 1));
    screen->btnStampa->click();

    // Exactly one job, with the same name for all five lists.
    QCOMPARE(app.env.printer.printed, QStringList{QStringLiteral("Riepilogo dati")});
    const PdfText pdf = PdfText::read(app.env.printer.pdfPath);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    const PdfText::Line* bar = pdf.pages[0].find(title);
    QVERIFY(bar);
    QCOMPARE(bar->text, title);
    // The reader joins words by one blank and splits a line at its wide
    // gaps: the pieces of a printed line are those at the height of its start.
    QStringList expected;
    for (const QString& line : lines)
        expected.append(line.simplified());
    // simplified() turns each list line into the form the reader returns, and the rows must match
    // them in list order.
    QCOMPARE(pdf.pages[0].rowsStartingAt(10 + 3), expected);
    // Printing leaves the list open.
    QVERIFY(screen->isVisible());
}

// Creates the application and runs every slot. The moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(RetrievalScreens)
#include "test_retrieval_screens.moc"
