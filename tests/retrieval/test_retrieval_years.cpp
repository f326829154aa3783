// Searching every register year at once, the deadlines of deeds and
// documents, and sorting a list by one of its columns, without any screen.
#include "RetrievalCards.h"

#include "archives/ArchiveDefinition.h"
#include "retrieval/CardSearch.h"
#include "retrieval/ColumnSort.h"
#include "retrieval/Deadlines.h"
#include "retrieval/YearSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace fixture;

namespace {

// The yes value of the flag fields, given as the flag to dueDeed and document; the tests pass "No"
// where nothing is due.
const QString kYes = QStringLiteral("S\u00EC");

QString path(const QTemporaryDir& dir, const QString& name)
{
    return dir.filePath(name);
}

QStringList folderNames(const QTemporaryDir& dir)
{
    // Lists every entry, including pipes and links, sorted by name and without the dot entries, so
    // that comparing two listings shows whether a search made, removed or renamed anything in the
    // folder.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A protocol number as it heads a register line, cut out by hand: the
// number's column follows "Prot. n. " and is 14 wide.
QString numberOf(const QByteArray& line)
{
    // Offset 9 and width 14 are the same as the txtNumero column in the register table of
    // listColumnsOfEachArchive. Trimming drops the padding, so a number "2" gives "2".
    return QString::fromLatin1(line.mid(9, 14)).trimmed();
}

// Works for both ListEntry and YearEntry, since entryLine is called on each element. The list
// order is kept, so the result shows the order that a search or a sort produced.
template <typename Entry> QStringList numbers(const std::vector<Entry>& entries)
{
    QStringList out;
    for (const Entry& e : entries)
        out << numberOf(entryLine(e));
    return out;
}

// Builds the archive's list line from the card's raw bytes and pairs it with a position. The
// default of zero serves tests that never check positions.
ListEntry lineOf(const LineFormat& format, const Card& card, std::int64_t position = 0)
{
    return ListEntry{format.build(card.bytes().constData()), position};
}

// Finds a column by the name of its control; a missing name ends the whole run through qFatal, so
// callers get no empty result to handle.
const ListColumn& column(const std::vector<ListColumn>& columns, const char* control)
{
    for (const ListColumn& c : columns) {
        if (QLatin1String(c.row->control) == QLatin1String(control)) return c;
    }
    qFatal("no list column %s", control);
}

// A Documents card with a name, a to-complete flag and a production date; deadlinesInTheWindow
// expects the flag set to yes to give a ToComplete deadline.
Card document(const QString& name, const QString& flag, const QString& producedOn)
{
    Card c(Archive::Documents);
    c.set(u"txtDocumento", name).set(u"chkDaCompletare", flag).set(u"txtDataPro", producedOn);
    return c;
}

// One expected deadline. The position is the card's place in its file counted from one: Comodato,
// the second deed, expects 2, and Verbale, the first document, expects 1.
struct Expected {
    Deadline::Reason reason;
    QString name;
    QString dateText;
    std::int64_t daysLeft;
    std::int64_t position;
    bool expired;
};

// The size is checked first, so the loop below never indexes past the end of the actual list. The
// rows are compared in order, so the test also checks how the list is sorted.
void compareDeadlines(const std::vector<Deadline>& actual, const QList<Expected>& expected)
{
    QCOMPARE(actual.size(), std::size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Deadline& a = actual[i];
        const Expected& e = expected[i];
        // The reason is checked with QVERIFY2 and not QCOMPARE, and on failure the message names
        // the card.
        QVERIFY2(a.reason == e.reason, qPrintable(QStringLiteral("reason of %1").arg(a.name)));
        QCOMPARE(a.name, e.name);
        QCOMPARE(a.dateText, e.dateText);
        QCOMPARE(a.daysLeft, e.daysLeft);
        QCOMPARE(a.entry.position, e.position);
        QCOMPARE(a.expired(), e.expired);
    }
}

} // namespace

class RetrievalYears final : public QObject {
    Q_OBJECT

private slots:
    void allYearsNewestFirstWithTheirYear();
    void unreadableYearsAreNamedAndTheRestListed();
    void deadlinesInTheWindow();
    void narrowerAndTypedWindows();
    void reminderCountsTheNextAndLastThirtyDays();
    void listColumnsOfEachArchive();
    void cardDates_data();
    void cardDates();
    void sortByProtocolNumber();
    void protocolNumbersWithoutYearTakeTheirFilesYear();
    void sortByDate();
    void sortByText();
};

// Three year registers sit among look-alike files, and the search must return only the cards of
// the real years.
void RetrievalYears::allYearsNewestFirstWithTheirYear()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(path(dir, "2024.prt"), {registerCard("1", "10/01/2024", "Contratto di affitto"),
                                              registerCard("2", "11/01/2024", "Circolare")}));
    QVERIFY(writeFile(path(dir, "2025.prt"), {registerCard("1", "02/02/2025", "Circolare")}));
    QVERIFY(writeFile(path(dir, "2026.prt"), {registerCard("2", "03/03/2026", "Rinnovo contratto"),
                                              registerCard("10", "04/03/2026", "contratto scaduto"),
                                              registerCard("3", "05/03/2026", "Altro")}));
    // Names that are no year's register, each holding a card that would match.
    const QList<Card> decoy{registerCard("99", "01/01/2020", "Contratto")};
    // These names have three digits, five digits, an extra suffix, letters, a letter O for a zero
    // and an upper-case extension. Each holds a matching card, so a single one of them accepted
    // would add a "99" to the results.
    for (const char* name : {"202.prt", "20240.prt", "2024.prt.bak", "abcd.prt", "2O24.prt", "2024.PRT"})
        QVERIFY(writeFile(path(dir, name), decoy));
    // Taken before any search, so that the listing at the end shows the search changed nothing in
    // the folder.
    const QStringList before = folderNames(dir);

    // The subject filter is given in capitals. The expected result keeps "Contratto di affitto",
    // "Rinnovo contratto" and "contratto scaduto", and drops both cards named "Circolare".
    const CardFilter filter(layouts::mailRegister(),
                            {{QStringLiteral("txtOggetto"), QStringLiteral("CONTRATTO")}});
    const YearSearchResult result = searchAllYears(dir.path(), filter);

    QVERIFY(result.unreadable.isEmpty());
    // Newest year first; within a year the list order, where 10 comes before 2.
    QCOMPARE(numbers(result.entries), (QStringList{"10", "2", "1"}));
    const QStringList years{result.entries[0].year, result.entries[1].year, result.entries[2].year};
    QCOMPARE(years, (QStringList{"2026", "2026", "2024"}));
    // Positions count from one within each file: "contratto scaduto" is the second card of 2026,
    // while "Rinnovo contratto" and the 2024 match are first in theirs.
    QCOMPARE(result.entries[0].entry.position, 2);
    QCOMPARE(result.entries[1].entry.position, 1);
    QCOMPARE(result.entries[2].entry.position, 1);
    QCOMPARE(result.entries[2].path, path(dir, "2024.prt"));
    QVERIFY(result.entries[2].entry.line.contains("10/01/2024"));

    // No filter: every card of the three years and nothing of the decoys.
    const YearSearchResult all = searchAllYears(dir.path(), CardFilter(layouts::mailRegister(), {}));
    // 2026 gives 10, 2 and 3 in list order, then 2025 gives 1, then 2024 gives 1 and 2.
    QCOMPARE(numbers(all.entries), (QStringList{"10", "2", "3", "1", "1", "2"}));
    QCOMPARE(folderNames(dir), before);
}

