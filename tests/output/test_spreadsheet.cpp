// The spreadsheet document and the export grid's model, without screens.
#include "SheetDocuments.h"

#include "output/SpreadsheetFormat.h"
#include "output/SpreadsheetGrid.h"
#include "storage/StorageError.h"

#include <QBuffer>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

using testdata::Archive;

namespace {

const QByteArray kCellOpen = "<td class=\"txt\" style=\"text-align: left;\">";

// The texts of the data cells of a document, row after row.
QList<QByteArrayList> dataRows(const QByteArray& doc)
{
    QList<QByteArrayList> rows;
    const qsizetype body = doc.indexOf("</tr>") + 5; // after the header row
    qsizetype at = body;
    while ((at = doc.indexOf("<tr>", at)) >= 0) {
        const qsizetype end = doc.indexOf("</tr>", at);
        QByteArrayList row;
        qsizetype c = at;
        while ((c = doc.indexOf(kCellOpen, c)) >= 0 && c < end) {
            c += kCellOpen.size();
            row.append(doc.mid(c, doc.indexOf("</td>", c) - c));
        }
        rows.append(row);
        at = end;
    }
    return rows;
}

QByteArray document(const SheetFormat& format, const QAbstractItemModel& grid)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writeSpreadsheet(out, format, format.worksheetName, grid);
    return out.data();
}

// Bytes allocated on the heap, large mapped blocks included.
qint64 heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks) + qint64(m.hblkhd);
}

// A device that takes `room` bytes and then refuses, as a full disk does.
class FullDevice final : public QIODevice {
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        if (written + len > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        written += len;
        return len;
    }

private:
    qint64 m_room;
};

} // namespace

class TestSpreadsheet : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeArchive(Archive a, const QList<QList<QByteArray>>& cards, const QByteArray& tail = {})
    {
        const QString path = m_dir.filePath(QStringLiteral("archive%1.pro").arg(int(a)));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const auto& c : cards)
            f.write(testdata::record(a, c));
        f.write(tail);
        return path;
    }

