/*
 * Cuts one column out of each list line by its offset and width, turns it into a sort key (text, a
 * day number for dates, a year and number for protocols, or a signed number) and orders line
 * indices by those keys. listColumns works out the offsets from the archive definition, columnText
 * cuts the column, and the parse functions feed columnOrder, which builds every key once before a
 * stable sort of the indices.
 */
#include "ColumnSort.h"

#include <algorithm>
#include <cstring>

namespace {

// Any byte up to 0x20, meaning control characters and the space, counts as blank at both ends; an
// all-blank text gives an empty view.
QByteArrayView trimmedView(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

// Reads a run of `min` to `max` digits at `at`.
bool digits(QByteArrayView text, qsizetype& at, int min, int max, std::int64_t& value)
{
    value = 0;
    int n = 0;
    // Stops after `max` digits, and the run then fails if another digit follows, so "123" with a
    // limit of 2 is rejected rather than read as 12.
    while (at < text.size() && n < max && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++n;
    }
    return n >= min && (at == text.size() || text[at] < '0' || text[at] > '9');
}

// A whole number with an optional sign.
std::optional<std::int64_t> parseNumber(QByteArrayView text)
{
    text = trimmedView(text);
    bool negative = false;
    if (!text.isEmpty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text = text.sliced(1);
    }
    qsizetype at = 0;
    std::int64_t value = 0;
    // At most 18 digits, so the value fits a signed 64-bit integer; "+" alone, a second sign or
    // any byte after the digits gives nothing.
    if (!digits(text, at, 1, 18, value) || at != text.size()) return std::nullopt;
    return negative ? -value : value;
}

struct Key {
    bool valid = true; // false: a number or date that does not convert
    std::int64_t major = 0;
    std::int64_t minor = 0;
    QByteArray text;
};

} // namespace

std::vector<ListColumn> listColumns(const archives::ArchiveDefinition& archive)
{
    std::vector<ListColumn> columns;
    int offset = 0;
    for (const archives::FieldRow* r : archive.lineRows()) {
        // Each field's `before` text sits ahead of it in the line. A first field with no `before`
        // and width 10, followed by one with a one-byte `before` and width 8, start at 0 and 11.
        offset += static_cast<int>(std::strlen(r->line.before));
        const ColumnKind kind = r->protocol ? ColumnKind::Protocol
                                : r->date   ? ColumnKind::Date
                                            : ColumnKind::Text;
        columns.push_back(ListColumn{r, offset, r->line.width, kind});
        offset += r->line.width;
    }
    return columns;
}

QByteArray columnText(const ListColumn& column, const QByteArray& line)
{
    // A line too short to reach the column gives an empty text; one that ends inside the column
    // gives what is there.
    if (column.offset >= line.size()) return {};
    const QByteArrayView view(line);
    const qsizetype length = column.width == 0
                                 ? line.size() - column.offset
                                 : std::min<qsizetype>(column.width, line.size() - column.offset);
    return trimmedView(view.sliced(column.offset, length)).toByteArray();
}

std::optional<QDate> parseCardDate(QByteArrayView text)
{
    text = trimmedView(text);
    qsizetype at = 0;
    std::int64_t day = 0, month = 0, year = 0;
    if (!digits(text, at, 1, 2, day) || at >= text.size() || text[at++] != '/') return std::nullopt;
    if (!digits(text, at, 1, 2, month) || at >= text.size() || text[at++] != '/') return std::nullopt;
    if (!digits(text, at, 4, 4, year) || at != text.size()) return std::nullopt;
    if (month < 1 || month > 12 || year < 1) return std::nullopt;
    const QDate first(static_cast<int>(year), static_cast<int>(month), 1);
    // The day is checked against the month's own length: 29/2/2024 is kept, while 29/2/2023 and
    // 31/4/2024 give nothing.
    if (day < 1 || day > first.daysInMonth()) return std::nullopt;
    return QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

std::optional<ProtocolNumber> parseProtocol(QByteArrayView text)
{
    text = trimmedView(text);
    qsizetype at = 0;
    ProtocolNumber p;
    if (!digits(text, at, 1, 18, p.number)) return std::nullopt;
    // "123" stops here with year 0; "123/2024" goes on, while "123/24" or "123-2024" give nothing.
    if (at == text.size()) return p;
    std::int64_t year = 0;
    if (text[at++] != '/' || !digits(text, at, 4, 4, year) || at != text.size()) return std::nullopt;
    p.year = static_cast<int>(year);
    return p;
}

std::vector<std::size_t> columnOrder(std::size_t count,
                                     const std::function<const QByteArray&(std::size_t)>& lineAt,
                                     const ListColumn& column, Qt::SortOrder order,
                                     const std::function<int(std::size_t)>& yearAt)
{
    // Each key is worked out once, not at every comparison.
    std::vector<Key> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        const QByteArray text = columnText(column, lineAt(i));
        Key& k = keys[i];
        switch (column.kind) {
        case ColumnKind::Text:
            k.text = text;
            break;
        case ColumnKind::Date:
            if (const auto date = parseCardDate(text))
                k.major = date->toJulianDay();
            else
                k.valid = false;
            break;
        case ColumnKind::Number:
            if (const auto number = parseNumber(text))
                k.major = *number;
            else
                k.valid = false;
            break;
        case ColumnKind::Protocol:
            if (const auto number = parseProtocol(text)) {
                // A yearless "7" whose line's file year is 2022 keys as (2022, 7), so it sorts
                // before "3/2023", keyed (2023, 3). With no yearAt it keys as year 0, ahead of
                // every number that has a year.
                k.major = number->year != 0 ? number->year : (yearAt ? yearAt(i) : 0);
                k.minor = number->number;
            } else {
                k.valid = false;
            }
            break;
        }
    }
    const bool text = column.kind == ColumnKind::Text;
    auto less = [&](const Key& a, const Key& b) {
        if (text) return lines::before(a.text, b.text);
        return a.major != b.major ? a.major < b.major : a.minor < b.minor;
    };
    std::vector<std::size_t> indices(count);
    for (std::size_t i = 0; i < count; ++i)
        indices[i] = i;
    std::stable_sort(indices.begin(), indices.end(), [&](std::size_t ia, std::size_t ib) {
        const Key& a = keys[ia];
        const Key& b = keys[ib];
        // Validity is tested before the direction is applied, so lines that fail to convert stay
        // last in both orders. Two such lines never compare less, so they keep their earlier
        // order.
        if (a.valid != b.valid) return a.valid;
        if (!a.valid) return false;
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    return indices;
}
