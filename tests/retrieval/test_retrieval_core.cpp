// Lines, matching, order, quick find, finding the card behind a line, the
// summary's date conversion and its listing, without any screen.
#include "RetrievalCards.h"

#include "archives/ArchiveDefinition.h"
#include "retrieval/CardLines.h"
#include "retrieval/CardSearch.h"
#include "retrieval/SummaryDate.h"
#include "retrieval/SummaryGrid.h"
#include "storage/ArchiveFile.h"
#include "storage/Win1252.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace fixture;

namespace {

// Flag text written into deed cards as the set value of the to-register flag; cards with the flag
// unset get the plain literal "No".
const QString kYes = QStringLiteral("S\u00EC");

// Builds the line that the given format makes from the card's raw bytes and turns it into a
// QString with lines::text, so tests compare texts rather than encoded bytes.
QString lineOf(const LineFormat& format, const Card& card)
{
    return lines::text(format.build(card.bytes().constData()));
}

// Runs the filters over the card's bytes with the mail register layout; every caller passes
// register cards, so no other layout is needed here.
bool accepts(const QList<FieldFilter>& filters, const Card& card)
{
    return CardFilter(layouts::mailRegister(), filters).accepts(card.bytes().constData());
}

// The list lines as the column tables describe them, built here from the
// record bytes without the program's layouts or line code.
struct Piece {
    // When not null, the piece is copied into the line as it stands, and its field and width are
    // ignored.
    const char* literal; // nullptr for a field
    // The card field read when literal is null, looked up through reg, deed or doc by control
    // name.
    Field field;
    // The trimmed text is padded with blanks or cut to this many characters; only the last piece
    // of each table uses 0 and keeps its whole trimmed text.
    int width; // 0: the tail
};

// The widths and labels add up to the fixed part of a register line: 9+14+8+10+9+10+2+35+6+24+5 =
// 132 characters, followed by the recipient as the unpadded tail.
const QList<Piece> kRegisterPieces{{"Prot. n. ", {}, 0}, {nullptr, reg(u"txtNumero"), 14},
                                   {"  Data: ", {}, 0},  {nullptr, reg(u"txtDataReg"), 10},
                                   {"  Posta: ", {}, 0}, {nullptr, reg(u"optEntrata"), 10},
                                   {"  ", {}, 0},        {nullptr, reg(u"txtOggetto"), 35},
                                   {"  Da: ", {}, 0},    {nullptr, reg(u"txtMittente"), 24},
                                   {"  A: ", {}, 0},     {nullptr, reg(u"txtDestinatario"), 0}};
// Deeds: 40+8+10+11+28+11+28+8 = 144 characters before the expiry date, which is the tail.
const QList<Piece> kDeedsPieces{{nullptr, deed(u"txtAtto"), 40},    {"  Data: ", {}, 0},
                                {nullptr, deed(u"txtDataSti"), 10}, {"  Firma 1: ", {}, 0},
                                {nullptr, deed(u"txtPrimo"), 28},   {"  Firma 2: ", {}, 0},
                                {nullptr, deed(u"txtSecondo"), 28}, {"  Scad. ", {}, 0},
                                {nullptr, deed(u"txtDataSca"), 0}};
// Documents: 40+8+10+6+30+5+30+11 = 140 characters before the protocol number, which is the tail.
const QList<Piece> kDocumentsPieces{{nullptr, doc(u"txtDocumento"), 40},    {"  Data: ", {}, 0},
                                    {nullptr, doc(u"txtDataPro"), 10},      {"  Da: ", {}, 0},
                                    {nullptr, doc(u"txtProduttore"), 30},   {"  A: ", {}, 0},
                                    {nullptr, doc(u"txtDestinatario"), 30}, {"  Prot. n. ", {}, 0},
                                    {nullptr, doc(u"txtProtocollo"), 0}};

// For each field, reads the length byte and that many bytes, decodes them with fromCp1252, strips
// both ends, then fits the text to the column. For example, "  Roma\t" in a column of 10 becomes
// "Roma" followed by six blanks.
QString expectedLine(const QList<Piece>& pieces, const QByteArray& record)
{
    QString line;
    for (const Piece& p : pieces) {
        if (p.literal) {
            line += QString::fromLatin1(p.literal);
            continue;
        }
        // The length byte is read unsigned, so lengths from 128 to 255 do not come out negative.
        const int length = static_cast<unsigned char>(record[p.field.offset]);
        QString text = recordformat::fromCp1252(record.mid(p.field.offset + 1, length));
        // Anything with a code of 32 or less is stripped: blanks, tabs, control bytes and NUL
        // alike. Any character above 32 stops the trimming.
        while (!text.isEmpty() && text.front().unicode() <= 32)
            text.remove(0, 1);
        while (!text.isEmpty() && text.back().unicode() <= 32)
            text.chop(1);
        // Padding first and cutting afterwards always gives exactly width characters. For example,
        // "Mario Rossi" in a column of 28 gets 17 blanks, and a 56-character act name keeps only
        // its first 40.
        line += p.width == 0 ? text : (text + QString(p.width, u' ')).left(p.width);
    }
    return line;
}

// Records whose line fields hold random texts: blanks and control characters
// at the ends, lengths on both sides of the column widths, small and capital
// letters, accented letters, and bytes whose Unicode order differs from
// their byte order.
QList<QByteArray> randomRecords(int size, const QList<Piece>& pieces, int count, quint32 seed)
{
    // The decoded forms of these bytes are checked only against expectedLine, so the test never
    // depends on what each byte stands for.
    static const QByteArray body = QByteArray("aAbBzZmM /09?-") + "\xE0\xC0\xE8\x9A\x8A\x80\x9C";
    // The explicit size of 4 keeps the trailing NUL, which construction from a plain C string
    // would stop at.
    static const QByteArray ends(" \t\x01\0", 4);
    // A fixed seed gives the same records on every run, so any failure can be repeated.
    QRandomGenerator random(seed);
    QList<QByteArray> out;
    for (int n = 0; n < count; ++n) {
        // The record starts all zeros, so every field that no piece touches reads as empty, with a
        // length byte of 0.
        QByteArray record(size, '\0');
        for (const Piece& p : pieces) {
            if (p.literal) continue;
            QByteArray text;
            // Tail pieces have no column width, so they take 8 as their nominal width, giving
            // texts of up to 12 characters.
            const int edge = p.width == 0 ? 8 : p.width;
            // Lengths run from 0 to the smaller of the column width plus 4 and the field width.
            // For example, a column of 10 in a field of 50 draws 0 to 14, so some texts overflow
            // the column and get cut.
            const int length = static_cast<int>(random.bounded(qMin(edge + 4, p.field.width) + 1));
            for (int i = 0; i < length; ++i) {
                // The first two and last two characters are drawn from ends one time in three, so
                // trimming is exercised at both edges.
                const bool atEnd = i < 2 || i >= length - 2;
                text += atEnd && random.bounded(3) == 0 ? ends[random.bounded(ends.size())]
                                                        : body[random.bounded(body.size())];
            }
            // Short texts share their first characters often, so that the order
            // is decided further along the line.
            if (random.bounded(2) == 0) text.prepend("Ab");
            // The text is cut after the "Ab" prefix is added, so it never exceeds the field, and
            // the length byte written next always matches the bytes stored.
            text = text.left(p.field.width);
            record[p.field.offset] = static_cast<char>(text.size());
            record.replace(p.field.offset + 1, text.size(), text);
        }
        out.append(record);
    }
    return out;
}

// List order: a to z as A to Z, then UTF-16 codes; a line that begins another first.
bool listBefore(const QString& a, const QString& b)
{
    // Only ASCII a to z are lifted to capitals, by subtracting 32. Every other character keeps its
    // UTF-16 code, so an accented letter of either case sorts after Z.
    auto up = [](QChar c) { return c >= u'a' && c <= u'z' ? c.unicode() - 32 : c.unicode(); };
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (up(a[i]) != up(b[i])) return up(a[i]) < up(b[i]);
    }
    // When all shared characters are equal, the shorter string comes first, so "AB" precedes
    // "ABC". Equal strings return false, which lets std::stable_sort keep their file order.
    return a.size() < b.size();
}

} // namespace