void RetrievalYears::unreadableYearsAreNamedAndTheRestListed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(path(dir, "2026.prt"), {registerCard("4", "03/03/2026", "Contratto")}));
    QVERIFY(writeFile(path(dir, "2022.prt"), {registerCard("7", "03/03/2022", "Contratto")}));
    // A folder with a register's name: it cannot be read as a file, so its name is expected among
    // the unreadable ones.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("2025.prt")));
    // A link is never followed, not even to a register of the same folder.
    QVERIFY(QFile::link(path(dir, "2022.prt"), path(dir, "2024.prt")));
    QVERIFY(QFile::link(path(dir, "gone.prt"), path(dir, "2023.prt")));
    // A pipe would hold a reader up for ever were it opened as a file.
    QCOMPARE(::mkfifo(QFile::encodeName(path(dir, "2021.prt")).constData(), 0644), 0);

    const YearSearchResult result = searchAllYears(dir.path(), CardFilter(layouts::mailRegister(), {}));

    // Unreadable names come newest year first, the same order as the entries. The target of the
    // 2024 link is still read on its own as 2022.
    QCOMPARE(result.unreadable, (QStringList{"2025.prt", "2024.prt", "2023.prt", "2021.prt"}));
    QCOMPARE(numbers(result.entries), (QStringList{"4", "7"}));
    QCOMPARE(result.entries[1].year, QStringLiteral("2022"));
    // The dangling link did not lead to a file being made where it points.
    QVERIFY(!QFile::exists(path(dir, "gone.prt")));
}

