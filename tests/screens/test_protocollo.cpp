#include "support/RecordFormat.h"
#include "support/TestSupport.h"

#include "archives/ArchiveDefinition.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmNumerazione.h"
#include "screens/TfrmProtocollo.h"
#include "shell/Messages.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The register record as the files hold it, read and written through the
// record format of tests/support rather than the program's own layout.
using recordformat::Archive;
using recordformat::Card;

constexpr Archive kRegister = Archive::Register;
const int kRecord = recordformat::layout(kRegister).size;

int offsetOf(const char* control)
{
    return recordformat::field(kRegister, QLatin1String(control)).offset;
}

// The bytes of one field's text, and that text.
QByteArray fieldBytes(const QByteArray& file, int record, const char* control)
{
    return recordformat::stored(file, kRegister, record, QLatin1String(control));
}

QString fieldText(const QByteArray& file, int record, const char* control)
{
    return recordformat::storedText(file, kRegister, record, QLatin1String(control));
}

// Card k of a test register: number k, subject "Oggetto k", office "Ufficio k".
QByteArray card(int k)
{
    Card c(kRegister);
    c.set(u"txtNumero", QString::number(k))
        .set(u"optEntrata", QStringLiteral("In entrata"))
        .set(u"txtDataReg", QStringLiteral("01/02/2026"))
        .set(u"txtUfficio", QStringLiteral("Ufficio %1").arg(k))
        .set(u"txtCategoria", QStringLiteral("Categoria"))
        .set(u"txtOggetto", QStringLiteral("Oggetto %1").arg(k));
    return c.bytes();
}

QByteArray cards(int n)
{
    QByteArray file;
    for (int k = 1; k <= n; ++k)
        file += card(k);
    return file;
}

// The program, logged in, with the year's register opened from the year
// selection as a user opens it.
struct Register {
    explicit Register(int existingCards = -1, const QString& year = QStringLiteral("2026")) : year(year)
    {
        if (existingCards >= 0) env.write(fileName(), cards(existingCards));
        s = &env.createScreens();
        s->frmAvvio->present();
        s->frmAvvio->imgPosta->click();
        open(year);
        p = s->frmProtocollo;
    }

    void open(const QString& y)
    {
        TfrmMenuProtocollo* menu = s->frmMenuProtocollo;
        menu->txtAnnoPreventivi->setText(y);
        menu->btnApriPreventivi->click();
    }

    QString fileName() const { return year + QStringLiteral(".prt"); }
    QByteArray bytes() const { return env.read(fileName()); }

    // Shows stored card `position` as a search screen hands it over.
    void pick(int position)
    {
        Record r(layouts::mailRegister());
        r.bytes() = recordformat::cardAt(bytes(), kRegister, position - 1).bytes();
        p->showCard(r, position);
    }

    // Fills the four mandatory text fields and the mail type by typing.
    void fillMandatory(const QString& number, QRadioButton* type)
    {
        p->txtNumero->clear();
        QTest::keyClicks(p->txtNumero, number);
        QTest::keyClicks(p->txtCategoria, QStringLiteral("Corrispondenza"));
        QTest::keyClicks(p->txtOggetto, QStringLiteral("Richiesta documenti"));
        if (type) type->click();
    }

    QWidget* focused() const { return p->focusWidget(); }
    int countOf(const QString& text) const { return env.messages.texts().count(text); }

    TestEnvironment env;
    Screens* s = nullptr;
    TfrmProtocollo* p = nullptr;
    QString year;
};

const QString kToday = QStringLiteral("12/12/2026");

} // namespace

class TestProtocollo final : public QObject {
    Q_OBJECT
private slots:
    void yearSelection();
    void yearFieldTakesDigitsOnly();
    void screenStructure();

    void halosAndEnterChain();
    void insertThenUpdate();
    void updateOverwritesOnlyItsCard();

    void numbering_data();
    void numbering();
    void numberingDialog();
    void numberingDialogKeys();
    void numberingDialogFeedsNew();
    void numberingDialogOnReadOnlySettings();

    void readOnlyRegisterChangesNothing();
    void officeAndOperatorRemembered();
    void closingWithReadOnlySettingsStillLeaves();
    void proposedAndKeptValuesAreNoChange();
};

