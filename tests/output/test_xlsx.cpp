// The Office Open XML workbook, read back from its zip members with unzip and
// an XML reader of its own: texts, types, headers, widths and the frozen,
// filtered header row, and the old file kept when writing fails.
#include "SheetDocuments.h"

#include "output/SpreadsheetFormat.h"
#include "output/SpreadsheetGrid.h"
#include "output/XlsxExport.h"
#include "storage/StorageError.h"
#include "support/SmallFileSystem.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

using testdata::Archive;

namespace {

// A zip member's bytes, or nothing when the archive has no such member.
std::optional<QByteArray> member(const QString& zip, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
    if (!unzip.waitForFinished(60'000) || unzip.exitStatus() != QProcess::NormalExit) return std::nullopt;
    if (unzip.exitCode() != 0) return std::nullopt;
    return unzip.readAllStandardOutput();
}

// A text of the workbook with its "_xHHHH_" escapes turned back into the
// characters they stand for.
QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const uint code = s.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The column letters of a 0-based column.
QString columnName(int c)
{
    QString name;
    for (++c; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// Everything of the one-sheet workbook that the tests look at.
struct Workbook {
    struct Cell {
        QString type;  // the t attribute: "s", "inlineStr", "str", "" for a number or blank
        int style = 0; // index into cellXfs
        QString text;  // the string, unescaped
        bool hasValue = false;
    };
    struct Xf {
        bool text = false; // of the text number format
        bool bold = false;
    };
    struct Col {
        int min = 0, max = 0, style = 0;
        double width = 0;
    };

    QStringList sheetNames;
    std::map<std::pair<int, int>, Cell> cells; // (row, column), both from 0
    QList<Xf> xfs;
    QList<Col> cols;
    QHash<QString, QString> pane; // attributes of the pane element
    QString autoFilter;
    int rowCount = 0; // the last row that holds a cell, plus one

    const Cell* cell(int row, int column) const
    {
        const auto it = cells.find({row, column});
        return it == cells.end() ? nullptr : &it->second;
    }
    QString text(int row, int column) const
    {
        const Cell* c = cell(row, column);
        return c ? c->text : QString();
    }
    // A text cell: a string cell in a text number format, or a blank one in it.
    bool isText(int row, int column) const
    {
        const Cell* c = cell(row, column);
        if (!c || c->style < 0 || c->style >= xfs.size() || !xfs[c->style].text) return false;
        return c->hasValue ? (c->type == u"s" || c->type == u"inlineStr") : c->type.isEmpty();
    }
    bool isBold(int row, int column) const
    {
        const Cell* c = cell(row, column);
        return c && c->style >= 0 && c->style < xfs.size() && xfs[c->style].bold;
    }
};

// The texts of a string item (<si> or <is>) up to its end tag, rich runs joined.
QString itemText(QXmlStreamReader& xml)
{
    const QString end = xml.name().toString();
    QString text;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement() && xml.name() == end) break;
        if (xml.isStartElement() && xml.name() == u"rPh")
            xml.skipCurrentElement();
        else if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
    }
    return unescape(text);
}

bool readWorkbook(const QString& path, Workbook& book)
{
    const auto workbookXml = member(path, QStringLiteral("xl/workbook.xml"));
    const auto sheetXml = member(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const auto stylesXml = member(path, QStringLiteral("xl/styles.xml"));
    if (!workbookXml || !sheetXml || !stylesXml) return false;

    QXmlStreamReader xml(*workbookXml);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            book.sheetNames << xml.attributes().value(QLatin1String("name")).toString();
    if (xml.hasError()) return false;

    QStringList shared;
    if (const auto sst = member(path, QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader s(*sst);
        while (!s.atEnd())
            if (s.readNext() == QXmlStreamReader::StartElement && s.name() == u"si") shared << itemText(s);
        if (s.hasError()) return false;
    }

    QList<bool> boldFonts;
    QList<int> textFormats{49}; // built in; "@" may be declared anew too
    QXmlStreamReader st(*stylesXml);
    bool inFonts = false, inXfs = false;
    while (!st.atEnd()) {
        st.readNext();
        if (st.isStartElement()) {
            if (st.name() == u"numFmt" && st.attributes().value(QLatin1String("formatCode")) == u"@")
                textFormats << st.attributes().value(QLatin1String("numFmtId")).toInt();
            else if (st.name() == u"fonts")
                inFonts = true;
            else if (st.name() == u"cellXfs")
                inXfs = true;
            else if (inFonts && st.name() == u"font")
                boldFonts << false;
            else if (inFonts && st.name() == u"b")
                boldFonts.last() = st.attributes().value(QLatin1String("val")) != u"0";
            else if (inXfs && st.name() == u"xf") {
                const int font = st.attributes().value(QLatin1String("fontId")).toInt();
                const int numFmt = st.attributes().value(QLatin1String("numFmtId")).toInt();
                book.xfs << Workbook::Xf{textFormats.contains(numFmt),
                                         font < boldFonts.size() && boldFonts[font]};
            }
        } else if (st.isEndElement()) {
            if (st.name() == u"fonts")
                inFonts = false;
            else if (st.name() == u"cellXfs")
                inXfs = false;
        }
    }
    if (st.hasError()) return false;

    QXmlStreamReader sh(*sheetXml);
    while (!sh.atEnd()) {
        if (sh.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = sh.attributes();
        if (sh.name() == u"pane") {
            for (const QXmlStreamAttribute& at : a)
                book.pane.insert(at.name().toString(), at.value().toString());
        } else if (sh.name() == u"autoFilter") {
            book.autoFilter = a.value(QLatin1String("ref")).toString();
        } else if (sh.name() == u"col") {
            book.cols << Workbook::Col{
                a.value(QLatin1String("min")).toInt(), a.value(QLatin1String("max")).toInt(),
                a.value(QLatin1String("style")).toInt(), a.value(QLatin1String("width")).toDouble()};
        } else if (sh.name() == u"c") {
            const QString ref = a.value(QLatin1String("r")).toString();
            qsizetype letters = 0;
            int column = 0;
            while (letters < ref.size() && ref[letters].isUpper())
                column = column * 26 + (ref[letters++].unicode() - u'A' + 1);
            const int row = ref.mid(letters).toInt() - 1;
            Workbook::Cell cell;
            cell.type = a.value(QLatin1String("t")).toString();
            cell.style = a.value(QLatin1String("s")).toInt();
            while (sh.readNext() != QXmlStreamReader::Invalid) {
                if (sh.isEndElement() && sh.name() == u"c") break;
                if (!sh.isStartElement()) continue;
                if (sh.name() == u"is") {
                    cell.text = itemText(sh);
                    cell.hasValue = true;
                } else if (sh.name() == u"v") {
                    const QString v = sh.readElementText();
                    cell.hasValue = true;
                    cell.text = cell.type == u"s" ? shared.value(v.toInt()) : v;
                } else if (sh.name() == u"f") {
                    cell.type = QStringLiteral("formula");
                    sh.skipCurrentElement();
                }
            }
            book.cells[{row, column - 1}] = cell;
            book.rowCount = std::max(book.rowCount, row + 1);
        }
    }
    return !sh.hasError();
}

// The grid of an export screen: column 0 the position, then the texts.
void fill(QStandardItemModel& grid, int columns, const QList<QStringList>& rows)
{
    grid.clear();
    grid.setColumnCount(columns + 1);
    grid.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grid.setData(grid.index(r, 0), r + 1);
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setData(grid.index(r, c + 1), rows[r][c]);
    }
}

} // namespace

class TestXlsx : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeArchive(Archive a, const QList<QList<QByteArray>>& cards)
    {
        const QString path = m_dir.filePath(QStringLiteral("archive%1.pro").arg(int(a)));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        for (const auto& c : cards)
            f.write(testdata::record(a, c));
        return path;
    }

    // The cases of the cell texts: as the card stores them, and as the
    // workbook must show them.
    static QList<QPair<QByteArray, QString>> storedCases()
    {
        QByteArray every; // each byte the code page gives a character, blank to ÿ
        for (int b = 0x20; b <= 0xff; ++b)
            every.append(char(b));
        QString everyText;
        for (char b : every)
            everyText += QChar(win1252Char(static_cast<unsigned char>(b)));
        const QByteArray full = QByteArray(249, 'x') + 'y';
        return {
            {"0012", QStringLiteral("0012")},
            {"=1+1", QStringLiteral("=1+1")},
            {"=SOMMA(A1:A3)", QStringLiteral("=SOMMA(A1:A3)")},
            {"1E5", QStringLiteral("1E5")},
            {"12/05/2024", QStringLiteral("12/05/2024")},
            {"  due   blanchi  in   mezzo  ", QStringLiteral("due   blanchi  in   mezzo")},
            {"a<b c & d>e \"q\" 'a'", QStringLiteral("a<b c & d>e \"q\" 'a'")},
            {"&amp; <![CDATA[x]]>", QStringLiteral("&amp; <![CDATA[x]]>")},
            {"S\xec, cos\xec \xe8 pi\xf9 \x80 5", QString::fromUtf8("Sì, così è più € 5")},
            {"riga\r\nnuova\ttab\x01x", QStringLiteral("riga\r\nnuova\ttab\x01x")},
            {"_x0041_ e _X0042_ e _x00", QStringLiteral("_x0041_ e _X0042_ e _x00")},
            {" \t\x01 ", QString()},
            {"", QString()},
            {every, everyText.mid(1)},
            {full, QString::fromLatin1(full)},
        };
    }

    static char16_t win1252Char(unsigned char b)
    {
        // The printable part of the code page that differs from Latin-1.
        static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                          0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
        return b >= 0x80 && b < 0xa0 ? high[b - 0x80] : char16_t(b);
    }

    QString bookPath(const QString& name = QStringLiteral("Protocollo.xlsx")) { return m_dir.filePath(name); }

private slots:
    // Cards of the register with a tricky subject each: the workbook's subject
    // cells hold exactly the card's text, trimmed as the spreadsheet trims it,
    // as text cells; the neighbouring cells are untouched.
    void storedTexts()
    {
        const auto cases = storedCases();
        QList<QList<QByteArray>> cards;
        for (const auto& [stored, shown] : cases) {
            QList<QByteArray> card(25, QByteArray("v"));
            card[0] = "0000" + QByteArray::number(cards.size());
            card[7] = stored; // subject, column 8
            cards.append(card);
        }
        ArchiveGridModel grid(sheetFormat(SheetKind::Register));
        QVERIFY(grid.load(writeArchive(Archive::Register, cards)));

        writeWorkbook(bookPath(), grid.format(), grid.format().worksheetName, grid);
        Workbook book;
        QVERIFY(readWorkbook(bookPath(), book));
        QCOMPARE(book.rowCount, int(cases.size()) + 1);
        for (int i = 0; i < cases.size(); ++i) {
            const int row = i + 1;
            QCOMPARE(book.text(row, 7), cases[i].second);
            QCOMPARE(book.text(row, 0), QStringLiteral("0000") + QString::number(i));
            QCOMPARE(book.text(row, 6), QStringLiteral("v"));
            for (int c = 0; c < 18; ++c) {
                if (!book.isText(row, c))
                    QFAIL(qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(c)));
                QVERIFY(!book.isBold(row, c));
            }
        }
        QVERIFY(!book.cell(1, 18)); // nothing past the exported columns
    }

    // Texts that only an edit in the grid can bring: characters the code page
    // lacks, and ones XML cannot carry as they are.
    void editedTexts()
    {
        const QList<QString> texts = {QString::fromUtf8("  Łódź 😀 ✓  "),
                                      QString::fromUtf16(u"nul\0in mezzo", 12),
                                      QString::fromUtf16(u"a\uFFFEb\uFFFFc"),
                                      QStringLiteral("_x005F_x0041_"),
                                      QStringLiteral("__x1234__"),
                                      QString(32'000, u'z')};
        const QList<QString> expected = {QString::fromUtf8("Łódź 😀 ✓"),
                                         QString::fromUtf16(u"nul\0in mezzo", 12),
                                         QString::fromUtf16(u"a\uFFFEb\uFFFFc"),
                                         QStringLiteral("_x005F_x0041_"),
                                         QStringLiteral("__x1234__"),
                                         QString(32'000, u'z')};
        const SheetFormat& format = sheetFormat(SheetKind::Deeds);
        QList<QStringList> rows;
        for (const QString& t : texts)
            rows.append(QStringList(25, t));
        QStandardItemModel grid;
        fill(grid, 25, rows);

        writeWorkbook(bookPath(QStringLiteral("Atti.xlsx")), format, format.worksheetName, grid);
        Workbook book;
        QVERIFY(readWorkbook(bookPath(QStringLiteral("Atti.xlsx")), book));
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(book.text(i + 1, 0), expected[i]);
            QCOMPARE(book.text(i + 1, 24), expected[i]);
            QVERIFY(book.isText(i + 1, 24));
        }
    }

    // Each writer's sheet: its name, the headers bold and of text type, the
    // header row frozen under an auto-filter that spans the data, the columns
    // as wide as the spreadsheet's pixel widths, with the text format for what
    // is typed into them.
    void layout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("worksheet");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("register") << int(SheetKind::Register) << QStringLiteral("Protocollo Posta") << 3
                                  << QStringLiteral("Protocollo.xlsx");
        QTest::newRow("summary") << int(SheetKind::Register) << QStringLiteral("Protocollo Documenti") << 1
                                 << QStringLiteral("Protocollo.xlsx");
        QTest::newRow("deeds") << int(SheetKind::Deeds) << QStringLiteral("Atti e Scritture") << 2
                               << QStringLiteral("Atti.xlsx");
        QTest::newRow("documents, empty") << int(SheetKind::Documents) << QStringLiteral("Altri Documenti")
                                          << 0 << QStringLiteral("Altri_Documenti.xlsx");
    }

    void layout()
    {
        QFETCH(int, kind);
        QFETCH(QString, worksheet);
        QFETCH(int, rows);
        QFETCH(QString, fileName);
        const SheetFormat& format = sheetFormat(SheetKind(kind));
        QCOMPARE(workbookFileName(format), fileName);
        const auto headers = testdata::sheetHeaders(Archive(kind));
        const int columns = static_cast<int>(headers.size());

        QList<QStringList> data;
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << QStringLiteral("r%1c%2").arg(r).arg(c);
            data << row;
        }
        QStandardItemModel grid;
        fill(grid, columns, data);
        const QString path = bookPath(fileName);
        writeWorkbook(path, format, worksheet, grid);

        Workbook book;
        QVERIFY(readWorkbook(path, book));
        QCOMPARE(book.sheetNames, QStringList{worksheet});
        QCOMPARE(book.rowCount, rows + 1);
        for (int c = 0; c < columns; ++c) {
            QCOMPARE(book.text(0, c), QString::fromLatin1(headers[c].first));
            QVERIFY(book.isBold(0, c));
            QVERIFY(book.isText(0, c));
            for (int r = 0; r < rows; ++r)
                QCOMPARE(book.text(r + 1, c), QStringLiteral("r%1c%2").arg(r).arg(c));
        }

        QCOMPARE(book.pane.value(QStringLiteral("ySplit")), QStringLiteral("1"));
        QCOMPARE(book.pane.value(QStringLiteral("topLeftCell")), QStringLiteral("A2"));
        QCOMPARE(book.pane.value(QStringLiteral("state")), QStringLiteral("frozen"));
        QVERIFY(!book.pane.contains(QStringLiteral("xSplit")));
        QCOMPARE(book.autoFilter, QStringLiteral("A1:%1%2").arg(columnName(columns - 1)).arg(rows + 1));

        // A column of width w (padding included) is 7w pixels wide in the
        // default font, within a pixel.
        QList<double> widths(columns, -1);
        for (const Workbook::Col& col : book.cols) {
            for (int c = col.min; c <= col.max; ++c) {
                QVERIFY(c >= 1 && c <= columns);
                widths[c - 1] = col.width;
                QVERIFY(col.style < book.xfs.size() && book.xfs[col.style].text);
            }
        }
        for (int c = 0; c < columns; ++c)
            if (std::abs(widths[c] * 7 - headers[c].second) > 1)
                QFAIL(qPrintable(QStringLiteral("column %1: width %2 for %3 pixels")
                                     .arg(c)
                                     .arg(widths[c])
                                     .arg(headers[c].second)));
    }

    // A failed write leaves the file that was there as it was, and nothing
    // else in the folder: a read-only folder, a read-only file, a full disk.
    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only folder") << QStringLiteral("folder");
        QTest::newRow("read-only file") << QStringLiteral("file");
        QTest::newRow("full disk") << QStringLiteral("full");
    }

    void failedWriteKeepsOldFile()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));

