#pragma once

#include "CardLines.h"

#include <QString>
#include <QStringList>

#include <vector>

class CardFilter;
class Job;

// The register keeps one file per year; these search all of them at once.

// A name in the program folder that is a year's register file: four digits
// 0 to 9 followed by ".prt".
struct YearFile {
    QString year;
    QString path;
};

// The register files of `folder`, newest year first. Whatever stands under
// such a name is listed, a folder or a link too: the search refuses to read
// it and names it, rather than leaving a year out unseen.
std::vector<YearFile> registerFiles(const QString& folder);

// A line of the all-years list: the card's line and position, and the year
// and file it was found in.
struct YearEntry {
    QString year;
    QString path;
    ListEntry entry;
};

inline const QByteArray& entryLine(const YearEntry& e)
{
    return e.entry.line;
}
inline int entryYear(const YearEntry& e)
{
    return e.year.toInt();
}

struct YearSearchResult {
    std::vector<YearEntry> entries; // newest year first, within a year in list order
    QStringList unreadable;         // names of the files that could not be read, newest first
};

// Runs `filter` over every register file of `folder`. A file that cannot be
// opened or read is named in `unreadable`; the lines it gave before failing
// stay, as they do in the search of one year, and the other years are still
// read. JobCancelled goes on to the caller when `job` stops the search.
YearSearchResult searchAllYears(const QString& folder, const CardFilter& filter, Job* job = nullptr);
