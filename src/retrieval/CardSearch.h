#pragma once

#include "CardLines.h"
#include "storage/Job.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ArchiveFile;

// One filter of a search screen: the card field it is matched against and
// the text as the user typed it.
struct FieldFilter {
    QString control; // the field, named after the record-screen control that shows it
    QString text;
};

// The filters of one search. A filter is filled when its text is not empty
// once trimmed. A filled filter matches when its text as typed, with A to Z
// folded to a to z, occurs as one run in the card's field, folded likewise;
// accented letters and every other character must be equal. A card passes
// when every filled filter matches; filters of blanks only take no part.
class CardFilter final {
public:
    CardFilter(const RecordLayout& layout, const QList<FieldFilter>& filters);

    int filledCount() const { return m_filled; }
    bool accepts(const char* record) const;

private:
    struct Term {
        int offset;
        int width;
        std::optional<QByteArray> needle; // nothing: a text the archive cannot hold
    };
    QList<Term> m_terms;
    int m_filled = 0;
};

// A card is pending when its flag field, trimmed, is exactly "Sì".
class PendingFilter final {
public:
    PendingFilter(const RecordLayout& layout, const QString& flagControl);
    bool accepts(const char* record) const;

private:
    int m_offset;
    int m_width;
};

// Reads the cards of an open archive from the first to the last and appends
// the line of each card that `accept` lets through. Entries appended before
// a failure stay; the failure (StorageError) goes on to the caller, and so
// does JobCancelled when `job` stops the reading. `accept` runs on a thread
// of its own (scanAlongside) and must touch nothing else the caller uses.
void collectLines(ArchiveFile& file, const LineFormat& format, const std::function<bool(const char*)>& accept,
                  std::vector<ListEntry>& out, Job* job = nullptr);

// The card behind a list line, read from an open archive. The card at
// `position` is taken when its line is still `line` (trimmed lines
// compared). Otherwise, when the file has changed since the list was made,
// every card is read and the last one whose line equals `line` is taken.
// Nothing when no card has that line.
struct LocatedCard {
    QByteArray record;
    std::int64_t position = 0;
};
std::optional<LocatedCard> locateCard(ArchiveFile& file, const LineFormat& format, const QByteArray& line,
                                      std::int64_t position);

// Quick find over a list of `count` lines. `selected` is the selected line
// (0 when none was). With a key other than `lastKey` the search starts on the
// first line, which is tested; with the same key it starts after the selected
// line. It goes on line by line, from the last line to the first, for at most
// one full cycle. Returns the line to select, or -1 when no line holds the
// key; `lastKey` becomes the key. An empty key matches nothing.
int quickFind(int count, const std::function<const QByteArray&(int)>& lineAt, int selected,
              const QString& typed, QString& lastKey);