// Each slot exercises the retrieval code directly, with no window, so these tests run under
// QTEST_GUILESS_MAIN.
class RetrievalCore : public QObject {
    Q_OBJECT
private slots:
    void registerLineHasFixedColumns();
    void deedsAndDocumentsLines();
    void linesFollowTheColumnTables_data();
    void linesFollowTheColumnTables();
    void matching_data();
    void matching();
    void everyFilledFilterMustMatch();
    void blankFilterLetsNothingThrough();
    void listOrder_data();
    void listOrder();
    void equalLinesKeepFileOrder();
    void quickFindWalksMatches();
    void locateTakesTheClickedCardAmongEqualLines();
    void locateFallsBackWhenTheFileChanged();
    void dateConversion_data();
    void dateConversion();
    void summaryListsThePeriodInclusive();
    void summarySkipsCardsWithoutADate();
    void summaryOfAnEmptyFileKeepsTheGrid();
    void summaryColumnsAndEdits();
};

void RetrievalCore::registerLineHasFixedColumns()
{
    // The number is surrounded by blanks, so the expected line shows it trimmed and then padded to
    // its 14-character column.
    Card c = registerCard(QStringLiteral("  12/2026 "), QStringLiteral("03/01/2026"),
                          QStringLiteral("Richiesta di rimborso spese di trasferta per il mese di dicembre"));
    c.set(u"txtMittente", QStringLiteral("Comune di Forl\u00EC - Ufficio Tributi"))
        .set(u"txtDestinatario", QStringLiteral("Studio Rossi & Associati, Via Roma 1 "));
    const QString expected =
        QStringLiteral("Prot. n. 12/2026         Data: 03/01/2026  Posta: In entrata  "
                       "Richiesta di rimborso spese di tras  Da: Comune di Forl\u00EC - Uffici"
                       "  A: Studio Rossi & Associati, Via Roma 1");
    QCOMPARE(lineOf(lines::registerLine(), c), expected);
    // Everything before the tail is 132 characters, whatever the fields hold.
    const QString empty = lineOf(lines::registerLine(), Card(Archive::Register));
    // An empty card still gives the full 132 characters of labels and padding; the "+ 0" stands
    // for the tail, which adds nothing.
    QCOMPARE(empty.size(), 132 + 0);
    QVERIFY(empty.endsWith(QStringLiteral("  A: ")));
}

