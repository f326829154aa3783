/*
 * Turns each archive's list of field rows into a record layout and into the ordered lists that
 * screens, searches, lines, sheets and prints read. The constructor builds the layout from the
 * rows and rejects rows whose widths do not add up to the declared record size. Every view
 * accessor passes the shared inOrder helper a different place number to pick and sort rows by.
 * enterChains runs inOrder once per chain number.
 */
#include "ArchiveDefinition.h"

#include <algorithm>
#include <stdexcept>

namespace archives {
namespace {

// Keeps record order, one spec per row: option controls are read as Latin-1 and option literals as
// UTF-8, while the caption is UTF-8.
QVector<FieldSpec> fieldSpecs(const std::vector<FieldRow>& rows)
{
    QVector<FieldSpec> specs;
    specs.reserve(static_cast<qsizetype>(rows.size()));
    for (const FieldRow& r : rows) {
        FieldSpec f{r.name(), r.width, r.kind, QString::fromUtf8(r.caption), {}};
        for (const Option& o : r.options)
            f.options.append({QString::fromLatin1(o.control), QString::fromUtf8(o.literal)});
        specs.append(f);
    }
    return specs;
}

// The rows that `order` places, by that place.
template <class Order> std::vector<const FieldRow*> inOrder(const std::vector<FieldRow>& rows, Order order)
{
    std::vector<const FieldRow*> out;
    for (const FieldRow& r : rows) {
        // Only a place above 0 counts; stable_sort keeps rows with equal places in record order,
        // so places A=2, B=0, C=1, D=2 give C, A, D.
        if (order(r) > 0) out.push_back(&r);
    }
    std::stable_sort(out.begin(), out.end(),
                     [&order](const FieldRow* a, const FieldRow* b) { return order(*a) < order(*b); });
    return out;
}

} // namespace

QStringList FieldRow::controls() const
{
    // A field without options is shown by its own control alone.
    if (options.empty()) return {name()};
    QStringList out;
    for (const Option& o : options)
        out.append(QString::fromLatin1(o.control));
    return out;
}

// m_layout is built from m_rows, which works only because m_rows is declared before m_layout and
// so is already filled; swapping the members would hand fieldSpecs an empty vector.
ArchiveDefinition::ArchiveDefinition(Identity identity, std::vector<FieldRow> rows)
    : m_identity(identity), m_rows(std::move(rows)),
      m_layout(QString::fromLatin1(identity.name), fieldSpecs(m_rows))
{
    // A row too many or too wide would move every later field of the stored files.
    if (m_layout.recordSize() != m_identity.recordSize)
        throw std::logic_error("the fields of an archive do not make up its record");
}

QString ArchiveDefinition::fileName(const QString& year) const
{
    const QString name = QString::fromLatin1(m_identity.fileName);
    // A yearly archive puts the year's text in front of the stored name, so year "2026" gives
    // "2026" followed by that name.
    return m_identity.yearly ? year + name : name;
}

const FieldRow* ArchiveDefinition::row(const QString& control) const
{
    for (const FieldRow& r : m_rows) {
        if (QLatin1String(r.control) == control) return &r;
    }
    return nullptr;
}

std::vector<const FieldRow*> ArchiveDefinition::mandatoryRows() const
{
    return inOrder(m_rows, [](const FieldRow& r) { return r.mandatory.order; });
}

std::vector<const FieldRow*> ArchiveDefinition::filterRows() const
{
    return inOrder(m_rows, [](const FieldRow& r) { return r.filter.order; });
}

std::vector<const FieldRow*> ArchiveDefinition::lineRows() const
{
    return inOrder(m_rows, [](const FieldRow& r) { return r.line.order; });
}

std::vector<const FieldRow*> ArchiveDefinition::sheetRows() const
{
    return inOrder(m_rows, [](const FieldRow& r) { return r.sheet.order; });
}

std::vector<const FieldRow*> ArchiveDefinition::printRows() const
{
    return inOrder(m_rows, [](const FieldRow& r) { return r.print.order; });
}

QList<QStringList> ArchiveDefinition::enterChains() const
{
    // The highest chain number sets how many chains are tried; a number no row uses yields an
    // empty list, which is skipped below.
    int chains = 0;
    for (const FieldRow& r : m_rows)
        chains = std::max(chains, r.enter.chain);
    QList<QStringList> out;
    for (int chain = 1; chain <= chains; ++chain) {
        QStringList names;
        // Inside a chain, a row's index is its place; rows of other chains get 0 and drop out.
        for (const FieldRow* r : inOrder(
                 m_rows, [chain](const FieldRow& f) { return f.enter.chain == chain ? f.enter.index : 0; }))
            names.append(r->name());
        if (!names.isEmpty()) out.append(names);
    }
    return out;
}

QStringList ArchiveDefinition::highlighted() const
{
    QStringList out;
    for (const FieldRow& r : m_rows) {
        if (r.highlighted) out.append(r.name());
    }
    return out;
}

QList<QPair<QString, QString>> ArchiveDefinition::calendarFields() const
{
    QList<QPair<QString, QString>> out;
    for (const FieldRow& r : m_rows) {
        if (r.calendarTag) out.append({r.name(), QString::fromLatin1(r.calendarTag)});
    }
    return out;
}

QList<QPair<QString, QString>> ArchiveDefinition::fieldHints() const
{
    QList<QPair<QString, QString>> out;
    for (const FieldRow& r : m_rows) {
        if (r.hint) out.append({r.name(), QString::fromUtf8(r.hint)});
    }
    return out;
}

// The first Flag row wins; an archive with none gives an empty string.
QString ArchiveDefinition::flagControl() const
{
    for (const FieldRow& r : m_rows) {
        if (r.kind == FieldKind::Flag) return r.name();
    }
    return {};
}

QString ArchiveDefinition::expiryControl() const
{
    for (const FieldRow& r : m_rows) {
        if (r.expiry) return r.name();
    }
    return {};
}

QString ArchiveDefinition::filterEdit(const FieldRow& row)
{
    // With no edit of its own, the filter is typed in the field's control.
    return QString::fromLatin1(row.filter.edit ? row.filter.edit : row.control);
}

std::vector<FieldRow> attachmentRows()
{
    std::vector<FieldRow> rows;
    // Each label holds 250 bytes of text, 251 in the record, so the six take 1506 bytes.
    for (const char* name : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"})
        rows.push_back({.control = name, .width = 250});
    return rows;
}

QList<const ArchiveDefinition*> all()
{
    return {&mailRegister(), &deeds(), &documents()};
}

} // namespace archives