void TestProtocollo::yearSelection()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    env.clock.current = QDateTime(QDate(2031, 3, 4), QTime(9, 0));
    s.frmAvvio->present();
    s.frmAvvio->btnPosta->click();
    TfrmMenuProtocollo* menu = s.frmMenuProtocollo;
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->txtAnnoPreventivi->text(), QStringLiteral("2031"));
    QCOMPARE(menu->lblMemory()->text(), QStringLiteral("avvio"));
    QCOMPARE(menu->focusWidget(), menu->txtAnnoPreventivi);

    // One digit deleted: the four-digit warning, and nothing else happens.
    QTest::keyClick(menu->txtAnnoPreventivi, Qt::Key_Backspace);
    QCOMPARE(menu->txtAnnoPreventivi->text(), QStringLiteral("203"));
    menu->btnApriPreventivi->click();
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].form, ShownMessage::Notice);
    QCOMPARE(env.messages.shown[0].kind, NoticeKind::Warning);
    QCOMPARE(env.messages.last(),
             QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
    QVERIFY(menu->isVisible());
    QVERIFY(!s.frmProtocollo->isVisible());
    QCOMPARE(s.frmProtocollo->lblFile->text(), QString());

    // Leaving with the exit picture returns to the launcher and leaves the
    // register screen as it was.
    menu->txtAnnoPreventivi->setText(QStringLiteral("2019"));
    menu->imgEsci->click();
    QVERIFY(s.frmAvvio->isVisible());
    QVERIFY(!menu->isVisible());
    QCOMPARE(s.frmProtocollo->lblFile->text(), QString());

    // A valid year hands file and caption over; the file itself is not made.
    s.frmAvvio->imgPosta->click();
    QCOMPARE(menu->txtAnnoPreventivi->text(), QStringLiteral("2031"));
    menu->txtAnnoPreventivi->setText(QStringLiteral("2019"));
    QTest::keyClick(menu->txtAnnoPreventivi, Qt::Key_Return); // Enter moves to Apri
    QCOMPARE(menu->focusWidget(), menu->btnApriPreventivi);
    QTest::keyClick(menu->btnApriPreventivi, Qt::Key_Return); // and Enter there opens the year
    TfrmProtocollo* reg = s.frmProtocollo;
    QVERIFY(reg->isVisible());
    QVERIFY(!menu->isVisible());
    QVERIFY(!s.frmAvvio->isVisible());
    QCOMPARE(reg->lblFile->text(), env.folder() + QStringLiteral("2019.prt"));
    QCOMPARE(reg->windowTitle(), QStringLiteral(" Fascivo - Protocollo Posta anno 2019"));
    QVERIFY(!QFile::exists(env.file(QStringLiteral("2019.prt"))));
    QCOMPARE(reg->lblPosizione->text(), QString());
    QCOMPARE(reg->txtNumero->text(), QString());
    QCOMPARE(reg->txtDataReg->text(), QStringLiteral("04/03/2031"));
    QCOMPARE(env.messages.shown.size(), 1);

    // Closing the register goes back to the launcher, not to the year.
    reg->cmdEsci->click();
    QVERIFY(s.frmAvvio->isVisible());
    QVERIFY(!menu->isVisible());
    QVERIFY(!reg->isVisible());
}

void TestProtocollo::yearFieldTakesDigitsOnly()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    s.frmAvvio->present();
    s.frmAvvio->imgPosta->click();
    TfrmMenuProtocollo* menu = s.frmMenuProtocollo;
    QLineEdit* year = menu->txtAnnoPreventivi;
    QCOMPARE(year->maxLength(), 4);

    year->clear();
    QTest::keyClicks(year, QStringLiteral("2a0 2/5"));
    QCOMPARE(year->text(), QStringLiteral("2025"));

    year->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("../x"));
    year->paste();
    QCOMPARE(year->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("2024"));
    year->paste();
    QCOMPARE(year->text(), QStringLiteral("2024"));

    // Text put there by other means is refused when the year is opened.
    for (const char* bad : {"../x", "20 4", "2O24"}) {
        year->setText(QString::fromLatin1(bad));
        menu->btnApriPreventivi->click();
        QVERIFY2(menu->isVisible(), bad);
        QCOMPARE(env.messages.last(), TfrmMenuProtocollo::kYearWarning);
    }
    QCOMPARE(env.messages.shown.size(), 3);
    QCOMPARE(s.frmProtocollo->lblFile->text(), QString());
}