// Today is 15 March 2026 and the window runs thirty days either side. Expiries come first, sorted
// by days left, then registrations and then completions, each by date.
void RetrievalYears::deadlinesInTheWindow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDate today(2026, 3, 15);
    QVERIFY(writeFile(path(dir, "Atti.pro"),
                      {dueDeed("Locazione via Roma", "25/03/2026"),      // 1: in ten days
                       dueDeed("Comodato", "10/03/2026"),                // 2: expired five days ago
                       dueDeed("Mutuo", "01/01/2027"),                   // 3: far away
                       dueDeed("Servit\u00F9", "31/02/2026"),            // 4: no such day
                       dueDeed("Vecchio affitto", "01/01/2025"),         // 5: expired long ago
                       dueDeed("Compravendita", "", kYes, "01/03/2026"), // 6: to register
                       dueDeed("Polizza", " 15/3/2026"),                 // 7: expires today
                       dueDeed("Donazione", "", QStringLiteral("No"), "01/03/2026"), // 8: nothing due
                       dueDeed("Procura", "", kYes),                            // 9: to register, undated
                       dueDeed("Leasing", "20/03/2026", kYes, "28/02/2026")})); // 10: both
    QVERIFY(writeFile(path(dir, "Altri_Documenti.pro"), {document("Verbale", kYes, "20/02/2026"),
                                                         document("Relazione", QStringLiteral("No"), "")}));

    const DeadlineList list = collectDeadlines(path(dir, "Atti.pro"), path(dir, "Altri_Documenti.pro"), today,
                                               DeadlineWindow::around(today, 30));
    using R = Deadline::Reason;
    // Comodato is five days past and the only row that is expired. The past registration and
    // completion dates are expected not to count as expired. Polizza's leading blank is dropped
    // from its date text. Leasing appears twice, once for each reason, both from card 10. Mutuo,
    // Vecchio affitto, Donazione and Relazione fall outside or have nothing due.
    compareDeadlines(list.entries, {{R::Expiry, "Comodato", "10/03/2026", -5, 2, true},
                                    {R::Expiry, "Polizza", "15/3/2026", 0, 7, false},
                                    {R::Expiry, "Leasing", "20/03/2026", 5, 10, false},
                                    {R::Expiry, "Locazione via Roma", "25/03/2026", 10, 1, false},
                                    {R::ToRegister, "Leasing", "28/02/2026", -15, 10, false},
                                    {R::ToRegister, "Compravendita", "01/03/2026", -14, 6, false},
                                    {R::ToComplete, "Verbale", "20/02/2026", -23, 1, false}});
    // Cards with a date that does not exist, or with no date where one is due, go to a separate
    // list with zero days left. They are not dropped.
    compareDeadlines(list.invalid, {{R::Expiry, QStringLiteral("Servit\u00F9"), "31/02/2026", 0, 4, false},
                                    {R::ToRegister, "Procura", "", 0, 9, false}});
    // The invalid entry holds no date at all, not an invalid QDate.
    QVERIFY(!list.invalid[0].date);
    // Each entry points at the archive it came from; here the first is a deed and the last a
    // document.
    QCOMPARE(list.entries.front().archive, &archives::deeds());
    QCOMPARE(list.entries.back().archive, &archives::documents());
    // The line is the archive's list line, so the card is found again from it.
    QVERIFY(list.entries.back().entry.line.startsWith("Verbale "));
    QVERIFY(list.entries[1].entry.line.endsWith("Scad. 15/3/2026"));
}

