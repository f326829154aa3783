#pragma once

#include "CardLines.h"

#include <QByteArrayView>
#include <QDate>
#include <Qt>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Sorting a list by one of the columns of its lines. A line holds its columns
// at fixed places (every column but the tail has a fixed width), so a column's
// text is cut from the line itself and no card is read again.

// Number: a whole number, a sign allowed (the days left to a date).
enum class ColumnKind { Text, Date, Protocol, Number };

struct ListColumn {
    const archives::FieldRow* row = nullptr; // the field the column shows
    int offset = 0;                          // of the column's first byte in the line
    int width = 0;                           // 0: the tail, to the end of the line
    ColumnKind kind = ColumnKind::Text;
};

// The columns of an archive's list line, in line order.
std::vector<ListColumn> listColumns(const archives::ArchiveDefinition& archive);

// The column's text in `line`, trimmed.
QByteArray columnText(const ListColumn& column, const QByteArray& line);

// A date as the cards hold it: day, month and four-digit year joined by "/",
// day and month of one or two digits, blanks allowed at both ends. Nothing
// when the text is anything else or the day does not exist.
std::optional<QDate> parseCardDate(QByteArrayView text);

// A protocol number: the decimal number alone, or the number, "/" and a
// four-digit year; blanks allowed at both ends. A number without a year has
// year 0.
struct ProtocolNumber {
    int year = 0;
    std::int64_t number = 0;
};
std::optional<ProtocolNumber> parseProtocol(QByteArrayView text);

// The order of `count` lines sorted by `column`, as indices into them.
// Protocol numbers go by year, then number; a number without a year takes the
// year `yearAt` gives for its line (when given: the year of its register file).
// Dates go by the calendar, numbers by their value. Texts go by the list order (lines::before).
// Numbers and dates that do not convert, empty ones included, come after all
// the others in both directions, in their previous order. Lines whose columns
// compare equal keep their previous order: the sort is stable both ways.
std::vector<std::size_t> columnOrder(std::size_t count,
                                     const std::function<const QByteArray&(std::size_t)>& lineAt,
                                     const ListColumn& column, Qt::SortOrder order,
                                     const std::function<int(std::size_t)>& yearAt = {});

inline const QByteArray& entryLine(const ListEntry& entry)
{
    return entry.line;
}
inline int entryYear(const ListEntry&)
{
    return 0;
}

// Sorts a list of entries by a column. An entry type gives its line through
// entryLine() and the year of its file through entryYear() (0: unknown).
template <typename Entry>
void sortByColumn(std::vector<Entry>& entries, const ListColumn& column, Qt::SortOrder order)
{
    const std::vector<std::size_t> sorted = columnOrder(
        entries.size(), [&](std::size_t i) -> const QByteArray& { return entryLine(entries[i]); }, column,
        order, [&](std::size_t i) { return entryYear(entries[i]); });
    std::vector<Entry> out;
    out.reserve(entries.size());
    for (std::size_t i : sorted)
        out.push_back(std::move(entries[i]));
    entries = std::move(out);
}