void TestProtocollo::screenStructure()
{
    Register r;
    TfrmProtocollo* p = r.p;
    QVERIFY2(p->missingControls().isEmpty(), qPrintable(p->missingControls().join(QLatin1Char(' '))));
    QCOMPARE(p->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));

    const struct {
        QLineEdit* edit;
        int width;
    } widths[] = {{p->txtNumero, 16},        {p->txtDataReg, 10},      {p->txtUfficio, 50},
                  {p->txtOperatore, 50},     {p->txtCategoria, 50},    {p->txtCollocazione, 120},
                  {p->txtOggetto, 250},      {p->txtDataSpe, 10},      {p->txtDataRic, 10},
                  {p->txtFormato, 50},       {p->txtPagine, 12},       {p->txtRiferimenti, 250},
                  {p->txtNote, 250},         {p->txtMittente, 120},    {p->txtRecapitoMit, 120},
                  {p->txtDestinatario, 120}, {p->txtRecapitoDes, 120}, {p->txtCopia, 250}};
    for (const auto& w : widths) {
        QCOMPARE(w.edit->maxLength(), w.width);
        QVERIFY2(!w.edit->accessibleName().isEmpty(), qPrintable(w.edit->objectName()));
    }
    QVERIFY(p->txtDataReg->isReadOnly());
    QVERIFY(p->txtCopia->isReadOnly());
    QCOMPARE(p->lblInizio->text(), QStringLiteral("1"));
    QCOMPARE(p->lblSolare->text(), QStringLiteral("ANNO"));
    QVERIFY(!p->lblFile->isVisible() && !p->lblFile01->isVisible() && !p->lblDesc03->isVisible());

    // The strip: Apri only with a file name, the clear picture empties it.
    QVERIFY(!p->btnApri->isEnabled());
    p->txtCopia->setText(QStringLiteral("lettera.pdf"));
    QVERIFY(p->btnApri->isEnabled());
    p->txtCopia->setText(QStringLiteral("   "));
    QVERIFY(!p->btnApri->isEnabled());
    p->txtCopia->setText(QStringLiteral("lettera.pdf"));
    p->imgCancella01->click();
    QCOMPARE(p->txtCopia->text(), QString());
    QVERIFY(!p->btnApri->isEnabled());

    // Sfoglia cancelled does nothing; the attachments and the dialogs of the
    // toolbar are tested on their own.
    p->btnSfoglia->click();
    QVERIFY(r.env.messages.shown.isEmpty());
    QVERIFY(r.env.dialogs.opened.isEmpty());
    QVERIFY(p->isVisible());
}

// Each edit of the card has its halo behind it, shown only while the edit
// has the focus; Enter walks the two chains of the card and stops at the
// digital copy.
void TestProtocollo::halosAndEnterChain()
{
    Register r;
    TfrmProtocollo* p = r.p;
    QVERIFY(QTest::qWaitForWindowActive(p));
    const QList<QLineEdit*> haloed = {
        p->txtNumero,       p->txtDataReg,     p->txtUfficio, p->txtOperatore, p->txtCategoria,
        p->txtCollocazione, p->txtOggetto,     p->txtDataSpe, p->txtDataRic,   p->txtFormato,
        p->txtPagine,       p->txtRiferimenti, p->txtNote,    p->txtMittente,  p->txtRecapitoMit,
        p->txtDestinatario, p->txtRecapitoDes, p->txtCopia};
    auto haloOf = [p](QLineEdit* e) {
        return p->findChild<QWidget*>(QStringLiteral("eff") + e->objectName().mid(3));
    };
    for (QLineEdit* e : haloed) {
        QWidget* halo = haloOf(e);
        QVERIFY2(halo, qPrintable(e->objectName()));
        QCOMPARE(halo->parentWidget(), e->parentWidget());
        QCOMPARE(halo->geometry(), QRect(e->x() - 4, e->y() - 4, e->width() + 8, 30));
    }
    auto visibleHalos = [&] {
        QStringList on;
        for (QLineEdit* e : haloed) {
            if (haloOf(e)->isVisible()) on << e->objectName();
        }
        return on;
    };
    QCOMPARE(visibleHalos(), QStringList{QStringLiteral("txtNumero")}); // a new card starts there

    QTest::keyClick(p->txtNumero, Qt::Key_Return);
    QCOMPARE(p->focusWidget(), p->txtDataReg);
    QCOMPARE(visibleHalos(), QStringList{QStringLiteral("txtDataReg")});

    const QList<QLineEdit*> chain = {
        p->txtUfficio,     p->txtOperatore,    p->txtCategoria,   p->txtCollocazione,
        p->txtOggetto,     p->txtDataSpe,      p->txtDataRic,     p->txtFormato,
        p->txtPagine,      p->txtRiferimenti,  p->txtNote,        p->txtMittente,
        p->txtRecapitoMit, p->txtDestinatario, p->txtRecapitoDes, p->txtCopia};
    chain.first()->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QTest::keyClick(chain[i], Qt::Key_Return);
        QCOMPARE(p->focusWidget(), chain[i + 1]);
        QCOMPARE(visibleHalos(), QStringList{chain[i + 1]->objectName()});
    }
    // The digital copy has no key rule.
    QTest::keyClick(p->txtCopia, Qt::Key_Return);
    QCOMPARE(p->focusWidget(), p->txtCopia);
    QVERIFY(r.env.dialogs.opened.isEmpty());
}

