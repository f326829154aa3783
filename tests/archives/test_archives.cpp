/*
 * Qt Test checks of the three archive definitions, the register, the deeds and the other
 * documents. The data-driven slots share the rows of `definitions()`, each carrying the expected
 * record size, field count and card screen class. The checks cover several rules: fields lie end
 * to end, names and view places are unique and free of gaps, and every derived view names fields
 * of the layout. These views are the sheet format, the printed card, the mandatory fields and the
 * screen convention tables. Further checks cover file names, calendar tags, and the refusal of
 * rows that do not add up to the record size. `QTEST_APPLESS_MAIN` runs the tests without an
 * application object.
 */
#include "archives/ArchiveDefinition.h"
#include "output/SpreadsheetFormat.h"
#include "reports/Templates.h"
#include "shell/ConventionTables.h"

#include <QSet>
#include <QTest>

#include <set>
#include <stdexcept>

// Lets a pointer to a definition travel through a QTest data column.
Q_DECLARE_METATYPE(const archives::ArchiveDefinition*)

namespace {

using archives::ArchiveDefinition;
using archives::FieldRow;

// The places of one derived view: 1..n, each once.
QString placesGap(const ArchiveDefinition& a, int (*place)(const FieldRow&))
{
    // A multiset keeps duplicates, so places {1, 2, 2} fail at the third entry as "place 2 where 3
    // was due". Place 0 means the row is outside the view, and the empty text means the places run
    // 1..n.
    std::multiset<int> places;
    for (const FieldRow& r : a.rows()) {
        if (place(r) < 0) return QStringLiteral("negative place at ") + r.name();
        if (place(r) > 0) places.insert(place(r));
    }
    int expected = 1;
    for (int p : places) {
        if (p != expected) return QStringLiteral("place %1 where %2 was due").arg(p).arg(expected);
        ++expected;
    }
    return {};
}

bool inLayout(const ArchiveDefinition& a, const QString& control)
{
    // A control counts as part of the archive when the layout's `indexOf` finds it.
    return a.layout().indexOf(control) >= 0;
}

// The three archives, with what the stored files and the screens fix about them.
void definitions()
{
    // The column order and types must match the `QFETCH` calls of each test.
    QTest::addColumn<const ArchiveDefinition*>("archive");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<int>("fields");
    QTest::addColumn<QString>("screen");
    QTest::newRow("register") << &archives::mailRegister() << 3403 << 25 << QStringLiteral("TfrmProtocollo");
    QTest::newRow("deeds") << &archives::deeds() << 3777 << 33 << QStringLiteral("TfrmAtti");
    QTest::newRow("documents") << &archives::documents() << 3991 << 29 << QStringLiteral("TfrmAltri");
}

} // namespace

class TestArchives final : public QObject {
    Q_OBJECT
private slots:
    void recordIsTheRowsEndToEnd_data() { definitions(); }
    void recordIsTheRowsEndToEnd();
    void namesAndPlacesAreUnique_data() { definitions(); }
    void namesAndPlacesAreUnique();
    void derivedViewsNameTheArchivesFields_data() { definitions(); }
    void derivedViewsNameTheArchivesFields();

    void fileNames();
    void calendarTagsTellTheFieldsApart();
    void rowsThatMissTheRecordSizeAreRefused();
};

void TestArchives::recordIsTheRowsEndToEnd()
{
    QFETCH(const ArchiveDefinition*, archive);
    QFETCH(int, recordSize);
    QFETCH(int, fields);
    QFETCH(QString, screen);
    const RecordLayout& layout = archive->layout();
    QCOMPARE(archive->recordSize(), recordSize);
    QCOMPARE(layout.recordSize(), recordSize);
    QCOMPARE(layout.fieldCount(), fields);
    QCOMPARE(archive->screenClass(), screen);
    int offset = 0;
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const FieldRow& row = archive->rows()[static_cast<size_t>(i)];
        QCOMPARE(layout.offset(i), offset);
        QCOMPARE(layout.field(i).control, row.name());
        QCOMPARE(layout.field(i).width, row.width);
        QCOMPARE(layout.field(i).kind, row.kind);
        // Each field takes its width plus one byte, so the running offset must land exactly on the
        // record size.
        offset += row.width + 1;
        // What each kind of field needs.
        QCOMPARE(row.kind == FieldKind::Choice, !row.options.empty());
        // Flag fields are two bytes wide, and date fields ten.
        if (row.kind == FieldKind::Flag) QCOMPARE(row.width, 2);
        if (row.date) QCOMPARE(row.width, 10);
        // A calendar tag is allowed only on a date field.
        if (row.calendarTag) QVERIFY(row.date);
        // "Sì" is three bytes.
        if (row.kind == FieldKind::Choice) {
            // `qstrlen` counts bytes, so each option's literal must fit the field's width in
            // bytes.
            for (const archives::Option& o : row.options)
                QVERIFY(static_cast<int>(qstrlen(o.literal)) <= row.width);
        }
    }
    QCOMPARE(offset, recordSize);
    // Every record closes with the attachments.
    QCOMPARE(layout.field(fields - 1).control, QStringLiteral("lblDesc03"));
}