void RetrievalCore::deedsAndDocumentsLines()
{
    Card d(Archive::Deeds);
    // The act name is cut at 40 characters and the second signer at 28, and both cuts fall right
    // after a blank.
    d.set(u"txtAtto", QStringLiteral("Contratto di locazione ad uso abitativo via Garibaldi 12"))
        .set(u"txtDataSti", QStringLiteral("01/02/2024"))
        .set(u"txtPrimo", QStringLiteral("Mario Rossi"))
        .set(u"txtSecondo", QStringLiteral("Giuseppina Verdi in Bianchi di Castelnuovo"))
        .set(u"txtDataSca", QStringLiteral("31/01/2028"));
    // A cut column keeps the blank that falls at its edge.
    QCOMPARE(
        lineOf(lines::deedsLine(), d),
        QStringLiteral("Contratto di locazione ad uso abitativo   Data: 01/02/2024  Firma 1: Mario Rossi") +
            QString(17, u' ') + QStringLiteral("  Firma 2: Giuseppina Verdi in Bianchi   Scad. 31/01/2028"));

    Card o(Archive::Documents);
    o.set(u"txtDocumento", QStringLiteral("Verbale"))
        .set(u"txtDataPro", QStringLiteral("05/05/2025"))
        .set(u"txtProduttore", QStringLiteral("ASL"))
        .set(u"txtDestinatario", QStringLiteral("Condominio"))
        .set(u"txtProtocollo", QStringLiteral("77/B"));
    const QString line = lineOf(lines::documentsLine(), o);
    // "Verbale" plus 33 blanks fills 40, "ASL" plus 27 fills 30, "Condominio" plus 20 fills 30:
    // 140 fixed characters, plus 4 for "77/B".
    QCOMPARE(line.size(), 140 + 4);
    QCOMPARE(line, QStringLiteral("Verbale") + QString(33, u' ') +
                       QStringLiteral("  Data: 05/05/2025  Da: ASL") + QString(27, u' ') +
                       QStringLiteral("  A: Condominio") + QString(20, u' ') +
                       QStringLiteral("  Prot. n. 77/B"));
}

void RetrievalCore::linesFollowTheColumnTables_data()
{
    // Indexes the three parallel arrays in the test function; 0 is register, 1 deeds, 2 documents.
    QTest::addColumn<int>("archive");
    // The width of everything before the tail, as summed in the piece tables.
    QTest::addColumn<int>("fixedWidth");
    QTest::newRow("register") << 0 << 132;
    QTest::newRow("deeds") << 1 << 144;
    QTest::newRow("documents") << 2 << 140;
}

void RetrievalCore::linesFollowTheColumnTables()
{
    QFETCH(int, archive);
    QFETCH(int, fixedWidth);
    // These three arrays and the pieces table below are kept in the same archive order, so one
    // index selects matching entries.
    const LineFormat* formats[] = {&lines::registerLine(), &lines::deedsLine(), &lines::documentsLine()};
    const QList<Piece>* tables[] = {&kRegisterPieces, &kDeedsPieces, &kDocumentsPieces};
    const Archive archives[] = {Archive::Register, Archive::Deeds, Archive::Documents};
    const QList<Piece>& pieces = *tables[archive];

    // Everything before the tail has a fixed width.
    QCOMPARE(expectedLine(pieces, Card(archives[archive]).bytes()).size(), fixedWidth);
    // The program's line for an empty card must have the same fixed width as the reference built
    // from the tables.
    QCOMPARE(lines::text(formats[archive]->build(Card(archives[archive]).bytes().constData())).size(),
             fixedWidth);

    // The seed is 1000 plus the archive index, so each archive gets its own fixed set of 400
    // records.
    const QList<QByteArray> records =
        randomRecords(recordformat::layout(archives[archive]).size, pieces, 400, 1000 + archive);
    std::vector<ListEntry> entries;
    QStringList expected;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString want = expectedLine(pieces, records[i]);
        const QByteArray line = formats[archive]->build(records[i].constData());
        QCOMPARE(lines::text(line), want);
        // Positions start at 1, matching the card positions used in the locate tests.
        entries.push_back({line, i + 1});
        expected.append(want);
    }
    // The list shows the same lines in list order.
    std::stable_sort(expected.begin(), expected.end(), listBefore);
    sortEntries(entries);
    QStringList sorted;
    for (const ListEntry& e : entries)
        sorted.append(lines::text(e.line));
    QCOMPARE(sorted, expected);
}