// Checks which dates fall in a window: its inclusive ends, a window set by explicit dates, and a
// window whose ends are reversed.
void RetrievalYears::narrowerAndTypedWindows()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(path(dir, "Atti.pro"),
                      {dueDeed("A", "09/03/2026"), dueDeed("B", "10/03/2026"), dueDeed("C", "20/03/2026"),
                       dueDeed("D", "21/03/2026"), dueDeed("E", "31/12/2026"), dueDeed("F", "01/01/2027")}));
    const QString documents = path(dir, "Altri_Documenti.pro");
    const QDate today(2026, 3, 15);
    auto names = [&](const DeadlineWindow& window) {
        QStringList out;
        for (const Deadline& d : collectDeadlines(path(dir, "Atti.pro"), documents, today, window).entries)
            out << d.name;
        return out;
    };
    // Both ends belong to the window.
    QCOMPARE(names(DeadlineWindow::around(today, 5)), (QStringList{"B", "C"}));
    QCOMPARE(names({QDate(2026, 12, 31), QDate(2027, 1, 31)}), (QStringList{"E", "F"}));
    // With the start after the end the window is empty, and the list is expected to be empty
    // without any error.
    QCOMPARE(names({QDate(2027, 1, 31), QDate(2026, 12, 31)}), QStringList());
    // The documents file was missing: it is made empty, as every reading of an archive does.
    QVERIFY(QFileInfo(documents).isFile());
}

// The count covers thirty days either side of today, both ends included.
void RetrievalYears::reminderCountsTheNextAndLastThirtyDays()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDate today(2026, 3, 15);
    QVERIFY(writeFile(path(dir, "Atti.pro"),
                      {dueDeed("In dieci giorni", "25/03/2026"), dueDeed("Scaduto ieri", "14/03/2026"),
                       dueDeed("Fra trenta giorni", "14/04/2026"), dueDeed("Fra trentuno", "15/04/2026"),
                       dueDeed("Scaduto da trentuno", "12/02/2026"), dueDeed("Data errata", "32/03/2026"),
                       dueDeed("Senza scadenza", "", kYes)}));
    const int count = expiringDeedsCount(path(dir, "Atti.pro"), today);
    // The three counted are 25 March (+10), 14 March (-1) and 14 April (+30). 15 April is +31 and
    // 12 February is -31, since February 2026 has 28 days, so both are left out, and so are the
    // bad and the missing dates.
    QCOMPARE(count, 3);
    QCOMPARE(reminderText(count), QStringLiteral("3 atti in scadenza entro 30 giorni"));
    // One deadline takes the singular "atto", and any other count takes "atti".
    QCOMPARE(reminderText(1), QStringLiteral("1 atto in scadenza entro 30 giorni"));
    // The launcher's glance makes no archive where there is none.
    QCOMPARE(expiringDeedsCount(path(dir, "Nessuno.pro"), today), 0);
    QVERIFY(!QFile::exists(path(dir, "Nessuno.pro")));
}

