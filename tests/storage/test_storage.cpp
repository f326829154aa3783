/*
 * Qt test cases for the storage layer: the code-page conversion, the length-prefixed field codec,
 * the three record layouts, and ArchiveFile's reading, writing and positioning of fixed-size
 * records in a file. Layout offsets and widths are checked against literal numbers and against the
 * separately typed record format of tests/support. Records written by that format are read back
 * through Record, so both sides must agree byte for byte. File tests work in their own
 * QTemporaryDir, open an ArchiveFile with the archive's record size, check counts, returned
 * indices and currentIndex after each call, and then check the file's size after close.
 */
#include "support/RecordFormat.h"
#include "support/TestSupport.h"

#include "archives/ArchiveDefinition.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/StorageError.h"
#include "storage/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// as empty.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a blank mail-register record with only field 0, the register number, set, so that records
// written at chosen positions can be told apart.
QByteArray registerRecordWithNumber(const QString& number)
{
    Record r(layouts::mailRegister());
    r.setText(0, number);
    return r.bytes();
}

} // namespace

// QTest runs the private slots in declaration order; a slot ending in _data supplies the rows for
// the slot of the same name, which reads them column by column with QFETCH.
class TestStorage final : public QObject {
    Q_OBJECT
private slots:
    void codePageRoundTrip();
    void codePageSpecials_data();
    void codePageSpecials();
    void decodingInRuns();
    void fieldStore_data();
    void fieldStore();
    void fieldLoadReadsOnlyItsText();
    void damagedLengthByteStaysInsideField();
    void flags();
    void layoutSizesAndOffsets_data();
    void layoutSizesAndOffsets();
    void layoutsAreContiguous();
    void layoutsAgreeWithTheRecordFormat();
    void recordsFromAnIndependentWriter();
    void mailTypeLiterals();
    void openCreatesMissingFileEmpty();
    void missingFolderIsAFailure();
    void countIgnoresIncompleteTail();
    void writeReadAndPositions();
    void sequentialScan();
    void readBeyondEndFails();
    void readOnlyArchiveIsLeftUntouched();
    void beyondFourGigabytes();
};

void TestStorage::codePageRoundTrip()
{
    // Every one of the 256 bytes, those the code page leaves undefined included, must come back
    // unchanged through toUnicode and fromUnicode, so decoding and storing again loses no byte.
    for (int b = 0; b < 256; ++b) {
        const char16_t u = win1252::toUnicode(static_cast<unsigned char>(b));
        QCOMPARE(int(win1252::fromUnicode(u)), b);
    }
}

void TestStorage::codePageSpecials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Each row pairs a text with its expected encoding; the middle character of the last row has
    // no byte in the code page and encodes as '?'.
    QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
    QTest::newRow("accented i") << QStringLiteral("Sì") << QByteArray("S\xEC");
    QTest::newRow("a grave") << QStringLiteral("Modalità") << QByteArray("Modalit\xE0");
    QTest::newRow("typographic quotes") << QStringLiteral("“x”") << QByteArray("\x93x\x94");
    QTest::newRow("not in code page") << QStringLiteral("a中b") << QByteArray("a?b");
}

void TestStorage::codePageSpecials()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(win1252::encode(text), bytes);
    // Decoding is checked only where encoding loses nothing: '?' decodes to '?', not to the
    // character it replaced.
    if (!text.contains(QChar(0x4E2D))) QCOMPARE(win1252::decode(bytes), text);
}