void TestProtocollo::insertThenUpdate()
{
    Register r;
    TfrmProtocollo* p = r.p;
    QVERIFY(!QFile::exists(r.env.file(r.fileName())));
    p->cmdNuovo->click();
    QCOMPARE(p->txtNumero->text(), QStringLiteral("1"));
    QCOMPARE(p->txtDataReg->text(), kToday);
    QCOMPARE(r.focused(), p->txtCategoria);
    QCOMPARE(r.bytes().size(), 0); // New made the missing file, empty

    QTest::keyClicks(p->txtCategoria, QStringLiteral("  Corrispondenza  "));
    typeText(p->txtOggetto, QStringLiteral("Richiesta di città"));
    QTest::keyClicks(p->txtUfficio, QStringLiteral("Segreteria"));
    typeText(p->txtMittente, QStringLiteral(" Comune di Forlì "));
    QTest::keyClicks(p->txtPagine, QStringLiteral("3"));
    p->lblDesc03->setText(QStringLiteral("Planimetria")); // as the attachments dialog leaves it
    p->optUscita->click();
    p->cmdSalva->click();

    QCOMPARE(r.env.messages.shown.size(), 1);
    QCOMPARE(r.env.messages.shown[0].kind, NoticeKind::Information);
    QCOMPARE(r.env.messages.last(), QStringLiteral("La scheda corrente è stata inserita in archivio."));
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("1"));
    QCOMPARE(p->txtCategoria->text(),
             QStringLiteral("  Corrispondenza  ")); // the screen keeps what was typed

    QByteArray file = r.bytes();
    QCOMPARE(file.size(), kRecord);
    QCOMPARE(file.mid(offsetOf("txtNumero"), 2), QByteArray("\x01"
                                                            "1"));
    QCOMPARE(file.mid(offsetOf("optEntrata"), 10), QByteArray("\x09"
                                                              "In uscita"));
    QCOMPARE(fieldText(file, 0, "txtDataReg"), kToday);
    QCOMPARE(fieldText(file, 0, "txtUfficio"), QStringLiteral("Segreteria"));
    QCOMPARE(fieldBytes(file, 0, "txtCategoria"), QByteArray("Corrispondenza"));
    QCOMPARE(fieldBytes(file, 0, "txtOggetto"), QByteArray("Richiesta di citt\xE0"));
    QCOMPARE(fieldBytes(file, 0, "txtMittente"), QByteArray("Comune di Forl\xEC"));
    QCOMPARE(fieldText(file, 0, "txtPagine"), QStringLiteral("3"));
    QCOMPARE(fieldText(file, 0, "lblDesc03"), QStringLiteral("Planimetria"));
    for (const char* empty :
         {"txtOperatore", "txtCollocazione", "txtDataSpe", "txtDataRic", "txtFormato", "txtRiferimenti",
          "txtNote", "txtRecapitoMit", "txtDestinatario", "txtRecapitoDes", "txtCopia", "lblFile01"})
        QCOMPARE(file[offsetOf(empty)], '\0');

    // A second Save updates the same card.
    p->txtOggetto->setText(QString(300, QLatin1Char('x'))); // the field takes 250
    p->optInterna->click();
    p->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p));
    QTest::keyClick(p->txtOggetto, Qt::Key_S, Qt::ControlModifier); // Save from the keyboard
    QCOMPARE(r.env.messages.last(),
             QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    QCOMPARE(r.env.messages.shown.last().kind, NoticeKind::Information);
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("1"));
    file = r.bytes();
    QCOMPARE(file.size(), kRecord);
    QCOMPARE(fieldBytes(file, 0, "txtOggetto"), QByteArray(250, 'x'));
    QCOMPARE(file.mid(offsetOf("optEntrata"), 8), QByteArray("\x07"
                                                             "Interna"));
    QCOMPARE(fieldText(file, 0, "txtNumero"), QStringLiteral("1"));

    // Shown again, the card holds the trimmed texts.
    p->cmdNuovo->click();
    QCOMPARE(p->txtNumero->text(), QStringLiteral("2"));
    p->cmdPrimo->click();
    QCOMPARE(p->txtCategoria->text(), QStringLiteral("Corrispondenza"));
    QCOMPARE(p->txtMittente->text(), QStringLiteral("Comune di Forlì"));
    QVERIFY(p->optInterna->isChecked());
    QCOMPARE(p->lblDesc03->text(), QStringLiteral("Planimetria"));
}