// Compares every archive's list columns with their places in the line, then cuts three columns
// from a real line.
void RetrievalYears::listColumnsOfEachArchive()
{
    // Where each column stands in the line, from the line tables.
    struct Column {
        const char* control;
        int offset;
        int width;
        ColumnKind kind;
    };
    using K = ColumnKind;
    // A width of zero marks the last column, which runs to the end of the line. Each archive's
    // last entry has it.
    const QList<QPair<const archives::ArchiveDefinition*, QList<Column>>> tables{
        {&archives::mailRegister(),
         {{"txtNumero", 9, 14, K::Protocol},
          {"txtDataReg", 31, 10, K::Date},
          {"optTipo", 50, 10, K::Text},
          {"txtOggetto", 62, 35, K::Text},
          {"txtMittente", 103, 24, K::Text},
          {"txtDestinatario", 132, 0, K::Text}}},
        {&archives::deeds(),
         {{"txtAtto", 0, 40, K::Text},
          {"txtDataSti", 48, 10, K::Date},
          {"txtPrimo", 69, 28, K::Text},
          {"txtSecondo", 108, 28, K::Text},
          {"txtDataSca", 144, 0, K::Date}}},
        {&archives::documents(),
         {{"txtDocumento", 0, 40, K::Text},
          {"txtDataPro", 48, 10, K::Date},
          {"txtProduttore", 64, 30, K::Text},
          {"txtDestinatario", 99, 30, K::Text},
          {"txtProtocollo", 140, 0, K::Protocol}}},
    };
    for (const auto& [archive, expected] : tables) {
        const std::vector<ListColumn> columns = listColumns(*archive);
        QCOMPARE(columns.size(), std::size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(QLatin1String(columns[i].row->control), QLatin1String(expected[i].control));
            QCOMPARE(columns[i].offset, expected[i].offset);
            QCOMPARE(columns[i].width, expected[i].width);
            QVERIFY(columns[i].kind == expected[i].kind);
        }
    }
    // A column cut from a real line: the subject padded to 35, the tail whole.
    Card c = registerCard("12/2026", "01/02/2026", "Oggetto lungo");
    c.set(u"txtDestinatario", QStringLiteral("Comune di Roma"));
    const QByteArray line = lineOf(lines::registerLine(), c).line;
    const std::vector<ListColumn> columns = listColumns(archives::mailRegister());
    // Cutting a column is expected to drop its padding: the number is padded to 14 and the subject
    // to 35, yet each comes back bare.
    QCOMPARE(columnText(column(columns, "txtNumero"), line), QByteArray("12/2026"));
    QCOMPARE(columnText(column(columns, "txtOggetto"), line), QByteArray("Oggetto lungo"));
    QCOMPARE(columnText(column(columns, "txtDestinatario"), line), QByteArray("Comune di Roma"));
}

// Day and month may have one or two digits and blanks around them, the year must have four digits,
// and the day must exist in that month and year. Any other text is rejected.
void RetrievalYears::cardDates_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("two digits") << QByteArray("01/02/2025") << QDate(2025, 2, 1);
    QTest::newRow("one digit, blanks around") << QByteArray(" 1/2/2025 ") << QDate(2025, 2, 1);
    QTest::newRow("leap day") << QByteArray("29/02/2024") << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << QByteArray("29/02/2025") << QDate();
    QTest::newRow("month 13") << QByteArray("01/13/2025") << QDate();
    QTest::newRow("day 0") << QByteArray("00/01/2025") << QDate();
    QTest::newRow("two-digit year") << QByteArray("01/02/25") << QDate();
    QTest::newRow("dashes") << QByteArray("01-02-2025") << QDate();
    QTest::newRow("three-digit day") << QByteArray("001/02/2025") << QDate();
    QTest::newRow("trailing text") << QByteArray("01/02/2025 circa") << QDate();
    QTest::newRow("empty") << QByteArray("") << QDate();
}

void RetrievalYears::cardDates()
{
    QFETCH(QByteArray, text);
    QFETCH(QDate, date);
    // A rejected text gives an empty optional; value_or turns it into an invalid QDate, so it
    // compares equal to QDate().
    QCOMPARE(parseCardDate(text).value_or(QDate()), date);
}

// Nine numbers take positions 1 to 9 in the order listed, so each position shows where a card
// started.
void RetrievalYears::sortByProtocolNumber()
{
    std::vector<ListEntry> entries;
    std::int64_t position = 0;
    for (const char* n : {"100", "", "2", "5/2025", "10", "Bis", "3/2026", "1", "2"})
        entries.push_back(
            lineOf(lines::registerLine(), registerCard(QString::fromLatin1(n), "01/01/2026"), ++position));
    const ListColumn number = column(listColumns(archives::mailRegister()), "txtNumero");

    sortByColumn(entries, number, Qt::AscendingOrder);
    // Numbers that do not convert come last, in their previous order.
    QCOMPARE(numbers(entries), (QStringList{"1", "2", "2", "10", "100", "5/2025", "3/2026", "", "Bis"}));
    QCOMPARE(entries[1].position, 3); // equal numbers keep their order
    QCOMPARE(entries[2].position, 9);

    // Descending reverses the numbers but leaves "" and "Bis" at the end, and the two 2s
    // (positions 3 and 9) keep their order rather than swapping.
    sortByColumn(entries, number, Qt::DescendingOrder);
    QCOMPARE(numbers(entries), (QStringList{"3/2026", "5/2025", "100", "10", "2", "2", "1", "", "Bis"}));
    QCOMPARE(entries[4].position, 3);
    QCOMPARE(entries[5].position, 9);
}