// Plain ASCII is widened many bytes at a time: every length around those
// runs, with a byte of the upper half (one of them undefined in the code
// page) at every place, must decode as byte by byte, also into a string
// that held a longer text or shares its text with a copy.
void TestStorage::decodingInRuns()
{
    // The bytes placed one at a time into each run; the outer loops cover every length from 0 to
    // 40 and every position in it.
    const QList<unsigned char> odd = {0x80, 0x9D, 0xE0, 0xFF, 0x7F, 0x00};
    // Starts longer than any decoded text, so decodeInto must also shrink a string that held more.
    QString reused = QString(64, u'x');
    for (int length = 0; length <= 40; ++length) {
        // at = -1 places no odd byte, which is the same case for every entry of odd, so the inner
        // loop stops after one pass.
        for (int at = -1; at < length; ++at) {
            for (const unsigned char special : odd) {
                QByteArray bytes(length, Qt::Uninitialized);
                for (int i = 0; i < length; ++i)
                    bytes[i] = static_cast<char>('A' + (i * 7) % 26);
                if (at >= 0) bytes[at] = static_cast<char>(special);
                // The reference is built byte by byte with toUnicode, which the run-based decode
                // must match exactly.
                QString expected;
                for (const char b : std::as_const(bytes))
                    expected.append(QChar(win1252::toUnicode(static_cast<unsigned char>(b))));
                QCOMPARE(win1252::decode(bytes), expected);
                // shared shares reused's data implicitly while deep owns its own copy; if
                // decodeInto wrote into the shared buffer instead of detaching, shared would no
                // longer equal deep.
                const QString shared = reused;
                const QString deep(reused.constData(), reused.size());
                win1252::decodeInto(reused, bytes.constData(), bytes.size());
                QCOMPARE(reused, expected);
                QCOMPARE(shared, deep);
                if (at < 0) break;
            }
        }
    }
    // A field decoded into a string whose text a copy still holds leaves the copy alone.
    QByteArray stored(21, ' ');
    // Stores 15 characters in a 20-wide field held in 21 bytes, the length byte plus the width.
    field::store(stored.data(), 20, QStringLiteral("Comune di Forlì"));
    QString text = QStringLiteral("Agenzia delle Entrate - Ufficio territoriale");
    const QString before = text;
    // The string is longer than the field's text and shared with before, so loadInto must detach
    // it and shrink it.
    field::loadInto(text, stored.constData(), 20);
    QCOMPARE(text, QStringLiteral("Comune di Forlì"));
    QCOMPARE(before, QStringLiteral("Agenzia delle Entrate - Ufficio territoriale"));
}

void TestStorage::fieldStore_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored"); // length byte and text

    // Each row holds the field width, the given text, and the bytes expected at the start of a
    // width + 1 buffer.
    QTest::newRow("plain") << 10 << QStringLiteral("Roma") << QByteArray("\x04Roma", 5);
    // Blanks, tab, CR and LF at both ends are trimmed before storing, so the length byte counts
    // only the 4 letters.
    QTest::newRow("trimmed") << 10 << QStringLiteral("  Roma \t\r\n") << QByteArray("\x04Roma", 5);
    QTest::newRow("inner blanks kept") << 10 << QStringLiteral(" a  b ")
                                       << QByteArray("\x04"
                                                     "a  b",
                                                     5);
    // Seven characters cut to the width of 4: length byte 4 followed by four letters.
    QTest::newRow("cut to width") << 4 << QStringLiteral("Bologna")
                                  << QByteArray("\x04"
                                                "Bolo",
                                                5);
    // Nothing is left after trimming, so only a zero length byte is written.
    QTest::newRow("empty after trim") << 10 << QStringLiteral("   ") << QByteArray("\x00", 1);
    QTest::newRow("exact width") << 3 << QStringLiteral("abc")
                                 << QByteArray("\x03"
                                               "abc",
                                               4);
    // A character outside ASCII still takes one byte, so two characters fit a width of 2.
    QTest::newRow("accent one byte") << 2 << QStringLiteral("Sì") << QByteArray("\x02S\xEC", 3);
}

void TestStorage::fieldStore()
{
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    // Filled with '#' so the checks below can see exactly which bytes store touched.
    QByteArray buffer(width + 1, '#');
    field::store(buffer.data(), width, text);
    QCOMPARE(buffer.left(stored.size()), stored);
    // Bytes after the text are not cleared.
    QCOMPARE(buffer.mid(stored.size()), QByteArray(width + 1 - stored.size(), '#'));
    // Reading back gives the trimmed text cut to the width, for example "Bologna" at width 4 reads
    // "Bolo".
    QCOMPARE(field::load(buffer.constData(), width), field::trimmed(text).left(width));
}