void TestProtocollo::updateOverwritesOnlyItsCard()
{
    Register r(7);
    TfrmProtocollo* p = r.p;
    const QByteArray before = r.bytes();
    p->cmdPrimo->click();
    p->cmdAvanti->click();
    p->cmdAvanti->click();
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("3"));
    QCOMPARE(p->txtOggetto->text(), QStringLiteral("Oggetto 3"));
    p->txtOggetto->setText(QStringLiteral("Oggetto corretto"));
    p->cmdSalva->click();
    QCOMPARE(r.env.messages.last(), RecordScreen::kUpdated);
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("3"));

    const QByteArray after = r.bytes();
    QCOMPARE(after.size(), 7 * kRecord);
    for (int k = 0; k < 7; ++k) {
        if (k != 2) QCOMPARE(after.mid(k * kRecord, kRecord), before.mid(k * kRecord, kRecord));
    }
    QCOMPARE(fieldText(after, 2, "txtOggetto"), QStringLiteral("Oggetto corretto"));
    QCOMPARE(fieldText(after, 2, "txtNumero"), QStringLiteral("3"));
    QCOMPARE(fieldText(after, 2, "txtUfficio"), QStringLiteral("Ufficio 3"));

    p->cmdAvanti->click();
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("4"));
    p->cmdIndietro->click();
    p->cmdIndietro->click();
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("2"));

    // A card handed over with a position past the end of the file is not
    // written: that would leave blank cards in between.
    r.pick(7);
    p->lblPosizione->setText(QStringLiteral("9"));
    p->cmdSalva->click();
    QCOMPARE(r.env.messages.last(), messages::kAccessFailure);
    QCOMPARE(r.env.messages.shown.last().kind, NoticeKind::Error);
    QCOMPARE(r.bytes(), after);
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("9"));
}

void TestProtocollo::numbering_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: no settings file
    QTest::addColumn<int>("cardCount");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("expected"); // empty: the first number is unreadable

    auto row = [](const char* name, const QByteArray& keys, int cards, const char* year,
                  const char* expected) {
        const QByteArray settings = keys.isEmpty() ? QByteArray() : "[Numerazione Protocollo]\r\n" + keys;
        QTest::newRow(name) << settings << cards << QString::fromLatin1(year)
                            << QString::fromLatin1(expected);
    };
    row("no settings, empty register", {}, 0, "2026", "1");
    row("no settings, two cards", {}, 2, "2026", "3");
    row("first 100", "Inizio=100\r\n", 0, "2026", "100");
    row("first 0", "Inizio=0\r\n", 0, "2026", "0");
    row("first 100, year, four cards", "Inizio=100\r\nIndicazione Anno Solare=S\xEC\r\n", 4, "2026",
        "104/2026");
    row("earlier register carries this year", "Indicazione Anno Solare=S\xEC\r\n", 1, "2019", "2/2026");
    row("year indication without accent", "Indicazione Anno Solare=Si\r\n", 0, "2026", "1");
    row("blank first number", "Inizio=\r\n", 3, "2026", "4");
    // Edited by hand: the card is cleared first, then the failure is reported.
    row("first number not an integer", "Inizio=abc\r\n", 1, "2026", "");
}

void TestProtocollo::numbering()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, cardCount);
    QFETCH(QString, year);
    QFETCH(QString, expected);

    Register r(cardCount, year);
    if (!settings.isEmpty()) r.env.write(QStringLiteral("Sintoria.ini"), settings);
    TfrmProtocollo* p = r.p;
    p->txtOggetto->setText(QStringLiteral("resto di una scheda"));
    r.env.messages.threeWayAnswers.push_back(Answer::No);
    p->cmdNuovo->click();
    // What was left on the card goes only after the question, answered No.
    QCOMPARE(r.env.messages.shown.value(0).text, RecordScreen::kSaveChanges);
    r.env.messages.shown.removeFirst();
    QCOMPARE(p->txtNumero->text(), expected);
    QCOMPARE(p->txtDataReg->text(), kToday);
    QCOMPARE(p->txtOggetto->text(), QString());
    QCOMPARE(p->lblPosizione->text(), QString());
    if (expected.isEmpty()) {
        QCOMPARE(r.env.messages.texts(), QStringList{messages::kAccessFailure});
        QCOMPARE(r.env.messages.shown[0].kind, NoticeKind::Error);
        r.env.messages.shown.clear();
    } else {
        QCOMPARE(r.focused(), p->txtCategoria);
        QVERIFY(r.env.messages.shown.isEmpty());
    }
    // The number comes from the count alone: a second New gives it again.
    p->cmdNuovo->click();
    QCOMPARE(p->txtNumero->text(), expected);
    QCOMPARE(r.bytes().size(), cardCount * kRecord);
}

