// The list order of a whole list (`sortEntries`) against the order of one
// comparison at a time (`lines::before`, kept stable): the same lines in the
// same order, and equal lines in file order, for awkward lines and for many
// generated ones.
#include "retrieval/CardLines.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

std::vector<ListEntry> entriesOf(const QList<QByteArray>& lines)
{
    std::vector<ListEntry> entries;
    for (qsizetype i = 0; i < lines.size(); ++i)
        entries.push_back(ListEntry{lines[i], i + 1});
    return entries;
}

// Sorts `lines` both ways and fails on the first place where they part.
void expectSameOrder(const QList<QByteArray>& lines)
{
    std::vector<ListEntry> expected = entriesOf(lines);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const ListEntry& a, const ListEntry& b) { return lines::before(a.line, b.line); });
    std::vector<ListEntry> sorted = entriesOf(lines);
    sortEntries(sorted);
    QCOMPARE(sorted.size(), expected.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i].line != expected[i].line || sorted[i].position != expected[i].position) {
            QFAIL(qPrintable(QStringLiteral("place %1: got card %2 \"%3\", expected card %4 \"%5\"")
                                 .arg(i)
                                 .arg(sorted[i].position)
                                 .arg(QString::fromLatin1(sorted[i].line.toHex(' ')))
                                 .arg(expected[i].position)
                                 .arg(QString::fromLatin1(expected[i].line.toHex(' ')))));
        }
    }
}

QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (unsigned char c : list)
        out.append(static_cast<char>(c));
    return out;
}

} // namespace

class TestLineOrder final : public QObject {
    Q_OBJECT

private slots:
    void awkwardLines_data();
    void awkwardLines();
    void generatedLines();
    void longListInTwoHalves();
};

void TestLineOrder::awkwardLines_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    // Longer than the part of a line the sort keeps beside it, so that the
    // difference falls in the rest of the line, on and across 8-byte steps.
    const QByteArray longHead("12/2026 In entrata 01/02/2026 ");

    QList<QByteArray> everyByte;
    for (int b = 255; b >= 0; --b)
        everyByte << QByteArray(1, static_cast<char>(b));
    QTest::newRow("every byte alone") << everyByte;
    QList<QByteArray> everyByteLate;
    for (int b = 0; b < 256; ++b)
        everyByteLate << longHead + QByteArray(1, static_cast<char>(b ^ 0x5A));
    QTest::newRow("every byte after a long head") << everyByteLate;

    QTest::newRow("blanks, slash and digits")
        << QList<QByteArray>{"10/2026", "1/2026", " 1/2026",  "1 /2026", "/2026",   "9/2026", "",
                             " ",       "  ",     "100/2026", "1/2026",  "01/2026", "1/2025"};
    // 0xC0 À, 0xE0 à, 0xC8 È, 0xE8 è, 0xD9 Ù, 0xF9 ù, 0x8A Š, 0x9A š.
    QTest::newRow("accented capitals and small letters") << QList<QByteArray>{bytes({'E', 'R', 'A'}),
                                                                              bytes({0xC8, 'R', 'A'}),
                                                                              bytes({0xE8, 'R', 'A'}),
                                                                              bytes({'e', 'r', 'a'}),
                                                                              bytes({0xC0}),
                                                                              bytes({0xE0}),
                                                                              bytes({'Z'}),
                                                                              bytes({'z'}),
                                                                              bytes({0xD9}),
                                                                              bytes({0xF9}),
                                                                              bytes({0x8A}),
                                                                              bytes({0x9A}),
                                                                              bytes({'S'})};
    QTest::newRow("letters of equal weight keep file order")
        << QList<QByteArray>{"rossi", "ROSSI", "Rossi", "rOSSI", "ROSSA", "rossa", "rossi", "ROSSI"};
    QTest::newRow("a line that begins another comes first") << QList<QByteArray>{"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                                                 "ABCDEFGH",
                                                                                 "abcdefghijklmnop",
                                                                                 "ABCDEFGHIJKLMNOPQ",
                                                                                 "abcdefghijklmnopq",
                                                                                 "ABCDEFGHIJKLMNOP",
                                                                                 "A",
                                                                                 "",
                                                                                 "abcdefg"};
    QTest::newRow("line ends against low bytes") << QList<QByteArray>{
        bytes({'A'}), bytes({'A', 0x00}), bytes({'A', 0x01}), bytes({'A', ' '}), bytes({'A', 0x00, 0x00}),
        bytes({}),    bytes({0x00}),      bytes({0x00, 0x00})};
    QList<QByteArray> windows;
    for (int b = 0x80; b <= 0x9F; ++b)
        windows << longHead + bytes({static_cast<unsigned char>(b), 'x'})
                << bytes({'x', static_cast<unsigned char>(b)});
    windows << longHead + "x" << bytes({'x', 0x7F}) << bytes({'x', 0xA0}) << bytes({'x', 0xFF});
    QTest::newRow("bytes 0x80 to 0x9F") << windows;
    QList<QByteArray> lateCase;
    for (const char* tail : {"rossi", "Rossi", "ROSSI", "rossa", "ROSSA", "ross", "", "rossi mario"})
        lateCase << longHead + tail << longHead.toLower() + tail;
    QTest::newRow("case differences after a long head") << lateCase;
}

void TestLineOrder::awkwardLines()
{
    QFETCH(QList<QByteArray>, lines);
    expectSameOrder(lines);
}

namespace {

// Few distinct bytes, several of equal weight, and shared heads of varied
// length, so that equal lines, prefixes and late differences are common;
// plus some lines of any bytes.
QList<QByteArray> generated(QRandomGenerator& random, int count, int longest)
{
    const QByteArray alphabet = bytes({' ',  '/',  '0',  '9',  'a',  'A',  'z',  'Z',  0xC0, 0xE0,
                                       0x80, 0x81, 0x8A, 0x9A, 0x9F, 0x00, 0x1F, 0xFF, 0x99, 0xAA});
    const QList<QByteArray> heads{"", "12/2026 ", "12/2026 In entrata 01/02/", "12/2026 IN ENTRATA 01/02/",
                                  "Comune di Forl\xEC - Ufficio Tributi "};
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i) {
        QByteArray line = heads[random.bounded(heads.size())];
        const int length = random.bounded(longest);
        for (int k = 0; k < length; ++k) {
            line.append(i % 10 == 0 ? static_cast<char>(random.bounded(256))
                                    : alphabet[random.bounded(alphabet.size())]);
        }
        lines << line;
    }
    return lines;
}

} // namespace

void TestLineOrder::generatedLines()
{
    QRandomGenerator random(20261212);
    for (const int longest : {4, 24, 24})
        expectSameOrder(generated(random, 3000, longest));
}

// A long list is sorted in two halves at once and merged: an odd count, so
// that the halves differ, with many equal lines across them.
void TestLineOrder::longListInTwoHalves()
{
    QRandomGenerator random(20261213);
    expectSameOrder(generated(random, 150001, 6));
}

QTEST_GUILESS_MAIN(TestLineOrder)
#include "test_line_order.moc"