void TestStorage::fieldLoadReadsOnlyItsText()
{
    // Remnants of a longer, earlier text after the length are ignored.
    const QByteArray buffer("\x03"
                            "AnnaMaria  ",
                            12);
    // The length byte 3 limits the result to three characters of the 11-byte field.
    QCOMPARE(field::load(buffer.constData(), 11), QStringLiteral("Ann"));
    // Spaces and controls inside the stored length are trimmed on reading.
    const QByteArray padded("\x06 ab \x01\x02", 7);
    QCOMPARE(field::load(padded.constData(), 6), QStringLiteral("ab"));
    // loadRaw returns all six counted bytes untouched, the leading blank and the control bytes
    // included.
    QCOMPARE(field::loadRaw(padded.constData(), 6), QStringLiteral(" ab \x01\x02"));
}

void TestStorage::damagedLengthByteStaysInsideField()
{
    // A length byte followed by 5 text bytes makes a field of width 5.
    QByteArray buffer(6, 'x');
    // A length of 255 claims more than the width of 5; load must stop at the field's end so the
    // appended bytes never show.
    buffer[0] = char(0xFF);
    buffer.append("NEXT"); // the following field must not be read
    QCOMPARE(field::load(buffer.constData(), 5), QStringLiteral("xxxxx"));
}

void TestStorage::flags()
{
    QByteArray buffer(3, '\0');
    // toFlag gives a two-character text that fills the 2-wide flag field, so the length byte is 2
    // and both text bytes follow it.
    field::store(buffer.data(), 2, field::toFlag(true));
    QCOMPARE(buffer, QByteArray("\x02\x53\xEC", 3));
    // The same buffer is reused; the second text overwrites both bytes of the first.
    field::store(buffer.data(), 2, field::toFlag(false));
    QCOMPARE(buffer, QByteArray("\x02\x4E\x6F", 3));

    // fromFlag accepts only those two exact texts; a near spelling, the same letter in decomposed
    // form, or an empty string gives no value rather than false.
    QCOMPARE(field::fromFlag(QStringLiteral("Sì")), std::optional<bool>(true));
    QCOMPARE(field::fromFlag(QStringLiteral("No")), std::optional<bool>(false));
    QCOMPARE(field::fromFlag(QStringLiteral("Si")), std::optional<bool>());
    QCOMPARE(field::fromFlag(QStringLiteral("S\u0069\u0300")), std::optional<bool>()); // i + combining grave
    QCOMPARE(field::fromFlag(QString()), std::optional<bool>());
}

void TestStorage::layoutSizesAndOffsets_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");

    // Offsets point at the field's length byte; the register number at 0 with width 16 ends at
    // byte 16, so the mail type starts at 17.
    QTest::newRow("register number") << "reg"
                                     << "txtNumero" << 0 << 16;
    QTest::newRow("register mail type") << "reg"
                                        << "optEntrata" << 17 << 20;
    QTest::newRow("register subject") << "reg"
                                      << "txtOggetto" << 323 << 250;
    QTest::newRow("register pages") << "reg"
                                    << "txtPagine" << 647 << 12;
    QTest::newRow("register copy") << "reg"
                                   << "txtCopia" << 1646 << 250;
    QTest::newRow("register last") << "reg"
                                   << "lblDesc03" << 3152 << 250;
    QTest::newRow("deeds tax code 2") << "deeds"
                                      << "txtCodFisc02" << 903 << 16;
    QTest::newRow("deeds payment") << "deeds"
                                   << "txtModalita" << 1233 << 250;
    QTest::newRow("deeds flag") << "deeds"
                                << "chkDaRegistrare" << 2268 << 2;
    QTest::newRow("deeds first extra") << "deeds"
                                       << "lblFile01" << 2271 << 250;
    QTest::newRow("deeds last") << "deeds"
                                << "lblDesc03" << 3526 << 250;
    QTest::newRow("documents protocol") << "docs"
                                        << "txtProtocollo" << 121 << 30;
    QTest::newRow("documents flag") << "docs"
                                    << "chkDaCompletare" << 2482 << 2;
    QTest::newRow("documents last") << "docs"
                                    << "lblDesc03" << 3740 << 250;
}

