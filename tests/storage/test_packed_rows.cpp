// The packed rows of the grids: every cell reads back as it was added,
// whatever the order of reading, across blocks, with repeated texts held as
// references.
#include "storage/PackedRows.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QTest>

#include <vector>

class PackedRowsTest : public QObject {
    Q_OBJECT
private slots:
    void cellsReadBackInAnyOrder();
    void repeatedTextsCostLittle();
    void columnThatStartsRepeatingLater();
};

void PackedRowsTest::cellsReadBackInAnyOrder()
{
    constexpr int kFields = 7;
    // Lengths around the reference's own size and at the longest; values
    // that repeat in their column, alternate, or come back after others.
    const QList<QByteArray> pool{"",
                                 "a",
                                 "abcde",
                                 "abcdef",
                                 "abcdefg",
                                 QByteArray(PackedRows::kLongestText, 'z'),
                                 QByteArray(PackedRows::kLongestText, '\xff'),
                                 "\xff\xff\xff\xff\xff\xff",
                                 "Segreteria generale",
                                 "Ufficio tecnico"};
    QRandomGenerator random(14);
    std::vector<std::vector<QByteArray>> plain;
    PackedRows rows(kFields);
    // Enough rows of the longest texts to fill several blocks.
    for (int r = 0; r < 10000; ++r) {
        std::vector<QByteArray> row;
        rows.beginRow();
        for (int f = 0; f < kFields; ++f) {
            QByteArray text = pool[random.bounded(pool.size())];
            if (f == 0) text = QByteArray::number(r) + "-unique-text";
            if (f == 1 && r % 3 == 0) text = pool[5];
            if (f == 2) text = QByteArray::number(r).leftJustified(240, 'q');
            rows.add(text.constData(), static_cast<int>(text.size()));
            row.push_back(text);
        }
        plain.push_back(row);
    }
    QCOMPARE(rows.rowCount(), plain.size());
    QVERIFY(rows.memoryUsed() > 2 * (1 << 20));
    // In order, backwards, and at random.
    for (std::size_t r = 0; r < plain.size(); ++r)
        for (int f = 0; f < kFields; ++f)
            QCOMPARE(rows.cell(r, f).toByteArray(), plain[r][size_t(f)]);
    for (std::size_t r = plain.size(); r-- > 0;)
        for (int f = kFields; f-- > 0;)
            QCOMPARE(rows.cell(r, f).toByteArray(), plain[r][size_t(f)]);
    for (int i = 0; i < 20000; ++i) {
        const std::size_t r = random.bounded(int(plain.size()));
        const int f = random.bounded(kFields);
        QCOMPARE(rows.cell(r, f).toByteArray(), plain[r][size_t(f)]);
    }
    // Moved whole, as a grid takes the rows it gathered.
    PackedRows taken = std::move(rows);
    QCOMPARE(taken.cell(17, 3).toByteArray(), plain[17][3]);
}

void PackedRowsTest::repeatedTextsCostLittle()
{
    PackedRows rows(2);
    const QByteArray office = "Segreteria generale - protocollo";
    for (int r = 0; r < 100000; ++r) {
        rows.beginRow();
        const QByteArray number = QByteArray::number(r);
        rows.add(number.constData(), int(number.size()));
        rows.add(office.constData(), int(office.size()));
    }
    QCOMPARE(rows.cell(99999, 1).toByteArray(), office);
    QCOMPARE(rows.cell(99999, 0).toByteArray(), QByteArray("99999"));
    // Six bytes a row for the office, not its length.
    QVERIFY(rows.memoryUsed() < 100000 * (8 + 7 + 6) + (2 << 20));
}

// A column of texts that never repeat is no longer compared for a while; once
// its texts do repeat, it must again hold them as references.
void PackedRowsTest::columnThatStartsRepeatingLater()
{
    PackedRows rows(1);
    const QByteArray office = "Ufficio tecnico comunale";
    std::vector<QByteArray> plain;
    for (int r = 0; r < 200000; ++r) {
        rows.beginRow();
        const QByteArray text = r < 20000 ? "pratica " + QByteArray::number(r) : office;
        rows.add(text.constData(), int(text.size()));
        plain.push_back(text);
    }
    for (std::size_t r = 0; r < plain.size(); r += 997)
        QCOMPARE(rows.cell(r, 0).toByteArray(), plain[r]);
    QCOMPARE(rows.cell(plain.size() - 1, 0).toByteArray(), office);
    // 180,000 repeats at six bytes and 8 for each row start, rather than 25
    // bytes each; a block of slack for the rows the column rested.
    QVERIFY(rows.memoryUsed() < 20000 * (8 + 14) + 180000 * (8 + 6) + (2 << 20));
}

QTEST_GUILESS_MAIN(PackedRowsTest)
#include "test_packed_rows.moc"