void RetrievalCore::matching_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("listed");
    // Only A to Z are folded.
    QTest::newRow("capitals find small letters") << "COMUNE"
                                                 << "Comune di Roma" << true;
    QTest::newRow("small letters find capitals") << "comune di"
                                                 << "COMUNE DI ROMA" << true;
    QTest::newRow("accented capital not folded") << "CITT\u00C0"
                                                 << "citt\u00E0 di Roma" << false;
    QTest::newRow("accented small not folded") << "citt\u00E0"
                                               << "CITT\u00C0" << false;
    QTest::newRow("same accented letter") << "Citt\u00E0"
                                          << "la citt\u00E0" << true;
    // A filter is used as typed.
    QTest::newRow("trailing blank needs a blank") << "Roma "
                                                  << "Comune di Roma" << false;
    QTest::newRow("trailing blank followed") << "Roma "
                                             << "Roma capitale" << true;
    QTest::newRow("leading blank as typed") << " di"
                                            << "Comune di Roma" << true;
    QTest::newRow("one contiguous run") << "Comune Roma"
                                        << "Comune di Roma" << false;
    QTest::newRow("month and year of a date") << "03/2024"
                                              << "12/03/2024" << true;
    QTest::newRow("nothing in an empty field") << "a"
                                               << "" << false;
    QTest::newRow("longer than the field") << "Comune di Roma e Lazio"
                                           << "Comune di Roma" << false;
    // A filter character outside the code page matches nothing, not even a plain "a".
    QTest::newRow("not in the code page") << "\u0101"
                                          << "a" << false;
    QTest::newRow("question mark as typed") << "?"
                                            << "perch\u00E9?" << true;
}

void RetrievalCore::matching()
{
    QFETCH(QString, filter);
    QFETCH(QString, subject);
    QFETCH(bool, listed);
    // Only the subject changes from row to row; the number and date are fixed, so the filter
    // result depends on the subject alone.
    const Card c = registerCard(QStringLiteral("1"), QStringLiteral("01/01/2026"), subject);
    QCOMPARE(accepts({{QStringLiteral("txtOggetto"), filter}}, c), listed);
}

void RetrievalCore::everyFilledFilterMustMatch()
{
    Card c =
        registerCard(QStringLiteral("5/2026"), QStringLiteral("01/03/2026"), QStringLiteral("Fattura luce"));
    // The card's type field is changed to "In uscita", so the "USCITA" filter matches once case is
    // folded, and the "entrata" filter fails.
    c.set(u"optEntrata", QStringLiteral("In uscita"));
    const FieldFilter number{QStringLiteral("txtNumero"), QStringLiteral("5/")};
    const FieldFilter type{QStringLiteral("optTipo"), QStringLiteral("USCITA")};
    const FieldFilter wrongType{QStringLiteral("optTipo"), QStringLiteral("entrata")};
    QVERIFY(accepts({number, type}, c));
    // One failing filter is enough to reject the card, even when the other filter matches.
    QVERIFY(!accepts({number, wrongType}, c));
    // An empty filter list and a filter with empty text both let the card through.
    QVERIFY(accepts({}, c));
    QVERIFY(accepts({{QStringLiteral("txtNote"), QString()}}, c));
    // Three filters are given, but the one with empty text is not counted, so filledCount is 2.
    QCOMPARE(CardFilter(layouts::mailRegister(), {number, type, {QStringLiteral("txtNote"), QString()}})
                 .filledCount(),
             2);
}

void RetrievalCore::blankFilterLetsNothingThrough()
{
    // Three blanks in the notes and a word in the subject: the blanks are no
    // filter, and the card whose subject lacks the word stays out even though
    // its notes hold three blanks in a row.
    Card c = registerCard(QStringLiteral("1"), QStringLiteral("01/01/2026"), QStringLiteral("Preventivo"));
    c.set(u"txtNote", QStringLiteral("vedi   allegato"));
    const QList<FieldFilter> filters{{QStringLiteral("txtNote"), QStringLiteral("   ")},
                                     {QStringLiteral("txtOggetto"), QStringLiteral("fattura")}};
    // A filter made only of blanks is not counted, so only the subject filter counts.
    QCOMPARE(CardFilter(layouts::mailRegister(), filters).filledCount(), 1);
    QVERIFY(!accepts(filters, c));
    c.set(u"txtOggetto", QStringLiteral("Fattura gas"));
    QVERIFY(accepts(filters, c));
    // Blanks alone: every card, as with no filter at all.
    QVERIFY(accepts({{QStringLiteral("txtNote"), QStringLiteral("   ")}}, registerCard("2", "01/01/2026")));
}