void TestStorage::layoutSizesAndOffsets()
{
    QFETCH(QString, archive);
    QFETCH(QString, control);
    QFETCH(int, offset);
    QFETCH(int, width);
    // Any tag other than "reg" or "deeds" selects the documents layout.
    const RecordLayout& l = archive == "reg"     ? layouts::mailRegister()
                            : archive == "deeds" ? layouts::deeds()
                                                 : layouts::documents();
    const int i = l.indexOf(control);
    // The control name is the failure message, so a missing field names itself.
    QVERIFY2(i >= 0, qPrintable(control));
    QCOMPARE(l.offset(i), offset);
    QCOMPARE(l.field(i).width, width);
}

void TestStorage::layoutsAreContiguous()
{
    // Expected field count and record size for each of the three archives.
    const struct {
        const RecordLayout* layout;
        int fields;
        int size;
    } cases[] = {{&layouts::mailRegister(), 25, 3403},
                 {&layouts::deeds(), 33, 3777},
                 {&layouts::documents(), 29, 3991}};
    for (const auto& c : cases) {
        QCOMPARE(c.layout->fieldCount(), c.fields);
        QCOMPARE(c.layout->recordSize(), c.size);
        int sum = 0;
        for (int i = 0; i < c.layout->fieldCount(); ++i) {
            // Each field takes its width plus one length byte and the next follows at once, so the
            // offsets are the running sum and the total must equal the record size with no gap or
            // overlap.
            QCOMPARE(c.layout->offset(i), sum);
            sum += c.layout->field(i).width + 1;
        }
        QCOMPARE(sum, c.size);
    }
}

// The record format that the tests type in from the record tables holds
// together on its own, and the program's layouts agree with it field by field.
void TestStorage::layoutsAgreeWithTheRecordFormat()
{
    const struct {
        recordformat::Archive archive;
        const RecordLayout* layout;
        int fields;
    } cases[] = {{recordformat::Archive::Register, &layouts::mailRegister(), 25},
                 {recordformat::Archive::Deeds, &layouts::deeds(), 33},
                 {recordformat::Archive::Documents, &layouts::documents(), 29}};
    for (const auto& c : cases) {
        const recordformat::Layout& want = recordformat::layout(c.archive);
        QCOMPARE(want.fields.size(), c.fields);
        int at = 0;
        for (const recordformat::Field& f : want.fields) {
            // First the typed table is checked on its own, so a typing slip in an offset shows up
            // here under its control name.
            QVERIFY2(f.offset == at, f.control);
            at += f.width + 1;
        }
        QCOMPARE(at, want.size);

        // Then size, count, and each offset and width are compared by index, so the order of
        // fields must match as well.
        QCOMPARE(c.layout->recordSize(), want.size);
        QCOMPARE(c.layout->fieldCount(), c.fields);
        for (int i = 0; i < c.fields; ++i) {
            const recordformat::Field& f = want.fields[i];
            QVERIFY2(c.layout->offset(i) == f.offset && c.layout->field(i).width == f.width, f.control);
            // The mail type is one field behind three radio buttons; the
            // program names the group.
            if (c.layout->field(i).kind != FieldKind::Choice)
                QCOMPARE(c.layout->field(i).control, QString::fromLatin1(f.control));
        }
    }
}

void TestStorage::recordsFromAnIndependentWriter()
{
    // Written by the record format of tests/support, as another program would.
    recordformat::Card raw(recordformat::Archive::Deeds);
    // set encodes text through the test format's own converter; setRaw writes the flag's bytes as
    // given.
    raw.set(u"txtAtto", QStringLiteral("Contratto di locazione"))
        .set(u"txtDataSti", QStringLiteral("01/02/2026"))
        .set(u"txtPrimo", QStringLiteral("Mario Rossi"))
        .set(u"txtModalita",
             QStringLiteral("Bonifico mensile  ")) // trailing blanks stored by a careless writer
        .setRaw(u"chkDaRegistrare", "S\xEC")
        .set(u"lblDesc03", QStringLiteral("Planimetria dell'immobile"));
    Record r(layouts::deeds());
    // The independently written bytes replace the record's bytes unchanged.
    r.bytes() = raw.bytes();
    QCOMPARE(r.text(QStringLiteral("txtAtto")), QStringLiteral("Contratto di locazione"));
    QCOMPARE(r.text(QStringLiteral("txtDataSti")), QStringLiteral("01/02/2026"));
    QCOMPARE(r.text(QStringLiteral("txtPrimo")), QStringLiteral("Mario Rossi"));
    // The trailing blanks are trimmed on reading.
    QCOMPARE(r.text(QStringLiteral("txtModalita")), QStringLiteral("Bonifico mensile"));
    QCOMPARE(r.text(QStringLiteral("chkDaRegistrare")), field::kYes);
    QCOMPARE(r.text(QStringLiteral("lblDesc03")), QStringLiteral("Planimetria dell'immobile"));
    // A field never set reads empty, because the Card constructor left its length byte at 0.
    QCOMPARE(r.text(QStringLiteral("txtSecondo")), QString());

    // And what this program writes lands at those same bytes.
    Record w(layouts::deeds());
    w.setText(QStringLiteral("txtModalita"), QStringLiteral("Contanti"));
    // raw returns the counted bytes undecoded, which for an ASCII text are the text's own bytes.
    QCOMPARE(recordformat::Card(recordformat::Archive::Deeds, w.bytes()).raw(u"txtModalita"),
             QByteArray("Contanti"));
}

