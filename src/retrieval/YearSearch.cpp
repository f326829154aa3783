/*
 * Finds each year's register file in a folder and runs one card filter over all of them.
 * registerFiles lists the matching names newest first. searchAllYears then reads each file in turn
 * with collectLines, sorts that year's matches with sortEntries and appends them tagged with year
 * and path, so lines of different years never interleave.
 */
#include "YearSearch.h"

#include "CardSearch.h"
#include "archives/ArchiveDefinition.h"
#include "storage/ArchiveFile.h"
#include "storage/StorageError.h"

#include <QDir>

#include <algorithm>

namespace {

bool isYearFileName(const QString& name)
{
    const QString suffix = archives::mailRegister().fileName();
    // The name must be exactly four characters longer than the suffix and end with it, so a
    // five-digit or three-digit prefix is refused before the digits are checked.
    if (name.size() != 4 + suffix.size() || !name.endsWith(suffix)) return false;
    return std::all_of(name.begin(), name.begin() + 4, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::vector<YearFile> registerFiles(const QString& folder)
{
    const QDir dir(folder);
    // System lists dangling links as well, so that those too are named.
    const QStringList names = dir.entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name | QDir::Reversed);
    std::vector<YearFile> files;
    for (const QString& name : names) {
        if (isYearFileName(name)) files.push_back(YearFile{name.left(4), dir.filePath(name)});
    }
    return files;
}

YearSearchResult searchAllYears(const QString& folder, const CardFilter& filter, Job* job)
{
    YearSearchResult result;
    const LineFormat& format = lines::registerLine();
    const auto accept = [&filter](const char* record) { return filter.accepts(record); };
    std::vector<ListEntry> found;
    for (const YearFile& file : registerFiles(folder)) {
        // found is reused per year so that each year's lines are sorted on their own.
        found.clear();
        try {
            ArchiveFile archive;
            archive.open(file.path, archives::mailRegister().recordSize());
            collectLines(archive, format, accept, found, job);
            archive.close();
        } catch (const StorageError&) {
            // The name is rebuilt from the year and the register's file name rather than taken
            // from the path.
            result.unreadable.append(archives::mailRegister().fileName(file.year));
        }
        sortEntries(found, job);
        for (ListEntry& e : found)
            result.entries.push_back(YearEntry{file.year, file.path, std::move(e)});
    }
    return result;
}