void RetrievalCore::listOrder_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("sorted");
    // Lines are compared character by character, so "1" comes before "10" and "10" before "2".
    QTest::newRow("text order of numbers") << QStringList{"2", "10", "1"} << QStringList{"1", "10", "2"};
    // The column pads "1" with blanks. A blank (32) sorts before a slash (47), which sorts before
    // the digits (48 and up), so "1" < "1/2026" < "10" < "100".
    QTest::newRow("blank and slash before digits")
        << QStringList{"10", "1/2026", "1", "100"} << QStringList{"1", "1/2026", "10", "100"};
    // "A" is followed by padding blanks, which sort before "2" in "a2"; likewise "b" comes before
    // "B1".
    QTest::newRow("small letters as capitals")
        << QStringList{"b", "A", "a2", "B1"} << QStringList{"A", "a2", "b", "B1"};
    // "e" is lifted to E, which comes before Z; the accented capital has a code above Z, so it
    // comes last.
    QTest::newRow("accented after Z") << QStringList{"\u00C8", "Z", "e"} << QStringList{"e", "Z", "\u00C8"};
}

void RetrievalCore::listOrder()
{
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, sorted);
    std::vector<ListEntry> entries;
    for (const QString& n : numbers)
        entries.push_back(
            {lines::registerLine().build(registerCard(n, "01/01/2026").bytes().constData()), 0});
    sortEntries(entries);
    QStringList got;
    for (const ListEntry& e : entries)
        got.append(lines::text(e.line).mid(9, 14).trimmed());
    QCOMPARE(got, sorted);
}

void RetrievalCore::equalLinesKeepFileOrder()
{
    // A line that begins another comes first; equal lines keep file order.
    std::vector<ListEntry> entries{{"ABC", 1}, {"abc", 2}, {"AB", 3}, {"abc", 4}};
    sortEntries(entries);
    QList<qint64> order;
    for (const ListEntry& e : entries)
        order.append(e.position);
    // "AB" begins "ABC", so card 3 comes first. "ABC" and the two "abc" lines are equal once case
    // is folded, so they stay in file order: 1, 2, 4.
    QCOMPARE(order, (QList<qint64>{3, 1, 2, 4}));
}

void RetrievalCore::quickFindWalksMatches()
{
    const QList<QByteArray> list{"alfa uno", "beta", "ALFA due", "gamma", "alfa tre"};
    auto at = [&list](int row) -> const QByteArray& { return list[row]; };
    // lastKey is carried from one press to the next, so quickFind can tell a repeated key from a
    // new one.
    QString lastKey;
    int selected = 0;
    struct Press {
        const char* key;
        int expected; // -1: nothing found, selection unchanged
    };
    // Starting with row 0 selected, the first "Alfa" searches from the top and finds row 0. Each
    // repeat searches past the selection: row 2 (case folded), then row 4, then it wraps round to
    // 0.
    const Press presses[] = {
        {"Alfa", 0},     {"Alfa", 2},     {"Alfa", 4}, {"Alfa", 0}, // walks the matches, round to the top
        {"gamma", 3},    {"gamma", 3},                              // the only match stays selected
        {"beta", 1},                                                // a new key starts from the top
        {"zeta", -1},    {"", -1},                                  // nothing holds them
        {"alfadue", -1}, {"ALFA DUE", 2},                           // one contiguous run, any case
    };
    for (const Press& p : presses) {
        const int found = quickFind(list.size(), at, selected, QString::fromLatin1(p.key), lastKey);
        QCOMPARE(found, p.expected);
        // When nothing is found, the selection stays where it was, as the -1 rows expect.
        if (found >= 0) selected = found;
    }
    // An empty list finds nothing, whatever the key.
    QCOMPARE(quickFind(0, at, 0, QStringLiteral("alfa"), lastKey), -1);
}

void RetrievalCore::locateTakesTheClickedCardAmongEqualLines()
{
    // Three deeds whose lines are equal: the names differ only past their column.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Atti.pro"));
    // This prefix is 41 characters long, more than the 40-character act column, so the three names
    // give identical lines.
    const QString name = QStringLiteral("Contratto di comodato d'uso gratuito tra ");
    writeFile(path, {deedCard(name + "Rossi", kYes), deedCard(QStringLiteral("Altro"), "No"),
                     deedCard(name + "Bianchi", "No"), deedCard(name + "Verdi", "No")});
    ArchiveFile file;
    file.open(path, recordformat::layout(Archive::Deeds).size);
    // The line rebuilt from a copy of the first card stands for the clicked line; it equals the
    // lines of positions 1, 3 and 4.
    const QByteArray line = lines::deedsLine().build(deedCard(name + "Rossi", kYes).bytes().constData());
    // Position 2 holds "Altro", whose line differs, so it is never a candidate.
    const QList<QPair<qint64, QString>> clicked{{1, "Rossi"}, {3, "Bianchi"}, {4, "Verdi"}};
    for (const auto& [position, who] : clicked) {
        const std::optional<LocatedCard> card = locateCard(file, lines::deedsLine(), line, position);
        QVERIFY(card);
        QCOMPARE(card->position, position);
        // The bytes from 1 onwards must hold the full name, including the surname that the line
        // cuts off. Only that surname shows which card was taken.
        QCOMPARE(card->record.mid(1, name.size() + who.size()), (name + who).toLatin1());
    }
    file.close();
}