// A number without a year sorts as if it had its file's year: 7 from 2025 falls between 3/2024 and
// the numbers of 2026.
void RetrievalYears::protocolNumbersWithoutYearTakeTheirFilesYear()
{
    std::vector<YearEntry> entries;
    auto add = [&](const char* year, const char* n) {
        // The path is left empty, since sorting looks only at the year and the line.
        entries.push_back(YearEntry{QString::fromLatin1(year), QString(),
                                    lineOf(lines::registerLine(), registerCard(QString::fromLatin1(n), ""))});
    };
    add("2026", "1");
    add("2026", "20");
    add("2025", "7");
    add("2025", "3/2024");
    sortByColumn(entries, column(listColumns(archives::mailRegister()), "txtNumero"), Qt::AscendingOrder);
    QCOMPARE(numbers(entries), (QStringList{"3/2024", "7", "1", "20"}));
}

// Positions 1 to 7 follow the dates listed, among them an empty date and 31 February, which cannot
// be read.
void RetrievalYears::sortByDate()
{
    std::vector<ListEntry> entries;
    std::int64_t position = 0;
    for (const char* d :
         {"02/01/2025", "", "1/1/2025", "15/12/2024", "31/02/2025", "01/01/2025", "01/01/2026"}) {
        Card c(Archive::Deeds);
        c.set(u"txtAtto", QStringLiteral("Atto")).set(u"txtDataSti", QString::fromLatin1(d));
        entries.push_back(lineOf(lines::deedsLine(), c, ++position));
    }
    const ListColumn signedOn = column(listColumns(archives::deeds()), "txtDataSti");
    auto positions = [&] {
        QList<std::int64_t> out;
        for (const ListEntry& e : entries)
            out << e.position;
        return out;
    };
    sortByColumn(entries, signedOn, Qt::AscendingOrder);
    // 15/12/2024, 1/1/2025 = 01/01/2025, 02/01/2025, 01/01/2026, then "" and 31/02.
    QCOMPARE(positions(), (QList<std::int64_t>{4, 3, 6, 1, 7, 2, 5}));
    sortByColumn(entries, signedOn, Qt::DescendingOrder);
    // Descending puts 3 before 6, their two dates being equal, and leaves the dates that cannot be
    // read at the end in the order 2 then 5.
    QCOMPARE(positions(), (QList<std::int64_t>{7, 1, 3, 6, 4, 2, 5}));
}

// Subjects with positions 1 to 7: beta, Àncora, alfa, zeta, Alfa, Alfabeto and an empty text. Each
// card's number is its position.
void RetrievalYears::sortByText()
{
    std::vector<ListEntry> entries;
    std::int64_t position = 0;
    for (const QString& s :
         {QStringLiteral("beta"), QStringLiteral("\u00C0ncora"), QStringLiteral("alfa"),
          QStringLiteral("zeta"), QStringLiteral("Alfa"), QStringLiteral("Alfabeto"), QString()}) {
        ++position;
        entries.push_back(
            lineOf(lines::registerLine(), registerCard(QString::number(position), "", s), position));
    }
    const ListColumn subject = column(listColumns(archives::mailRegister()), "txtOggetto");
    auto positions = [&] {
        QList<std::int64_t> out;
        for (const ListEntry& e : entries)
            out << e.position;
        return out;
    };
    // As lines::before: A to Z fold with a to z, accented capitals after Z,
    // a text that begins another first; "alfa" and "Alfa" keep their order.
    sortByColumn(entries, subject, Qt::AscendingOrder);
    // The empty text begins every other text and so comes first, and Àncora comes after zeta.
    QCOMPARE(positions(), (QList<std::int64_t>{7, 3, 5, 6, 1, 4, 2}));
    sortByColumn(entries, subject, Qt::DescendingOrder);
    // Unlike an unreadable date, the empty text moves to the end when descending. Yet alfa (3)
    // still comes before Alfa (5), so equal texts are not reversed.
    QCOMPARE(positions(), (QList<std::int64_t>{2, 4, 1, 6, 3, 5, 7}));
}

// Runs every slot with a core application and no GUI, since none of these tests needs a screen.
QTEST_GUILESS_MAIN(RetrievalYears)
#include "test_retrieval_years.moc"