void TestStorage::mailTypeLiterals()
{
    // Field 1 of the register is the mail-type choice field, at offset 17.
    const FieldSpec& type = layouts::mailRegister().field(1);
    QCOMPARE(type.kind, FieldKind::Choice);
    const QList<QPair<QString, int>> expected{{"In entrata", 10}, {"In uscita", 9}, {"Interna", 7}};
    QCOMPARE(type.options.size(), 3);
    for (int i = 0; i < 3; ++i) {
        Record r(layouts::mailRegister());
        r.setText(1, type.options[i].literal);
        QCOMPARE(type.options[i].literal, expected[i].first);
        // Byte 17 is that field's length byte, so it holds the literal's length in characters: 10,
        // 9 and 7.
        QCOMPARE(int(r.bytes()[17]), expected[i].second);
    }
}

void TestStorage::openCreatesMissingFileEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("2026.prt");
    ArchiveFile f;
    // 3403 is the register record size; a path that does not exist is created.
    f.open(path, 3403);
    QCOMPARE(f.count(), 0);
    QVERIFY(f.atEnd());
    f.close();
    QVERIFY(QFile::exists(path));
    // Opening writes no record, so the new file stays at zero bytes.
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestStorage::missingFolderIsAFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/Atti.pro");
    ArchiveFile f;
    // Opening under a missing folder throws StorageError, and open leaves the folder uncreated.
    QVERIFY_THROWS_EXCEPTION(StorageError, f.open(path, 3777));
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
}

void TestStorage::countIgnoresIncompleteTail()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Atti.pro");
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::WriteOnly));
    // Two whole deeds records of 3777 bytes plus 100 bytes that make no record.
    raw.write(QByteArray(2 * 3777 + 100, 'z'));
    raw.close();

    ArchiveFile f;
    f.open(path, 3777);
    // count is the size divided by the record size, rounded down: (7554 + 100) / 3777 = 2.
    QCOMPARE(f.count(), 2);
    Record r(layouts::deeds());
    r.setText(0, QStringLiteral("terzo"));
    // append returns the new record's index, 2, and leaves the position just past it, at 3.
    QCOMPARE(f.append(r.bytes()), 2);
    QCOMPARE(f.currentIndex(), 3);
    QCOMPARE(f.count(), 3);
    f.close();
    // The new card was written over the tail, not after it.
    QCOMPARE(QFileInfo(path).size(), 3 * 3777);
}

void TestStorage::writeReadAndPositions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("2026.prt");
    ArchiveFile f;
    f.open(path, 3403);
    // Each append returns the index it wrote to, from 0 for the first to 6 for the seventh.
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(f.append(registerRecordWithNumber(QString::number(i))), i - 1);
    // Overwrites the third record; the position moves just past it, to 3, and the count stays 7.
    f.writeAt(2, registerRecordWithNumber(QStringLiteral("3 bis")));
    QCOMPARE(f.currentIndex(), 3);
    QCOMPARE(f.count(), 7);

    Record r(layouts::mailRegister());
    // readAt also leaves the position one past the record read: index 2 gives 3, index 6 gives 7.
    f.readAt(2, r.bytes());
    QCOMPARE(r.text(0), QStringLiteral("3 bis"));
    QCOMPARE(f.currentIndex(), 3);
    f.readAt(6, r.bytes());
    QCOMPARE(r.text(0), QStringLiteral("7"));
    QCOMPARE(f.currentIndex(), 7);
    f.close();
    // The overwrite added nothing: still seven records.
    QCOMPARE(QFileInfo(path).size(), 7 * 3403);
}

