/*
 * Builds a read-only map from screen class name to the ScreenTable that tells the shared
 * interaction rules which hints, blanking surfaces, highlight style, Enter chains, calendar fields
 * and digit-only fields a screen has. buildTables fills one table per screen class. It draws on
 * recordHints, calendarHints and exportHints for the shared hint lists, and on addFieldParts and
 * addFilterParts for what the archive definitions supply. tables() keeps the map in a
 * function-local static, so it is built on first use and shared afterwards, and tableFor, noTable
 * and screensWithTables only read it. vk::fromQtKey turns toolkit key codes into the virtual key
 * codes the rules use.
 */
#include "ConventionTables.h"

#include "archives/ArchiveDefinition.h"

#include <Qt>

#include <QHash>

#include <stdexcept>

namespace vk {
// Return and the keypad Enter both map to vk::Enter. Every other key yields 0, which equals none
// of the vk constants, so 0 can be read as "a key the rules do not name".
int fromQtKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Enter;
    case Qt::Key_Backspace:
        return Backspace;
    case Qt::Key_Delete:
        return Delete;
    case Qt::Key_Left:
        return Left;
    case Qt::Key_Right:
        return Right;
    default:
        return 0;
    }
}
} // namespace vk

namespace conventions {
namespace {

using Hints = QList<QPair<QString, QString>>;

// Every literal in the tables goes through this one UTF-8 decoding.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Hints shared by the three record screens, with the register's own wording
// where it differs.
Hints recordHints(bool mailRegister)
{
    Hints h;
    h.append({s("cmdNuovo"), mailRegister
                                 ? s("Prepara la schermata per l'inserimento di una nuova scheda.")
                                 : s("Predisponi la schermata per l'inserimento di una nuova scheda.")});
    // The mail register screen has no duplicate command, so only the other record screens get its
    // hint.
    if (!mailRegister)
        h.append(
            {s("cmdDuplica"),
             s("Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.")});
    h.append({s("cmdSalva"), s("Salva la scheda corrente in archivio.")});
    h.append({s("cmdTrova"), s("Trova una scheda in archivio.")});
    h.append({s("cmdFile"), s("Allega file alla scheda corrente.")});
    h.append({s("cmdStampa"), s("Stampa la scheda corrente.")});
    h.append({s("cmdPrimo"), s("Visualizza la prima scheda in archivio.")});
    h.append({s("cmdIndietro"), s("Visualizza la scheda precedente in archivio.")});
    h.append({s("cmdAvanti"), s("Visualizza la scheda successiva in archivio.")});
    h.append({s("cmdUltimo"), s("Visualizza l'ultima scheda in archivio.")});
    h.append({s("cmdEsporta"),
              mailRegister ? s("Esporta le schede in archivio in un file di Microsoft Excel.")
                           : s("Esporta tutte le schede in archivio in un file di Microsoft Excel.")});
    h.append({s("cmdGuida"), s("Visualizza la guida in linea.")});
    h.append({s("cmdEsci"), s("Esci da questa schermata di lavoro.")});
    h.append({s("btnSfoglia"), s("Seleziona il file da allegare alla scheda corrente.")});
    h.append({s("btnApri"), s("Apri il file allegato alla scheda corrente.")});
    // The control that clears the attachment path has a different objectName on the mail register
    // screen. The same hint is keyed to imgCancella01 there and to btnCancella on the other record
    // screens.
    h.append({mailRegister ? s("imgCancella01") : s("btnCancella"),
              s("Cancella il percorso del file allegato alla scheda corrente.")});
    return h;
}

// Every calendar field gets the same kCalendarHint. The fields must already be filled by
// addFieldParts, because an empty list yields no hints.
Hints calendarHints(const QList<CalendarField>& fields)
{
    Hints h;
    for (const CalendarField& f : fields)
        h.append({f.control, kCalendarHint});
    return h;
}

Hints exportHints()
{
    return {{s("cmdEsporta"), s("Esporta l'archivio in formato Microsoft Excel.")},
            {s("cmdGuida"), s("Visualizza la pagina della guida sensibile al contesto.")},
            {s("cmdEsci"), s("Esci da questo ambiente di lavoro.")}};
}

// Closes the chain into a cycle by repeating the first name at the end, so Enter on the last field
// returns to the first: {"a","b"} becomes {"a","b","a"}. The list must not be empty, since first()
// needs an element.
QStringList searchChainCycle(QStringList fields)
{
    fields.append(fields.first());
    return fields;
}

// The parts of a record screen's table that its archive's fields make.
void addFieldParts(ScreenTable& t, const archives::ArchiveDefinition& archive)
{
    // Each calendar field of the archive is copied into a CalendarField with its control and its
    // caller tag.
    for (const auto& [control, tag] : archive.calendarFields())
        t.calendarFields.append({control, tag});
    // Both assignments replace whatever the table held, so this must run before anything else adds
    // highlighted edits or chains.
    t.highlighted = archive.highlighted();
    t.enterChains = archive.enterChains();
}

// A search screen's filters, highlighted, with Enter going round them.
void addFilterParts(ScreenTable& t, const archives::ArchiveDefinition& archive)
{
    // Filter edits are appended in the archive's filter-row order, which becomes the Enter order
    // of the cycle below.
    t.highlight = Highlight::Halo;
    for (const archives::FieldRow* r : archive.filterRows())
        t.highlighted.append(archives::ArchiveDefinition::filterEdit(*r));
    // The cycle is built from highlighted, which at this point holds only the filter edits just
    // added. The second chain lets Enter in the search box press its button.
    t.enterChains = {searchChainCycle(t.highlighted), {s("txtTrova"), s("btnTrova")}};
}

// Each block builds one table and inserts it under its screen name. QHash::insert replaces an
// earlier entry with the same key, so every screen name must appear once.
QHash<QString, ScreenTable> buildTables()
{
    QHash<QString, ScreenTable> t;
    // The idle status text is shared by the three record screens.
    const QString recordIdle = s("Pronto per archiviare una nuova scheda...");

    {
        ScreenTable p;
        p.screen = s("TfrmProtocollo");
        p.idleText = recordIdle;
        addFieldParts(p, archives::mailRegister());
        // Hint order is recordHints first, then the screen's extra commands, then its calendar
        // fields, plus the archive's own field hints on the other two record screens.
        p.hints = recordHints(true);
        p.hints.append({s("cmdRiepilogo"),
                        s("Visualizza il riepilogo dei documenti protocollati in un intervallo di tempo.")});
        p.hints.append(
            {s("cmdNumerazione"), s("Imposta il numero iniziale per la numerazione del protocollo.")});
        p.hints += calendarHints(p.calendarFields);
        p.blanking =
            QStringList{s("panContainer"),  s("shpContainer"),  s("shpPulsanti01"), s("shpPulsanti02"),
                        s("shpPulsanti03"), s("shpPulsanti04"), s("shpPulsanti05"), s("shpPulsanti06"),
                        s("shpBody"),       s("shpInfo"),       s("panTipo"),       s("bkgTipo"),
                        s("bkgSez01"),      s("bkgSez02"),      s("bkgSez03"),      s("bkgSez04"),
                        s("sfoSez01"),      s("sfoSez02"),      s("sfoSez03"),      s("sfoSez04"),
                        s("shpSez05"),      s("icoCopia")};
        // The mail register highlights its edits with a halo, while the other two record screens
        // use a tint.
        p.highlight = Highlight::Halo;
        t.insert(p.screen, p);
    }
    {
        ScreenTable a;
        a.screen = s("TfrmAtti");
        a.idleText = recordIdle;
        addFieldParts(a, archives::deeds());
        a.hints = recordHints(false);
        a.hints.append(
            {s("cmdDaRegistrare"), s("Visualizza il riepilogo degli atti non ancora registrati.")});
        a.hints += calendarHints(a.calendarFields);
        a.hints.append({s("btnCodFisc01"), s("Controlla il codice fiscale.")});
        a.hints.append({s("btnCodFisc02"), s("Controlla il codice fiscale.")});
        // The deeds archive supplies hints for its own fields, appended after the fixed ones.
        a.hints += archives::deeds().fieldHints();
        a.blanking = QStringList{s("panContainer"),   s("shpContainer"), s("shpEsci"),   s("shpRiepiloghi"),
                                 s("shpRecord"),      s("shpAnteprima"), s("shpStampa"), s("shpNuovo"),
                                 s("shpBody"),        s("bkgCopia"),     s("shpCopia"),  s("icoCopia"),
                                 s("icoDaRegistrare")};
        a.highlight = Highlight::Tint;
        t.insert(a.screen, a);
    }
    {
        ScreenTable d;
        d.screen = s("TfrmAltri");
        d.idleText = recordIdle;
        addFieldParts(d, archives::documents());
        d.hints = recordHints(false);
        d.hints.append(
            {s("cmdDaCompletare"), s("Visualizza il riepilogo dei documenti non ancora completati.")});
        d.hints += calendarHints(d.calendarFields);
        d.hints += archives::documents().fieldHints();
        d.blanking = QStringList{s("panContainer"),   s("shpContainer"), s("shpEsci"),   s("shpRiepiloghi"),
                                 s("shpRecord"),      s("shpAnteprima"), s("shpStampa"), s("shpNuovo"),
                                 s("shpBody"),        s("bkgCopia"),     s("shpCopia"),  s("icoCopia"),
                                 s("icoDaCompletare")};
        d.highlight = Highlight::Tint;
        t.insert(d.screen, d);
    }
    // The three export screens get identical tables apart from their screen name.
    for (const char* name : {"TfrmExpProtocollo", "TfrmExpAtti", "TfrmExpAltri"}) {
        ScreenTable e;
        e.screen = s(name);
        e.idleText = s("Esportazione archivio in Microsoft Excel.");
        e.hints = exportHints();
        e.hints.append(
            {s("cmdEsportaXlsx"), s("Esporta l'archivio in formato Excel 2007 e successivi (.xlsx).")});
        e.blanking = QStringList{s("panContainer"), s("grdRecords"), s("shpInfo"), s("shpSfondo")};
        t.insert(e.screen, e);
    }
    {
        // The summary screen reuses the export hints and adds its search button and two date
        // fields.
        ScreenTable r;
        r.screen = s("TfrmRiepProtocollo");
        r.idleText = s("Riepilogo documenti protocollati in un intervallo di tempo.");
        r.hints = exportHints();
        r.hints.append(
            {s("cmdEsportaXlsx"), s("Esporta il riepilogo in formato Excel 2007 e successivi (.xlsx).")});
        r.hints.append(
            {s("cmdTrova"),
             s("Visualizza il riepilogo dei documenti protocollati nell'intervallo di tempo selezionato.")});
        r.hints.append({s("txtDataInizio"), s("Indica una data nel formato gg/mm/aaa.")});
        r.hints.append({s("txtDataFine"), s("Indica una data nel formato gg/mm/aaa.")});
        r.blanking =
            QStringList{s("panContainer"), s("shpInfo"), s("shpSfondo"), s("grdRecords"), s("sfoSez01")};
        t.insert(r.screen, r);
    }
    {
        // Search screens set no idle text or hints, so the status line starts empty and only
        // highlight and Enter chains apply.
        ScreenTable f;
        f.screen = s("TfrmTrovaProtocollo");
        addFilterParts(f, archives::mailRegister());
        t.insert(f.screen, f);
    }
    {
        ScreenTable f;
        f.screen = s("TfrmTrovaAtti");
        addFilterParts(f, archives::deeds());
        t.insert(f.screen, f);
    }
    {
        ScreenTable f;
        f.screen = s("TfrmTrovaAltri");
        addFilterParts(f, archives::documents());
        t.insert(f.screen, f);
    }
    // The two pending-list screens only let Enter in the search box press its button.
    for (const char* name : {"TfrmDaRegistrare", "TfrmDaCompletare"}) {
        ScreenTable l;
        l.screen = s(name);
        l.enterChains = {{s("txtTrova"), s("btnTrova")}};
        t.insert(l.screen, l);
    }
    {
        // The numbering screen accepts digits only in its single edit, and Enter there applies the
        // value.
        ScreenTable n;
        n.screen = s("TfrmNumerazione");
        n.highlight = Highlight::Halo;
        n.highlighted = QStringList{s("txtInizio")};
        n.enterChains = {{s("txtInizio"), s("btnApplica")}};
        n.digitOnly = QStringList{s("txtInizio")};
        t.insert(n.screen, n);
    }
    {
        ScreenTable m;
        m.screen = s("TfrmMenuProtocollo");
        m.enterChains = {{s("txtAnnoPreventivi"), s("btnApriPreventivi")}};
        m.digitOnly = QStringList{s("txtAnnoPreventivi")};
        t.insert(m.screen, m);
    }
    {
        ScreenTable c;
        c.screen = s("TfrmCodFisc");
        c.enterChains = {{s("txtCodFisc"), s("btnControlla")}};
        t.insert(c.screen, c);
    }
    {
        ScreenTable v;
        v.screen = s("TfrmPartitaIva");
        v.enterChains = {{s("txtPartitaIva"), s("btnControlla")}};
        v.digitOnly = QStringList{s("txtPartitaIva")};
        t.insert(v.screen, v);
    }
    {
        ScreenTable l;
        l.screen = s("TfrmPassword");
        l.highlight = Highlight::Halo;
        l.highlighted = QStringList{s("txtPassword")};
        t.insert(l.screen, l);
    }
    {
        ScreenTable c;
        c.screen = s("TfrmCambiaPassword");
        c.highlight = Highlight::Halo;
        c.highlighted = QStringList{s("txtPasswordOld"), s("txtPasswordNew"), s("txtConferma")};
        // The chain ends where it starts, the same cycle shape searchChainCycle makes for search
        // screens.
        c.enterChains = {{s("txtPasswordOld"), s("txtPasswordNew"), s("txtConferma"), s("txtPasswordOld")}};
        t.insert(c.screen, c);
    }
    return t;
}

// The static is initialised once, on the first call, and C++ makes that initialisation
// thread-safe. The archive definitions that buildTables reads must be usable by then.
const QHash<QString, ScreenTable>& tables()
{
    static const QHash<QString, ScreenTable> all = buildTables();
    return all;
}

} // namespace

// An unknown class name throws std::out_of_range carrying the name, rather than returning an empty
// table.
const ScreenTable& tableFor(const QString& screenClass)
{
    const auto it = tables().constFind(screenClass);
    if (it == tables().constEnd())
        throw std::out_of_range("no convention table for screen class " + screenClass.toStdString());
    return *it;
}

const ScreenTable& noTable()
{
    // Default-constructed, it holds empty strings and lists and Highlight::None, so the rules find
    // nothing to act on.
    static const ScreenTable empty;
    return empty;
}

QStringList screensWithTables()
{
    // QHash keys come in no fixed order; sorting gives callers a stable, alphabetical list.
    QStringList names = tables().keys();
    names.sort();
    return names;
}

} // namespace conventions