void TestArchives::namesAndPlacesAreUnique()
{
    QFETCH(const ArchiveDefinition*, archive);
    QSet<QString> controls;
    QSet<QString> filterEdits;
    QSet<QPair<int, int>> steps;
    for (const FieldRow& r : archive->rows()) {
        // A row's controls, plus the row's own name for Choice rows, must be unique across the
        // whole archive.
        QStringList names = r.controls();
        if (r.kind == FieldKind::Choice) names.append(r.name());
        for (const QString& name : names) {
            QVERIFY2(!controls.contains(name), qPrintable(name));
            controls.insert(name);
        }
        if (r.filter.order > 0) {
            QVERIFY(r.filter.caption);
            const QString edit = ArchiveDefinition::filterEdit(r);
            QVERIFY2(!filterEdits.contains(edit), qPrintable(edit));
            filterEdits.insert(edit);
        }
        // Each step of an Enter chain must be numbered from 1 and must appear only once.
        if (r.enter.chain > 0) {
            QVERIFY2(r.enter.index > 0, qPrintable(r.name()));
            QVERIFY2(!steps.contains({r.enter.chain, r.enter.index}), qPrintable(r.name()));
            steps.insert({r.enter.chain, r.enter.index});
        }
        // A row placed in a view must carry the text or widths that view shows.
        if (r.mandatory.order > 0) QVERIFY(r.mandatory.missing);
        if (r.sheet.order > 0) QVERIFY(r.sheet.gridHeader && r.sheet.gridWidth > 0 && r.sheet.sheetWidth > 0);
        if (r.print.order > 0) QVERIFY(r.print.label);
    }
    // Lambdas without captures convert to the function pointer that `placesGap` takes.
    const struct {
        const char* view;
        int (*place)(const FieldRow&);
    } views[] = {
        {"mandatory", [](const FieldRow& r) { return r.mandatory.order; }},
        {"filter", [](const FieldRow& r) { return r.filter.order; }},
        {"line", [](const FieldRow& r) { return r.line.order; }},
        {"sheet", [](const FieldRow& r) { return r.sheet.order; }},
        {"print", [](const FieldRow& r) { return r.print.order; }},
    };
    for (const auto& v : views) {
        const QString gap = placesGap(*archive, v.place);
        QVERIFY2(gap.isEmpty(), qPrintable(QString::fromLatin1(v.view) + u' ' + gap));
    }
    // Each Enter chain runs 1..n with no gap; only the last column of a line runs to its end.
    for (const QStringList& chain : archive->enterChains())
        QVERIFY(chain.size() >= 2);
    int chained = 0;
    for (const QStringList& chain : archive->enterChains())
        chained += static_cast<int>(chain.size());
    // The total length of the chains equals the number of distinct steps, and no index exceeds its
    // chain's size. Together these force each chain to hold 1..n exactly once.
    QCOMPARE(chained, static_cast<int>(steps.size()));
    for (const auto& [chain, index] : steps)
        QVERIFY(index <= archive->enterChains().at(chain - 1).size());
    const auto line = archive->lineRows();
    QVERIFY(!line.empty());
    // Only the last row of the line view has width 0.
    for (size_t i = 0; i < line.size(); ++i)
        QCOMPARE(line[i]->line.width == 0, i + 1 == line.size());
}