void TestStorage::sequentialScan()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Altri_Documenti.pro");
    ArchiveFile f;
    f.open(path, 3991);
    // Enough cards to cross several read-ahead blocks.
    Record r(layouts::documents());
    // 700 records of 3991 bytes each, 2,793,700 bytes in all.
    for (int i = 0; i < 700; ++i) {
        r.setText(0, QStringLiteral("doc %1").arg(i));
        f.append(r.bytes());
    }
    f.close();

    // Reopened so reading starts at record 0.
    f.open(path, 3991);
    int seen = 0;
    // readNext reads the record at the position and advances it by one, so currentIndex equals the
    // number read so far.
    while (!f.atEnd()) {
        f.readNext(r.bytes());
        QCOMPARE(r.text(0), QStringLiteral("doc %1").arg(seen));
        ++seen;
        QCOMPARE(f.currentIndex(), seen);
    }
    QCOMPARE(seen, 700);
    f.close();
}

void TestStorage::readBeyondEndFails()
{
    QTemporaryDir dir;
    ArchiveFile f;
    // Opening creates an empty file, so record 0 does not exist.
    f.open(dir.filePath("Atti.pro"), 3777);
    QByteArray buffer;
    // Reading by index and reading in sequence both throw on an empty archive.
    QVERIFY_THROWS_EXCEPTION(StorageError, f.readAt(0, buffer));
    QVERIFY_THROWS_EXCEPTION(StorageError, f.readNext(buffer));
}

void TestStorage::readOnlyArchiveIsLeftUntouched()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Atti.pro");
    {
        ArchiveFile f;
        f.open(path, 3777);
        f.append(Record(layouts::deeds()).bytes());
        f.close();
    }
    const QByteArray before = fileBytes(path);
    {
        // The guard covers the checks in this scope; QSKIP ends the test without failing where it
        // cannot take effect.
        ReadOnlyGuard guard(path);
        if (!guard.active()) QSKIP("this machine cannot make a file read-only");
        // It opens for reading; writing is refused.
        ArchiveFile f;
        f.open(path, 3777);
        // The record written above is still counted when the file can only be read.
        QCOMPARE(f.count(), 1);
        QVERIFY_THROWS_EXCEPTION(StorageError, f.append(Record(layouts::deeds()).bytes()));
    }
    // The refused append left the file byte for byte as it was.
    QCOMPARE(fileBytes(path), before);
}

void TestStorage::beyondFourGigabytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("2026.prt");
    // A sparse file of just over 4 GiB, cut to whole records.
    const qint64 records = (qint64(1) << 32) / 3403 + 10;
    {
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        QVERIFY(raw.resize(records * 3403));
    }
    ArchiveFile f;
    f.open(path, 3403);
    // The count holds the full number of records, more than fit in 2^32 bytes at this size.
    QCOMPARE(f.count(), records);
    QCOMPARE(f.append(registerRecordWithNumber(QStringLiteral("oltre"))), records);
    f.writeAt(records - 1, registerRecordWithNumber(QStringLiteral("ultimo")));
    Record r(layouts::mailRegister());
    // Reading back the appended record and the one before it checks readAt and writeAt at offsets
    // past 2^32.
    f.readAt(records, r.bytes());
    QCOMPARE(r.text(0), QStringLiteral("oltre"));
    f.readAt(records - 1, r.bytes());
    QCOMPARE(r.text(0), QStringLiteral("ultimo"));
    // After readAt(records - 1) the position is one past that record.
    QCOMPARE(f.currentIndex(), records);
    f.close();
    // One record added by append; the overwrite added none.
    QCOMPARE(QFileInfo(path).size(), (records + 1) * 3403);
}

QTEST_GUILESS_MAIN(TestStorage)
#include "test_storage.moc"
