#include "XlsxExport.h"

#include "SpreadsheetGrid.h"
#include "storage/AtomicFile.h"
#include "storage/FieldCodec.h"
#include "storage/Job.h"
#include "storage/StorageError.h"
#include "storage/Win1252.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>

namespace {

// The office suites' default font draws a digit 7 pixels wide, and a column
// of n characters is 7n + 5 pixels wide: the spreadsheet's pixel widths in the
// units a workbook counts in.
double characterWidth(int pixels)
{
    constexpr double kDigit = 7.0;
    constexpr double kPadding = 5.0;
    return pixels > kPadding ? (pixels - kPadding) / kDigit : 0.0;
}

[[noreturn]] void fail(const QString& what, lxw_error error)
{
    throw StorageError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// A workbook escapes a character as "_xHHHH_" (the library does so for the
// control characters); a text that only looks like such an escape would be
// read back as the character it names.
bool looksLikeEscape(QStringView text, qsizetype at)
{
    if (at + 7 > text.size() || text[at + 1] != u'x' || text[at + 6] != u'_') return false;
    for (qsizetype i = at + 2; i < at + 6; ++i)
        if (!isHex(text[i])) return false;
    return true;
}

bool needsEscape(char16_t u)
{
    // NUL would end the library's string; the two non-characters have no
    // place in XML.
    return u == 0 || u == 0xFFFE || u == 0xFFFF;
}

// The cell text, trimmed as the spreadsheet trims it, in UTF-8 for the
// library, with what it would lose escaped.
QByteArray workbookText(QStringView text)
{
    text = field::trimmedView(text);
    bool plain = true;
    for (const QChar c : text)
        if (c == u'_' || needsEscape(c.unicode())) plain = false;
    if (plain) return text.toUtf8();

    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'_' && looksLikeEscape(text, i))
            out += QStringLiteral("_x005F_");
        else if (needsEscape(u))
            out += QString::asprintf("_x%04X_", unsigned(u));
        else
            out += text[i];
    }
    return out.toUtf8();
}

// The workbook being put together; closing it writes the file, and a workbook
// given up on a failure is closed all the same, for its memory.
class Book final {
public:
    Book(const QByteArray& file, lxw_workbook_options& options)
        : m_book(workbook_new_opt(file.constData(), &options))
    {
        if (!m_book) throw StorageError(QStringLiteral("cannot start the workbook"));
    }
    ~Book()
    {
        if (m_book) workbook_close(m_book);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    lxw_workbook* get() const { return m_book; }

    void close()
    {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR) fail(QStringLiteral("cannot write the workbook"), error);
    }

private:
    lxw_workbook* m_book;
};

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR) fail(QStringLiteral("cannot fill the workbook"), error);
}

// The sheet of `grid` into the scratch file `file`.
void buildWorkbook(const QByteArray& file, QByteArray scratch, const SheetFormat& format,
                   const QString& worksheetName, const QAbstractItemModel& grid, Job* job)
{
    lxw_workbook_options options{};
    // Rows go to disk as they are written: an archive of any size costs no
    // more memory than one row. Cell texts are then stored in their cells.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratch.data();
    Book book(file, options);

    const QByteArray name = workbookText(worksheetName);
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), name.constData());
    if (!sheet) throw StorageError(QStringLiteral("cannot name the worksheet %1").arg(worksheetName));

    // The built-in text number format ("@"): the cell holds its text, never
    // a value.
    constexpr uint8_t kTextFormat = 49;
    lxw_format* text = workbook_add_format(book.get());
    format_set_num_format_index(text, kTextFormat);
    lxw_format* header = workbook_add_format(book.get());
    format_set_num_format_index(header, kTextFormat);
    format_set_bold(header);

    const int columns = static_cast<int>(format.columns.size());
    const int rows = grid.rowCount();
    for (int c = 0; c < columns; ++c)
        check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                   characterWidth(format.columns[c].sheetWidth), text));
    worksheet_freeze_panes(sheet, 1, 0);
    if (columns > 0)
        check(worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows),
                                   static_cast<lxw_col_t>(columns - 1)));

    for (int c = 0; c < columns; ++c)
        check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                                     workbookText(format.columns[c].sheetHeader).constData(), header));

    // An archive grid hands over its texts as the file holds them.
    const auto* archiveGrid = qobject_cast<const ArchiveGridModel*>(&grid);
    if (archiveGrid && &archiveGrid->format() != &format) archiveGrid = nullptr;
    Job::begin(job, rows);
    for (int r = 0; r < rows; ++r) {
        Job::step(job);
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (int c = 1; c <= columns; ++c) {
            QString cell;
            const std::optional<QByteArrayView> stored =
                archiveGrid ? archiveGrid->storedCell(r, c) : std::nullopt;
            if (stored)
                cell = win1252::decode(stored->data(), stored->size());
            else
                cell = grid.data(grid.index(r, c), Qt::DisplayRole).toString();
            const QByteArray utf8 = workbookText(cell);
            const auto col = static_cast<lxw_col_t>(c - 1);
            // An empty cell keeps the text format, for what is typed into it.
            check(utf8.isEmpty() ? worksheet_write_blank(sheet, row, col, text)
                                 : worksheet_write_string(sheet, row, col, utf8.constData(), text));
        }
    }
    // Closing zips every piece of the workbook: seconds for a large one.
    Job::runAside(job, [&book] { book.close(); });
}

// The finished scratch file in the place of `path`, whole or not at all.
void publish(const QString& scratchFile, const QString& path, Job* job)
{
    QFile in(scratchFile);
    if (!in.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("cannot read the workbook back: %1").arg(in.errorString()));
    AtomicFile out(path);
    out.begin();
    constexpr qint64 kChunk = 1 << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
    for (;;) {
        const qint64 n = in.read(buffer.get(), kChunk);
        if (n < 0)
            throw StorageError(QStringLiteral("cannot read the workbook back: %1").arg(in.errorString()));
        if (n == 0) break;
        if (job) job->poll();
        if (out.write(buffer.get(), n) != n)
            throw StorageError(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
    }
    Job::runAside(job, [&out] { out.sync(); });
    out.commit();
}

} // namespace

QString workbookFileName(const SheetFormat& format)
{
    const qsizetype dot = format.fileName.lastIndexOf(QLatin1Char('.'));
    return format.fileName.left(dot < 0 ? format.fileName.size() : dot) + QStringLiteral(".xlsx");
}

void writeWorkbook(const QString& path, const SheetFormat& format, const QString& worksheetName,
                   const QAbstractItemModel& grid, Job* job)
{
    // The library writes the workbook under a name of its own choosing and
    // keeps its pieces in temporary files: both in a folder of our own, gone
    // when done whatever happens.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw StorageError(QStringLiteral("cannot make a scratch folder: %1").arg(scratch.errorString()));
    const QString scratchFile = scratch.filePath(QStringLiteral("workbook.xlsx"));
    buildWorkbook(QFile::encodeName(scratchFile), QFile::encodeName(scratch.path()), format, worksheetName,
                  grid, job);
    publish(scratchFile, path, job);
}