void RetrievalCore::locateFallsBackWhenTheFileChanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Atti.pro"));
    writeFile(path, {deedCard(QStringLiteral("Nuovo atto"), "No"), deedCard(QStringLiteral("Mutuo"), kYes),
                     deedCard(QStringLiteral("Mutuo"), "No"), deedCard(QStringLiteral("Altro"), "No")});
    const QByteArray line =
        lines::deedsLine().build(deedCard(QStringLiteral("Mutuo"), kYes).bytes().constData());
    ArchiveFile file;
    file.open(path, recordformat::layout(Archive::Deeds).size);
    // Position 1 now holds another card, and position 9 is past the end: the
    // last card of the file with that line is taken.
    for (qint64 stale : {1, 9, 0}) {
        const std::optional<LocatedCard> card = locateCard(file, lines::deedsLine(), line, stale);
        QVERIFY(card);
        // Positions 1, 9 and 0 all fall back to the last matching card, which is position 3.
        QCOMPARE(card->position, 3);
    }
    const QByteArray missing =
        lines::deedsLine().build(deedCard(QStringLiteral("Nessuno"), "No").bytes().constData());
    // A line that no card produces gives an empty result, even with a valid position.
    QVERIFY(!locateCard(file, lines::deedsLine(), missing, 2));
    file.close();
}

void RetrievalCore::dateConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<QDate>("day"); // null: not a date
    const QDate none;
    QTest::newRow("plain") << "12/03/2024" << 2024 << QDate(2024, 3, 12);
    QTest::newRow("31 February") << "31/02/2024" << 2024 << none;
    QTest::newRow("29 February of a leap year") << "29/02/2024" << 2024 << QDate(2024, 2, 29);
    QTest::newRow("29 February of a common year") << "29/02/2023" << 2024 << none;
    // 1900 is not a leap year but 2000 is, following the Gregorian century rule; 2100 and 2400 at
    // the end check the same rule.
    QTest::newRow("29 February 1900") << "29/02/1900" << 2024 << none;
    QTest::newRow("29 February 2000") << "29/02/2000" << 2024 << QDate(2000, 2, 29);
    QTest::newRow("day and month: current year") << "1/3" << 2026 << QDate(2026, 3, 1);
    QTest::newRow("day and month, blanks after") << "1/3  " << 2026 << QDate(2026, 3, 1);
    QTest::newRow("slash after month needs a year") << "1/3/" << 2026 << none;
    // A short year lands in the hundred years from the current year minus 50 to the current year
    // plus 49. For example, in 2024, "73" gives 2073 and "74" gives 1974.
    QTest::newRow("two-digit year, 2024") << "1/3/24" << 2024 << QDate(2024, 3, 1);
    QTest::newRow("two-digit year, from 1975") << "1/3/24" << 1975 << QDate(2024, 3, 1);
    QTest::newRow("two-digit year, to 2074") << "1/3/24" << 2074 << QDate(2024, 3, 1);
    // In 2075 the window starts at 2025, so "24" moves on to 2124.
    QTest::newRow("two-digit year, 2075") << "1/3/24" << 2075 << QDate(2124, 3, 1);
    QTest::newRow("pivot 74 in 2024") << "1/1/74" << 2024 << QDate(1974, 1, 1);
    QTest::newRow("pivot 73 in 2024") << "1/1/73" << 2024 << QDate(2073, 1, 1);
    // A single digit goes through the same window, so "5" gives 2005.
    QTest::newRow("one-digit year") << "1/1/5" << 2024 << QDate(2005, 1, 1);
    // Three or four digits are taken as written, leading zeros included, so the year is 24.
    QTest::newRow("year with leading zeros") << "01/03/0024" << 2024 << QDate(24, 3, 1);
    QTest::newRow("three-digit year") << "1/3/024" << 2024 << QDate(24, 3, 1);
    QTest::newRow("blanks everywhere") << "  1 / 3 / 2024 " << 2024 << QDate(2024, 3, 1);
    QTest::newRow("slash after year") << "1/3/2024/" << 2024 << QDate(2024, 3, 1);
    QTest::newRow("slash and blanks after year") << "1/3/2024 / " << 2024 << QDate(2024, 3, 1);
    QTest::newRow("two slashes after year") << "1/3/2024//" << 2024 << none;
    // Only the plain blank is skipped; a tab, and below a no-break blank, make the text invalid.
    QTest::newRow("tab is no blank") << "\t1/3/2024" << 2024 << none;
    QTest::newRow("text after year") << "1/3/2024x" << 2024 << none;
    QTest::newRow("dash separator") << "1-3-2024" << 2024 << none;
    QTest::newRow("month 13") << "1/13/2024" << 2024 << none;
    QTest::newRow("month 0") << "1/0/2024" << 2024 << none;
    QTest::newRow("day 0") << "0/1/2024" << 2024 << none;
    // Year 0 is rejected while 9999 is accepted; five digits are rejected.
    QTest::newRow("year 0") << "1/1/0000" << 2024 << none;
    QTest::newRow("year 9999") << "31/12/9999" << 2024 << QDate(9999, 12, 31);
    QTest::newRow("five-digit year") << "1/1/20245" << 2024 << none;
    QTest::newRow("leading zeros in day") << "0001/1/2024" << 2024 << QDate(2024, 1, 1);
    QTest::newRow("empty") << "" << 2024 << none;
    QTest::newRow("day only") << "12" << 2024 << none;
    QTest::newRow("sign") << "+1/3/2024" << 2024 << none;
    QTest::newRow("accented digit look-alike") << "1/3/2024\u00B2" << 2024 << none;
    QTest::newRow("no-break blank") << "1/3/\u00A02024" << 2024 << none;
    // Ten characters in the common form, each way of going wrong in it.
    QTest::newRow("31 April") << "31/04/2024" << 2024 << none;
    QTest::newRow("letter in day") << "1a/03/2024" << 2024 << none;
    QTest::newRow("letter in year") << "12/03/20a4" << 2024 << none;
    QTest::newRow("day 00") << "00/03/2024" << 2024 << none;
    QTest::newRow("month 00") << "12/00/2024" << 2024 << none;
    QTest::newRow("blank for slash") << "12 03/2024" << 2024 << none;
    QTest::newRow("colon after digits") << "12/03/202:" << 2024 << none;
    QTest::newRow("29 February 2100") << "29/02/2100" << 2024 << none;
    QTest::newRow("29 February 2400") << "29/02/2400" << 2024 << QDate(2400, 2, 29);
}