void TestProtocollo::numberingDialog()
{
    TestEnvironment env;
    const QString ini = QStringLiteral("Sintoria.ini");

    // No settings file: "1" and no year.
    {
        TfrmNumerazione d(env.ctx);
        d.setTag(QStringLiteral("protocollo"));
        d.show();
        QCOMPARE(d.txtInizio->text(), QStringLiteral("1"));
        QVERIFY(!d.chkTipo->isChecked());
        QCOMPARE(d.txtInizio->maxLength(), 5);
        QCOMPARE(d.windowTitle(), QStringLiteral(" Impostazione inizio numerazione"));
        QCOMPARE(d.focusWidget(), d.txtInizio);

        // Leaving the field normalises it.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.txtInizio->clear();
        QTest::keyClicks(d.txtInizio, QStringLiteral("0x0,25a"));
        QCOMPARE(d.txtInizio->text(), QStringLiteral("0025"));
        d.chkTipo->setFocus(Qt::TabFocusReason);
        QCOMPARE(d.txtInizio->text(), QStringLiteral("25"));
        d.chkTipo->click();
        d.btnApplica->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
    }
    QByteArray stored = env.read(ini);
    QVERIFY(stored.contains("[Numerazione Protocollo]\r\n"));
    QVERIFY(stored.contains("\r\nInizio=25\r\n"));
    QVERIFY(stored.contains("\r\nIndicazione Anno Solare=S\xEC\r\n"));

    // Each opening starts from the file; an emptied field stores "1", even
    // when Applica is reached without leaving the field.
    {
        TfrmNumerazione d(env.ctx);
        d.setTag(QStringLiteral("protocollo"));
        d.show();
        QCOMPARE(d.txtInizio->text(), QStringLiteral("25"));
        QVERIFY(d.chkTipo->isChecked());
        d.txtInizio->clear();
        d.chkTipo->click();
        d.btnApplica->click();
    }
    stored = env.read(ini);
    QVERIFY(stored.contains("\r\nInizio=1\r\n"));
    QVERIFY(stored.contains("\r\nIndicazione Anno Solare=No\r\n"));

    // A first number of 0 is kept; "007" loses its zeros.
    for (const auto& [typed, kept] : {std::pair{"0", "0"}, std::pair{"007", "7"}}) {
        TfrmNumerazione d(env.ctx);
        d.setTag(QStringLiteral("protocollo"));
        d.show();
        d.txtInizio->setText(QString::fromLatin1(typed));
        d.btnApplica->click();
        QVERIFY(env.read(ini).contains("\r\nInizio=" + QByteArray(kept) + "\r\n"));
    }

    // Annulla leaves the file as it was.
    stored = env.read(ini);
    {
        TfrmNumerazione d(env.ctx);
        d.setTag(QStringLiteral("protocollo"));
        d.show();
        d.txtInizio->setText(QStringLiteral("500"));
        d.chkTipo->click();
        d.btnAnnulla->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
    QCOMPARE(env.read(ini), stored);

    // Without the register's tag the dialog neither reads nor writes.
    {
        TfrmNumerazione d(env.ctx);
        d.show();
        QCOMPARE(d.txtInizio->text(), QStringLiteral("1"));
        d.txtInizio->setText(QStringLiteral("900"));
        d.btnApplica->click();
        QVERIFY(!d.isVisible());
    }
    QCOMPARE(env.read(ini), stored);
    QVERIFY(env.messages.shown.isEmpty());
}

// The first number wears its halo while it has the focus; Enter there only
// moves to "Applica e chiudi", and Enter on the button applies.
void TestProtocollo::numberingDialogKeys()
{
    TestEnvironment env;
    TfrmNumerazione d(env.ctx);
    d.setTag(QStringLiteral("protocollo"));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto* halo = d.findChild<QWidget*>(QStringLiteral("effInizio"));
    QVERIFY(halo);
    QCOMPARE(halo->parentWidget(), d.txtInizio->parentWidget());
    QCOMPARE(halo->geometry(), d.txtInizio->geometry().adjusted(-4, -4, 4, 4));
    QVERIFY(halo->isVisible());

    d.txtInizio->setText(QStringLiteral("12"));
    QTest::keyClick(d.txtInizio, Qt::Key_Return);
    QCOMPARE(d.focusWidget(), d.btnApplica);
    QVERIFY(!halo->isVisible());
    QVERIFY(d.isVisible());
    QVERIFY(!QFile::exists(env.file(QStringLiteral("Sintoria.ini"))));

    QTest::keyClick(d.btnApplica, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(env.read(QStringLiteral("Sintoria.ini")).contains("\r\nInizio=12\r\n"));
}

void TestProtocollo::numberingDialogFeedsNew()
{
    Register r;
    TfrmProtocollo* p = r.p;
    QString tag;
    r.env.dialogs.handlers.insert(QStringLiteral("TfrmNumerazione"), [&tag](QDialog& dialog) {
        auto& d = static_cast<TfrmNumerazione&>(dialog);
        tag = d.lblMemory()->text();
        d.show();
        d.txtInizio->setText(QStringLiteral("100"));
        d.chkTipo->click();
        d.btnApplica->click();
    });
    p->cmdNumerazione->click();
    QCOMPARE(r.env.dialogs.opened, QStringList{"TfrmNumerazione"});
    QCOMPARE(tag, QStringLiteral("protocollo"));
    p->cmdNuovo->click();
    QCOMPARE(p->txtNumero->text(), QStringLiteral("100/2026"));
    QCOMPARE(p->lblInizio->text(), QStringLiteral("100"));
    QCOMPARE(p->lblSolare->text(), QStringLiteral("Sì"));
}

void TestProtocollo::numberingDialogOnReadOnlySettings()
{
    TestEnvironment env;
    const QString ini = QStringLiteral("Sintoria.ini");
    const QByteArray before = "[Numerazione Protocollo]\r\nInizio=5\r\n";
    env.write(ini, before);
    ReadOnlyGuard guard(env.file(ini));
    if (!guard.active()) QSKIP("the settings file cannot be made read-only here");

    TfrmNumerazione d(env.ctx);
    d.setTag(QStringLiteral("protocollo"));
    d.show();
    QCOMPARE(d.txtInizio->text(), QStringLiteral("5"));
    d.txtInizio->setText(QStringLiteral("8"));
    d.btnApplica->click();
    QCOMPARE(env.messages.texts(), QStringList{TfrmNumerazione::kNotSaved});
    QCOMPARE(env.messages.shown[0].kind, NoticeKind::Error);
    QVERIFY(d.isVisible()); // nothing was applied, so it does not pretend to close
    d.btnAnnulla->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(env.read(ini), before);
}

void TestProtocollo::readOnlyRegisterChangesNothing()
{
    Register r(2);
    TfrmProtocollo* p = r.p;
    const QByteArray before = r.bytes();
    ReadOnlyGuard guard(r.env.file(r.fileName()));
    if (!guard.active()) QSKIP("the register file cannot be made read-only here");

    auto expectFailure = [&r, &before](const char* step) {
        QVERIFY2(r.env.messages.shown.size() == 1, step);
        QCOMPARE(r.env.messages.shown[0].text, messages::kAccessFailure);
        QCOMPARE(r.env.messages.shown[0].kind, NoticeKind::Error);
        QCOMPARE(r.bytes(), before);
        r.env.messages.shown.clear();
    };

    // Only Save needs to write: New counts the cards and browsing shows them.
    p->cmdNuovo->click();
    QCOMPARE(r.env.messages.texts(), QStringList());
    QCOMPARE(p->txtNumero->text(), QStringLiteral("3"));
    p->cmdUltimo->click();
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("2"));
    p->cmdIndietro->click();
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("1"));
    p->cmdAvanti->click();
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("2"));
    p->cmdPrimo->click();
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("1"));
    QCOMPARE(p->txtOggetto->text(), QStringLiteral("Oggetto 1"));
    QCOMPARE(r.env.messages.texts(), QStringList());

    // Update: refused, the position is kept.
    r.pick(2);
    p->txtOggetto->setText(QStringLiteral("modificato"));
    p->cmdSalva->click();
    expectFailure("update");
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(p->txtOggetto->text(), QStringLiteral("modificato"));

    // Insert: refused, the position stays empty.
    p->cmdNuovo->click();
    r.env.messages.shown.clear();
    r.fillMandatory(QStringLiteral("3"), p->optEntrata);
    p->cmdSalva->click();
    expectFailure("insert");
    QCOMPARE(p->lblPosizione->text(), QString());
}