void TestArchives::derivedViewsNameTheArchivesFields()
{
    QFETCH(const ArchiveDefinition*, archive);
    QFETCH(QString, screen);
    const RecordLayout& layout = archive->layout();

    // The sheet kind is chosen by the definition's identity, not by its name.
    const SheetKind kind = archive == &archives::mailRegister() ? SheetKind::Register
                           : archive == &archives::deeds()      ? SheetKind::Deeds
                                                                : SheetKind::Documents;
    const SheetFormat& sheet = sheetFormat(kind);
    // Compares addresses: the sheet must use the archive's own layout object.
    QCOMPARE(sheet.layout, &layout);
    const auto sheetRows = archive->sheetRows();
    QCOMPARE(sheet.columns.size(), static_cast<qsizetype>(sheetRows.size()));
    for (qsizetype i = 0; i < sheet.columns.size(); ++i) {
        QVERIFY(sheet.columns[i].field >= 0);
        // Sheet columns follow the sheet rows in order, each naming that row's control.
        QCOMPARE(layout.field(sheet.columns[i].field).control, sheetRows[static_cast<size_t>(i)]->name());
        QVERIFY(!sheet.columns[i].sheetHeader.isEmpty());
    }

    const report::CardSheet& card = kind == SheetKind::Register ? report::registerSheet()
                                    : kind == SheetKind::Deeds  ? report::deedsSheet()
                                                                : report::documentsSheet();
    // The printed card has one row per print row, and each row must name a field of the layout.
    QCOMPARE(card.rows.size(), static_cast<qsizetype>(archive->printRows().size()));
    for (const report::CardRow& row : card.rows)
        QVERIFY2(inLayout(*archive, row.memo), qPrintable(row.memo));

    for (const archives::FieldRow* r : archive->mandatoryRows()) {
        for (const QString& control : r->controls())
            QVERIFY2(inLayout(*archive, control), qPrintable(control));
    }

    // The card screen's table and the search screen's table.
    const conventions::ScreenTable& table = conventions::tableFor(screen);
    for (const QString& name : table.highlighted)
        QVERIFY2(inLayout(*archive, name), qPrintable(name));
    for (const QStringList& chain : table.enterChains) {
        for (const QString& name : chain)
            QVERIFY2(inLayout(*archive, name), qPrintable(name));
    }
    for (const conventions::CalendarField& f : table.calendarFields)
        QVERIFY2(archive->row(f.control) && archive->row(f.control)->date, qPrintable(f.control));
    const conventions::ScreenTable& search =
        conventions::tableFor(QStringLiteral("TfrmTrova") + screen.mid(4));
    QCOMPARE(search.highlighted.size(), static_cast<qsizetype>(archive->filterRows().size()));
}

void TestArchives::fileNames()
{
    // The register has one file per year, named after the year with the .prt suffix.
    QCOMPARE(archives::mailRegister().fileName(QStringLiteral("2026")), QStringLiteral("2026.prt"));
    QCOMPARE(layouts::registerFileName(QStringLiteral("1999")), QStringLiteral("1999.prt"));
    QCOMPARE(layouts::kDeedsFile, QStringLiteral("Atti.pro"));
    QCOMPARE(layouts::kDocumentsFile, QStringLiteral("Altri_Documenti.pro"));
    QVERIFY(archives::mailRegister().yearly());
    QVERIFY(!archives::deeds().yearly() && !archives::documents().yearly());
}

void TestArchives::calendarTagsTellTheFieldsApart()
{
    // The calendar finds its field by the tag alone, across the three archives.
    QStringList tags;
    for (const ArchiveDefinition* a : archives::all()) {
        for (const auto& [field, tag] : a->calendarFields())
            tags.append(tag);
    }
    // A list comparison, so the order of `archives::all()` and of each archive's calendar fields
    // is fixed too; the six tags are all distinct.
    QCOMPARE(tags, (QStringList{"datareg", "datasti", "datareg_atto", "datasca_atto", "datapro", "datades"}));
}

void TestArchives::rowsThatMissTheRecordSizeAreRefused()
{
    std::vector<FieldRow> rows{{.control = "txtUno", .width = 10}, {.control = "txtDue", .width = 4}};
    // Widths 10 and 4 need 11 + 5 = 16 bytes, so a record size of 15 throws `std::logic_error`.
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             ArchiveDefinition({"Prova", "TfrmProva", "Prova.pro", false, 15}, rows));
    const ArchiveDefinition fits({"Prova", "TfrmProva", "Prova.pro", false, 16}, rows);
    // The second field starts after the first one's 10 bytes plus 1.
    QCOMPARE(fits.layout().offset(1), 11);
}

QTEST_APPLESS_MAIN(TestArchives)
#include "test_archives.moc"