        std::unique_ptr<SmallFileSystem> small;
        if (fault == u"full") {
            small = std::make_unique<SmallFileSystem>(folder, 256);
            if (!small->mounted()) QSKIP(qPrintable(small->reason()));
        }
        const QString path = folder + QStringLiteral("/Protocollo.xlsx");
        const QByteArray old = "the workbook of last week";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(old), old.size());
        }

        QList<QStringList> rows;
        for (int r = 0; r < 200; ++r)
            rows << QStringList(18, QStringLiteral("card %1 text that fills a page").arg(r));
        QStandardItemModel grid;
        fill(grid, 18, rows);
        const SheetFormat& format = sheetFormat(SheetKind::Register);

        std::unique_ptr<ReadOnlyGuard> guard;
        if (fault == u"full") {
            QVERIFY(small->fill());
        } else {
            guard = std::make_unique<ReadOnlyGuard>(fault == u"folder" ? folder : path);
            if (!guard->active()) QSKIP("cannot make it read-only here");
        }
        QVERIFY_THROWS_EXCEPTION(StorageError, writeWorkbook(path, format, format.worksheetName, grid));
        guard.reset();

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        if (small) small->release(); // the space taker goes
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Protocollo.xlsx")});

        // With room again the same write succeeds and replaces the file.
        writeWorkbook(path, format, format.worksheetName, grid);
        Workbook book;
        QVERIFY(readWorkbook(path, book));
        QCOMPARE(book.text(200, 17), QStringLiteral("card 199 text that fills a page"));
    }
};

QTEST_GUILESS_MAIN(TestXlsx)
#include "test_xlsx.moc"