void TestProtocollo::officeAndOperatorRemembered()
{
    Register r(1);
    TfrmProtocollo* p = r.p;
    QCOMPARE(p->txtUfficio->text(), QString());
    QCOMPARE(p->txtOperatore->text(), QString());

    QTest::keyClicks(p->txtUfficio, QStringLiteral("  Segreteria "));
    QTest::keyClicks(p->txtOperatore, QStringLiteral("Anna"));
    p->cmdNuovo->click();
    QCOMPARE(p->txtUfficio->text(), QStringLiteral("  Segreteria "));
    QCOMPARE(p->txtOperatore->text(), QStringLiteral("Anna"));
    p->cmdEsci->click();
    QVERIFY(r.s->frmAvvio->isVisible());
    QVERIFY(!p->isVisible());
    QCOMPARE(r.env.read(QStringLiteral("Sintoria.ini")),
             QByteArray("[Protocollo Documenti]\r\nUfficio=Segreteria\r\nOperatore=Anna\r\n"));

    // Back through the year selection: a new card with the remembered values.
    r.s->frmAvvio->imgPosta->click();
    r.open(r.year);
    QVERIFY(p->isVisible());
    QCOMPARE(p->txtUfficio->text(), QStringLiteral("Segreteria"));
    QCOMPARE(p->txtOperatore->text(), QStringLiteral("Anna"));
    QCOMPARE(p->lblPosizione->text(), QString());

    // The values of the last card shown are the ones kept; an empty office
    // is stored empty. The title bar closes like the exit button.
    p->cmdUltimo->click();
    QCOMPARE(p->txtUfficio->text(), QStringLiteral("Ufficio 1"));
    QCOMPARE(p->txtOperatore->text(), QString());
    p->close();
    QVERIFY(r.s->frmAvvio->isVisible());
    QCOMPARE(r.env.read(QStringLiteral("Sintoria.ini")),
             QByteArray("[Protocollo Documenti]\r\nUfficio=Ufficio 1\r\nOperatore=\r\n"));
    r.s->frmAvvio->imgPosta->click();
    r.open(r.year);
    QCOMPARE(p->txtOperatore->text(), QString());
    QVERIFY(r.env.messages.shown.isEmpty());
}