private slots:
    // One register card whose subject holds the text; the subject cell of the
    // document must hold exactly the expected bytes.
    void cellText_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("shown"); // in the grid

        QTest::newRow("markup characters as entities")
            << QByteArray("a<b c & d>e") << QByteArray("a&lt;b c &amp; d&gt;e")
            << QStringLiteral("a<b c & d>e");
        QTest::newRow("an entity stays text")
            << QByteArray("&amp;") << QByteArray("&amp;amp;") << QStringLiteral("&amp;");
        QTest::newRow("leading zeros") << QByteArray("0012") << QByteArray("0012") << QStringLiteral("0012");
        QTest::newRow("formula text") << QByteArray("=1+1") << QByteArray("=1+1") << QStringLiteral("=1+1");
        QTest::newRow("blanks at both ends dropped")
            << QByteArray(" \tOggetto  lungo \x01  ") << QByteArray("Oggetto  lungo")
            << QStringLiteral("Oggetto  lungo");
        QTest::newRow("accented letters, one byte each")
            << QByteArray("S\xec, cos\xec \xe8 pi\xf9") << QByteArray("S\xec, cos\xec \xe8 pi\xf9")
            << QString::fromUtf8("Sì, così è più");
        QTest::newRow("euro sign of the code page")
            << QByteArray("\x80 5") << QByteArray("\x80 5") << QString::fromUtf8("€ 5");
        QTest::newRow("quotes unchanged")
            << QByteArray("\"a\" 'b'") << QByteArray("\"a\" 'b'") << QStringLiteral("\"a\" 'b'");
        QTest::newRow("empty") << QByteArray() << QByteArray() << QString();
        const QByteArray full = QByteArray(249, 'x') + 'y';
        QTest::newRow("250 characters whole") << full << full << QString::fromLatin1(full);
        // Markup on either side of each stretch the writer looks at in one go, and at the end.
        for (const int at : {0, 1, 7, 8, 9, 15, 16, 17, 30}) {
            QByteArray text = "abcdefghijklmnopqrstuvwxyz0123";
            QByteArray escaped = text;
            text.insert(at, "<&>");
            escaped.insert(at, "&lt;&amp;&gt;");
            QTest::addRow("markup at %d", at) << text << escaped << QString::fromLatin1(text);
        }
        QTest::newRow("markup runs far apart")
            << QByteArray("0123456789abcdef>0123456789abcdef&0123456789")
            << QByteArray("0123456789abcdef&gt;0123456789abcdef&amp;0123456789")
            << QStringLiteral("0123456789abcdef>0123456789abcdef&0123456789");
        QTest::newRow("high bytes beside markup")
            << QByteArray("\xe0\xe8\xec\xf2\xf9\xff\x80\x9c<\xe0\xe8\xec\xf2\xf9\xff\x80\x9c")
            << QByteArray("\xe0\xe8\xec\xf2\xf9\xff\x80\x9c&lt;\xe0\xe8\xec\xf2\xf9\xff\x80\x9c")
            << QString::fromUtf8("àèìòùÿ€œ<àèìòùÿ€œ");
    }

    void cellText()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        QFETCH(QString, shown);
        QList<QByteArray> card(25, QByteArray("v"));
        card[7] = stored; // subject, column 8
        const QString path = writeArchive(Archive::Register, {card});

        ArchiveGridModel grid(sheetFormat(SheetKind::Register));
        QVERIFY(grid.load(path));
        QCOMPARE(grid.data(grid.index(0, 8)).toString(), shown);

        const QList<QByteArrayList> rows = dataRows(document(grid.format(), grid));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].size(), 18);
        QCOMPARE(rows[0][7], written);
        QCOMPARE(rows[0][6], QByteArray("v"));
    }

    // The grid hands the writer its bytes directly; any other model goes
    // through its texts. Both roads give the same document.
    void sameDocumentFromAnyModel()
    {
        QList<QList<QByteArray>> cards;
        for (int k = 0; k < 3; ++k) {
            QList<QByteArray> c;
            for (int i = 0; i < 29; ++i)
                c.append(" c" + QByteArray::number(k) + "f" + QByteArray::number(i) +
                         (i % 3 ? "<&\xe0 " : "  "));
            c[22] = k ? "S\xec" : "No";
            cards.append(c);
        }
        ArchiveGridModel grid(sheetFormat(SheetKind::Documents));
        QVERIFY(grid.load(writeArchive(Archive::Documents, cards)));

        QStandardItemModel copy(grid.rowCount(), grid.columnCount());
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.columnCount(); ++c)
                copy.setData(copy.index(r, c), grid.data(grid.index(r, c)));

        const QByteArray fromGrid = document(grid.format(), grid);
        QCOMPARE(document(grid.format(), copy), fromGrid);
        QCOMPARE(dataRows(fromGrid)[1][21], QByteArray("S\xec"));
        QCOMPARE(dataRows(fromGrid)[2][0], QByteArray("c2f0"));
        QCOMPARE(dataRows(fromGrid)[2][1], QByteArray("c2f1&lt;&amp;\xe0"));
    }

    // Edits reach the document; read-only columns and the position column
    // refuse them; what the code page lacks is kept as a numeric reference.
    void editedCells()
    {
        const QList<QByteArray> card(25, QByteArray("orig"));
        ArchiveGridModel grid(sheetFormat(SheetKind::Register));
        QVERIFY(grid.load(writeArchive(Archive::Register, {card, card})));

        QVERIFY(grid.setData(grid.index(1, 8), QString::fromUtf8("  Nuovo oggetto: Łódź 😀 <x>  ")));
        QVERIFY(grid.setData(grid.index(0, 1), QStringLiteral("0007")));
        QVERIFY(!grid.setData(grid.index(0, 3), QStringLiteral("read-only")));
        QVERIFY(!grid.setData(grid.index(0, 0), QStringLiteral("99")));
        QVERIFY(!(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(grid.data(grid.index(1, 8)).toString(), QString::fromUtf8("  Nuovo oggetto: Łódź 😀 <x>  "));

        const QList<QByteArrayList> rows = dataRows(document(grid.format(), grid));
        QCOMPARE(rows[1][7], QByteArray("Nuovo oggetto: &#321;\xf3"
                                        "d&#378; &#128512; &lt;x&gt;"));
        QCOMPARE(rows[0][0], QByteArray("0007"));
        QCOMPARE(rows[0][2], QByteArray("orig"));
        QCOMPARE(rows[0][7], QByteArray("orig"));

        // Pasted text far larger than any field, and than the writer's buffer.
        const QString huge = QString(3'000'000, u'a') + QStringLiteral("&b");
        QVERIFY(grid.setData(grid.index(0, 7), huge));
        QCOMPARE(dataRows(document(grid.format(), grid))[0][6], QByteArray(3'000'000, 'a') + "&amp;b");
    }

    // Which grid columns can be edited, per archive.
    void editableColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("readOnly");
        QTest::newRow("register") << int(SheetKind::Register) << QList<int>{0, 3, 4, 5, 6};
        QTest::newRow("deeds") << int(SheetKind::Deeds)
                               << QList<int>{0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 14, 16, 17, 18};
        QTest::newRow("documents") << int(SheetKind::Documents)
                                   << QList<int>{0, 1, 2, 3, 4, 7, 8, 9, 10, 13, 14, 16, 17, 18};
    }

    void editableColumns()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, readOnly);
        const Archive a = Archive(kind);
        ArchiveGridModel grid(sheetFormat(SheetKind(kind)));
        QVERIFY(grid.load(writeArchive(a, {{"x"}})));
        QCOMPARE(grid.columnCount(), testdata::exportedFields(a).size() + 1);
        for (int c = 0; c < grid.columnCount(); ++c) {
            const bool editable = grid.flags(grid.index(0, c)) & Qt::ItemIsEditable;
            QVERIFY2(editable != readOnly.contains(c), qPrintable(QStringLiteral("column %1").arg(c)));
        }
    }

    // What the file holds beyond whole, well-formed records.
    void damagedArchive()
    {
        QList<QByteArray> card(25, QByteArray("ok"));
        QByteArray damaged = testdata::record(Archive::Register, card);
        // A length byte past the width of 16.
        damaged[recordformat::layout(Archive::Register).fields[0].offset] = char(200);
        const QString path = m_dir.filePath(QStringLiteral("damaged.prt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(testdata::record(Archive::Register, card));
        f.write(damaged);
        f.write(QByteArray(100, 'T')); // an incomplete tail
        f.close();

        ArchiveGridModel grid(sheetFormat(SheetKind::Register));
        QVERIFY(grid.load(path));
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.data(grid.index(1, 0)).toString(), QStringLiteral("2"));
        // 16 bytes of the field: its text and what lies after it.
        QCOMPARE(grid.data(grid.index(1, 1)).toString(), QStringLiteral("okZZZZZZZZZZZZZZ"));
        QCOMPARE(grid.data(grid.index(1, 2)).toString(), QStringLiteral("ok"));

        // A source that is no archive file: no rows, no failure beyond the
        // returned flag.
        QVERIFY(!grid.load(m_dir.path()));
        QCOMPARE(grid.rowCount(), 0);
    }

    // Every write goes through the device; a refused one ends the document
    // with an error instead of being passed over.
    void writeFailure_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("nothing fits") << qint64(0);
        QTest::newRow("fails in the rows") << qint64(300 * 1024);
    }

    void writeFailure()
    {
        QFETCH(qint64, room);
        QList<QList<QByteArray>> cards(2000, QList<QByteArray>(25, QByteArray(60, 'a')));
        ArchiveGridModel grid(sheetFormat(SheetKind::Register));
        QVERIFY(grid.load(writeArchive(Archive::Register, cards)));
        FullDevice device(room);
        QVERIFY_THROWS_EXCEPTION(StorageError,
                                 writeSpreadsheet(device, grid.format(), QStringLiteral("x"), grid));
        QVERIFY(device.written <= room);
    }

    // A grid of many cards costs about the size of its text, not a string
    // object per cell.
    void memoryFollowsText()
    {
        constexpr int kCards = 20000;
        QList<QList<QByteArray>> cards;
        qint64 text = 0;
        for (int k = 0; k < kCards; ++k) {
            QList<QByteArray> c;
            for (int i = 0; i < 18; ++i)
                c.append(QByteArray::number(k % 97) + "x");
            for (const QByteArray& t : c)
                text += t.size();
            cards.append(c);
        }
        const QString path = writeArchive(Archive::Register, cards);
        cards.clear();

        ArchiveGridModel grid(sheetFormat(SheetKind::Register));
        const qint64 before = heapInUse();
        QVERIFY(grid.load(path));
        const qint64 used = heapInUse() - before;
        QCOMPARE(grid.rowCount(), kCards);
        // Text, a two-byte end per cell and a row start per row, with room for
        // the allocator; a string per cell would take over ten times as much.
        const qint64 bound = 2 * (text + 2 * 18 * kCards + 8 * kCards) + 64 * 1024;
        QVERIFY2(used < bound, qPrintable(QStringLiteral("%1 bytes for %2 of text").arg(used).arg(text)));
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "test_spreadsheet.moc"