void RetrievalCore::dateConversion()
{
    QFETCH(QString, text);
    QFETCH(int, currentYear);
    QFETCH(QDate, day);
    const std::optional<QDate> got = parseSummaryDate(text, currentYear);
    // value_or(QDate()) turns "not a date" into the null date, so a single column covers both
    // outcomes.
    QCOMPARE(got.value_or(QDate()), day);
    // Straight from a card's bytes, as the summary reads them, the same.
    const QByteArray bytes = win1252::encode(text);
    QCOMPARE(parseSummaryDate(QByteArrayView(bytes), currentYear).value_or(QDate()), day);
    // And as the number the summary compares days by.
    QCOMPARE(summaryDayKey(QByteArrayView(bytes), currentYear).value_or(-1), day.isValid() ? dayKey(day) : -1);
}

namespace {

// A register of six cards around the period 01/03/2026 to 31/03/2026.
QString periodFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("2026.prt"));
    // The blanks around the number and subject show up trimmed in the grid cells.
    Card end = registerCard(QStringLiteral(" 4 "), QStringLiteral("31/03/2026"), QStringLiteral("  Fine  "));
    end.set(u"txtRecapitoDes", QStringLiteral("Via Po 3"));
    // The dates are 28/02, 01/03, 15/03, 31/03 and 01/04, so only the cards numbered 2, 3 and 4
    // fall within March.
    writeFile(path, {registerCard("1", "28/02/2026", "Prima"), registerCard("2", "01/03/2026", "Inizio"),
                     registerCard("3", "15/03/2026", "Mezzo"), end, registerCard("5", "01/04/2026", "Dopo")});
    return path;
}

} // namespace

void RetrievalCore::summaryListsThePeriodInclusive()
{
    QTemporaryDir dir;
    const QString path = periodFile(dir);
    SummaryGridModel grid;
    QVERIFY(grid.listPeriod(path, QDate(2026, 3, 1), QDate(2026, 3, 31), 2026));
    QCOMPARE(grid.rowCount(), 3);
    // Column 0 counts rows from 1, while column 1 holds each card's trimmed number.
    QCOMPARE(grid.cell(0, 0), QStringLiteral("1"));
    QCOMPARE(grid.cell(2, 0), QStringLiteral("3"));
    QCOMPARE(grid.cell(0, 1), QStringLiteral("2"));
    QCOMPARE(grid.cell(2, 1), QStringLiteral("4"));
    QCOMPARE(grid.cell(2, 8), QStringLiteral("Fine"));
    QCOMPARE(grid.cell(2, 2), QStringLiteral("In entrata"));
    QCOMPARE(grid.cell(2, 3), QStringLiteral("31/03/2026"));
    QCOMPARE(grid.cell(2, 18), QStringLiteral("Via Po 3"));
    // One day: only that day's cards.
    QVERIFY(grid.listPeriod(path, QDate(2026, 3, 15), QDate(2026, 3, 15), 2026));
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.cell(0, 1), QStringLiteral("3"));
    // A period without cards: no rows.
    QVERIFY(grid.listPeriod(path, QDate(2025, 1, 1), QDate(2025, 12, 31), 2026));
    QCOMPARE(grid.rowCount(), 0);
}