void TestProtocollo::closingWithReadOnlySettingsStillLeaves()
{
    Register r;
    const QByteArray before = "[Protocollo Documenti]\r\nUfficio=Protocollo\r\n";
    r.env.write(QStringLiteral("Sintoria.ini"), before);
    ReadOnlyGuard guard(r.env.file(QStringLiteral("Sintoria.ini")));
    if (!guard.active()) QSKIP("the settings file cannot be made read-only here");
    r.p->txtUfficio->setText(QStringLiteral("Altro"));
    r.p->cmdEsci->click();
    QCOMPARE(r.env.messages.texts(), QStringList{TfrmProtocollo::kSettingsNotSaved});
    QCOMPARE(r.env.messages.shown[0].kind, NoticeKind::Error);
    QVERIFY(r.s->frmAvvio->isVisible());
    QVERIFY(!r.p->isVisible());
    QCOMPARE(r.env.read(QStringLiteral("Sintoria.ini")), before);
}

// A card holding only what New proposed, or the office and operator kept
// from the last card, has nothing to lose; anything else typed asks first.
void TestProtocollo::proposedAndKeptValuesAreNoChange()
{
    Register r(3);
    TfrmProtocollo* p = r.p;
    auto questions = [&r] { return r.env.messages.texts(ShownMessage::ThreeWay).size(); };
    p->txtUfficio->setText(QStringLiteral("Segreteria"));
    p->cmdNuovo->click();
    QCOMPARE(p->txtNumero->text(), QStringLiteral("4"));
    QCOMPARE(p->txtUfficio->text(), QStringLiteral("Segreteria"));
    p->cmdNuovo->click();
    p->cmdUltimo->click();
    QCOMPARE(questions(), 0);
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("3"));

    // On a card not yet stored, the office and the operator go on to the next
    // card and are remembered on leaving: typing them loses nothing.
    p->cmdNuovo->click();
    QTest::keyClicks(p->txtOperatore, QStringLiteral("Anna"));
    p->cmdNuovo->click();
    QCOMPARE(questions(), 0);
    QCOMPARE(p->txtOperatore->text(), QStringLiteral("Anna"));

    // A number typed over the proposed one is a change; typed back, it is not.
    QTest::keyClicks(p->txtNumero, QStringLiteral("9"));
    r.env.messages.threeWayAnswers.push_back(Answer::Cancel);
    p->cmdNuovo->click();
    QCOMPARE(questions(), 1);
    QCOMPARE(p->txtNumero->text(), QStringLiteral("49"));
    QTest::keyClick(p->txtNumero, Qt::Key_Backspace);
    p->cmdNuovo->click();
    QCOMPARE(questions(), 1);

    // On a stored card the office is the card's own.
    p->cmdUltimo->click();
    QTest::keyClicks(p->txtUfficio, QStringLiteral("X"));
    r.env.messages.threeWayAnswers.push_back(Answer::Cancel);
    p->cmdPrimo->click();
    QCOMPARE(questions(), 2);
    QCOMPARE(p->lblPosizione->text(), QStringLiteral("3"));

    // A mail type chosen is a change; so is a file attached through the dialog.
    r.env.messages.threeWayAnswers.push_back(Answer::No);
    p->cmdNuovo->click();
    QCOMPARE(questions(), 3);
    p->optUscita->click();
    r.env.messages.threeWayAnswers.push_back(Answer::Cancel);
    p->cmdPrimo->click();
    QCOMPARE(questions(), 4);
    QVERIFY(p->optUscita->isChecked());
    r.env.messages.threeWayAnswers.push_back(Answer::No);
    p->cmdNuovo->click();
    QVERIFY(!p->cardModified());
    p->lblFile01->setText(QStringLiteral("lettera.pdf"));
    QVERIFY(p->cardModified());
    QCOMPARE(r.bytes().size(), 3 * kRecord);
}

QTEST_MAIN(TestProtocollo)
#include "test_protocollo.moc"