void RetrievalCore::summarySkipsCardsWithoutADate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2026.prt"));
    // Card 2 has no date and card 3 an impossible one, so both are skipped. Card 4's "3/3/26"
    // reads as 2026 with 2026 as the current year, so it is listed.
    writeFile(path, {registerCard("1", "02/03/2026"), registerCard("2", ""), registerCard("3", "31/02/2026"),
                     registerCard("4", "3/3/26"), registerCard("5", "04/03/2026")});
    SummaryGridModel grid;
    int skipped = 0;
    QVERIFY(grid.listPeriod(path, QDate(2026, 3, 1), QDate(2026, 3, 31), 2026, &skipped));
    QCOMPARE(skipped, 2);
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.cell(1, 1), QStringLiteral("4"));
    QCOMPARE(grid.cell(2, 1), QStringLiteral("5"));
}

void RetrievalCore::summaryOfAnEmptyFileKeepsTheGrid()
{
    QTemporaryDir dir;
    SummaryGridModel grid;
    // A fresh grid shows ten empty rows before any listing.
    QCOMPARE(grid.rowCount(), 10);
    QCOMPARE(grid.cell(0, 0), QString());
    const QString missing = dir.filePath(QStringLiteral("2030.prt"));
    QVERIFY(!grid.listPeriod(missing, QDate(2030, 1, 1), QDate(2030, 12, 31), 2030));
    QCOMPARE(grid.rowCount(), 10);
    QVERIFY(QFile::exists(missing)); // created empty, as every archive action does
    // A listing that found cards, then an empty file: the rows stay.
    QVERIFY(grid.listPeriod(periodFile(dir), QDate(2026, 1, 1), QDate(2026, 12, 31), 2026));
    // The listing above of all 2026 took all five cards; listing the empty file afterwards leaves
    // those rows in place.
    QVERIFY(!grid.listPeriod(missing, QDate(2030, 1, 1), QDate(2030, 12, 31), 2030));
    QCOMPARE(grid.rowCount(), 5);
    // A file that cannot be opened changes nothing either.
    QVERIFY(!grid.listPeriod(dir.filePath(QStringLiteral("no/such/2026.prt")), QDate(2026, 1, 1),
                             QDate(2026, 12, 31), 2026));
    QCOMPARE(grid.rowCount(), 5);
}

void RetrievalCore::summaryColumnsAndEdits()
{
    SummaryGridModel grid;
    QCOMPARE(grid.columnCount(), 19);
    QStringList readOnly;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (!(grid.flags(grid.index(0, c)) & Qt::ItemIsEditable))
            readOnly.append(grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    // Five of the 19 columns refuse edits; the others, including the subject in column 8, accept
    // them.
    QCOMPARE(readOnly, (QStringList{"N.", "Data registrazione", "Ufficio", "Operatore", "Categoria"}));
    QCOMPARE(grid.headerData(14, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Note"));

    QTemporaryDir dir;
    QVERIFY(grid.listPeriod(periodFile(dir), QDate(2026, 1, 1), QDate(2026, 12, 31), 2026));
    // An edit to the subject is accepted with a character outside Latin-1; the edit to the date in
    // column 3 is refused, and the cell keeps its value.
    QVERIFY(grid.setData(grid.index(1, 8), QStringLiteral("Oggetto corretto \u20AC"), Qt::EditRole));
    QVERIFY(!grid.setData(grid.index(1, 3), QStringLiteral("01/01/2000"), Qt::EditRole));
    QCOMPARE(grid.cell(1, 8), QStringLiteral("Oggetto corretto \u20AC"));
    QCOMPARE(grid.cell(1, 3), QStringLiteral("01/03/2026"));
    // A new listing starts from the file again.
    QVERIFY(grid.listPeriod(periodFile(dir), QDate(2026, 1, 1), QDate(2026, 12, 31), 2026));
    // Listing again reads the cards afresh, so the edited subject reverts to the card's own text.
    QCOMPARE(grid.cell(1, 8), QStringLiteral("Inizio"));
}

// The test needs no window, so Qt's GUI-less main is enough.
QTEST_GUILESS_MAIN(RetrievalCore)
#include "test_retrieval_core.moc"
