/*
 * Builds each archive's spreadsheet format once and writes a grid as a Windows-1252 HTML table
 * with Office worksheet markup. writeSpreadsheetFile wraps writeSpreadsheet in an AtomicFile and
 * calls commit only after the whole sheet is written and synced. writeSpreadsheet drives one
 * SpreadsheetWriter through begin, then beginRow, one cell per format column and endRow for each
 * row, then finish. The writer collects bytes in its own buffer, escapes '&', '<' and '>', turns
 * characters outside the code page into numeric references, and writes to the device when a piece
 * does not fit and at finish. An ArchiveGridModel built on the same format hands over its stored
 * bytes, which skip conversion.
 */
#include "SpreadsheetFormat.h"

#include "SpreadsheetGrid.h"
#include "archives/ArchiveDefinition.h"
#include "storage/AtomicFile.h"
#include "storage/FieldCodec.h"
#include "storage/Job.h"
#include "storage/StorageError.h"
#include "storage/Win1252.h"

#include <QAbstractItemModel>
#include <QIODevice>

#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The archive's export columns, in their order.
SheetFormat makeFormat(SheetKind kind, const archives::ArchiveDefinition& archive, const char* fileName,
                       const char* worksheet)
{
    const RecordLayout& layout = archive.layout();
    // The sheet header falls back to the grid header when the definition gives none; the last
    // member is the index of the row's field in the record layout.
    SheetFormat f{kind, &layout, QString::fromUtf8(fileName), QString::fromUtf8(worksheet), {}};
    for (const archives::FieldRow* r : archive.sheetRows()) {
        const archives::ExportColumn& c = r->sheet;
        f.columns.append({QString::fromUtf8(c.gridHeader), c.gridWidth, c.readOnly,
                          QString::fromUtf8(c.sheetHeader ? c.sheetHeader : c.gridHeader), c.sheetWidth,
                          layout.indexOf(r->name())});
    }
    return f;
}

const SheetFormat& registerFormat()
{
    // The format is built on the first call and is the same object on every later call;
    // writeSpreadsheet compares formats by address, so a copy would not match.
    static const SheetFormat f =
        makeFormat(SheetKind::Register, archives::mailRegister(), "Protocollo.xls", "Protocollo Posta");
    return f;
}

const SheetFormat& deedsFormat()
{
    static const SheetFormat f =
        makeFormat(SheetKind::Deeds, archives::deeds(), "Atti.xls", "Atti e Scritture");
    return f;
}

const SheetFormat& documentsFormat()
{
    static const SheetFormat f =
        makeFormat(SheetKind::Documents, archives::documents(), "Altri_Documenti.xls", "Altri Documenti");
    return f;
}

// The opening of the document up to the worksheet name, and from the name to
// the end of the head.
constexpr char kOpening[] = "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                            "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                            "xmlns=\"http://www.w3.org/TR/REC-html40\">"
                            "<head>"
                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                            "<!--[if gte mso 9]><xml>"
                            "<x:ExcelWorkbook>"
                            "<x:ExcelWorksheets>"
                            "<x:ExcelWorksheet>"
                            "<x:Name>";

constexpr char kAfterName[] = "</x:Name>"
                              "<x:WorksheetOptions>"
                              "<x:Selected/>"
                              "<x:Panes>"
                              "<x:Pane>"
                              "<x:Number>1</x:Number>"
                              "<x:ActiveRow>3</x:ActiveRow>"
                              "</x:Pane>"
                              "</x:Panes>"
                              "<x:ProtectContents>False</x:ProtectContents>"
                              "<x:ProtectObjects>False</x:ProtectObjects>"
                              "<x:ProtectScenarios>False</x:ProtectScenarios>"
                              "</x:WorksheetOptions>"
                              "</x:ExcelWorksheet>"
                              "</x:ExcelWorksheets>"
                              "</x:ExcelWorkbook>"
                              "</xml><![endif]-->";

constexpr char kHeadEnd[] = "</head><body><table x:str>";
constexpr char kHeaderCell[] = "<td style=\"text-align: left; font-weight: bold;\" width=";
constexpr char kDataCell[] = "<td class=\"txt\" style=\"text-align: left;\">";
constexpr char kClosing[] = "</table></body></html>";

// Output gathers in this 1 MiB buffer before each write to the device.
constexpr qsizetype kBufferSize = 1 << 20;
// "&amp;" is the longest text a byte can become.
constexpr qsizetype kLongestEntity = 5;

// Drops bytes up to 0x20, that is spaces and control codes, from both ends; an all-blank field
// becomes empty.
QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 0x20)
        --end;
    return bytes.sliced(begin, end - begin);
}

// Called only with a byte at which markupFreeRun stopped, so the default case stands for '>'.
QByteArrayView entityFor(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    default:
        return "&gt;";
    }
}

// The bytes up to '>' that are written as entities.
constexpr auto kMarkup = [] {
    // The table is indexed only after the byte is checked to be at most '>', which keeps higher
    // bytes inside its bounds.
    std::array<bool, '>' + 1> m{};
    m['&'] = m['<'] = m['>'] = true;
    return m;
}();

// How many bytes from `p` on are free of '&', '<' and '>': sixteen looked
// at in one go.
inline qsizetype markupFreeRun(const unsigned char* p, const unsigned char* end)
{
    const unsigned char* s = p;
#ifdef __SSE2__
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    // Each pass compares sixteen bytes against the three marks; movemask gives one bit per byte,
    // and the lowest set bit is the first hit. A hit at byte 3 of the second block returns 16 + 3
    // = 19.
    for (; end - s >= 16; s += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)), _mm_cmpeq_epi8(v, gt));
        if (const int mask = _mm_movemask_epi8(hits)) return (s - p) + std::countr_zero(unsigned(mask));
    }
#endif
    // The tail shorter than sixteen bytes, or every byte when SSE2 is absent, is checked one byte
    // at a time.
    for (; s != end; ++s) {
        if (*s <= '>' && kMarkup[*s]) break;
    }
    return s - p;
}

} // namespace

// Documents, and any value not matched above, get the documents format.
const SheetFormat& sheetFormat(SheetKind kind)
{
    switch (kind) {
    case SheetKind::Register:
        return registerFormat();
    case SheetKind::Deeds:
        return deedsFormat();
    case SheetKind::Documents:
        break;
    }
    return documentsFormat();
}

const QByteArray SpreadsheetWriter::kCellClass = QByteArrayLiteral("txt");
// Every data cell has class txt, and this style gives that class the text number format, so
// spreadsheet programs keep the texts as written instead of reading numbers or dates into them.
const QByteArray SpreadsheetWriter::kStyle =
    QByteArrayLiteral("<style>.txt{mso-number-format:\"\\@\";}</style>");

SpreadsheetWriter::SpreadsheetWriter(QIODevice& out)
    : m_out(out), m_buffer(std::make_unique_for_overwrite<char[]>(kBufferSize)), m_at(m_buffer.get()),
      m_end(m_buffer.get() + kBufferSize)
{
}

SpreadsheetWriter::~SpreadsheetWriter() = default;

void SpreadsheetWriter::flush()
{
    // m_at is reset only after a complete write; a short write throws and leaves the buffer as it
    // was.
    const qint64 pending = m_at - m_buffer.get();
    if (pending == 0) return;
    if (m_out.write(m_buffer.get(), pending) != pending)
        throw StorageError(QStringLiteral("cannot write the spreadsheet: %1").arg(m_out.errorString()));
    m_at = m_buffer.get();
}

void SpreadsheetWriter::reserve(qsizetype bytes)
{
    if (m_end - m_at >= bytes) return;
    flush();
    // Still too small after flushing: the piece exceeds the buffer, which is replaced by one of
    // exactly that size and keeps that size for later pieces.
    if (m_end - m_at < bytes) {
        // A piece larger than the whole buffer: a buffer to match.
        m_buffer = std::make_unique_for_overwrite<char[]>(bytes);
        m_at = m_buffer.get();
        m_end = m_at + bytes;
    }
}

void SpreadsheetWriter::put(QByteArrayView bytes)
{
    reserve(bytes.size());
    std::memcpy(m_at, bytes.data(), static_cast<size_t>(bytes.size()));
    m_at += bytes.size();
}

void SpreadsheetWriter::putEscaped(QByteArrayView cp1252)
{
    // Room is reserved for the worst case, every byte an entity, so the loop copies straight into
    // the buffer without further checks; "a<b" reserves 15 and writes the 6 bytes a&lt;b.
    reserve(cp1252.size() * kLongestEntity);
    const auto* p = reinterpret_cast<const unsigned char*>(cp1252.data());
    const auto* const end = p + cp1252.size();
    char* out = m_at;
    for (;;) {
        // Whole runs free of markup, then the entity that ends the run.
        const qsizetype run = markupFreeRun(p, end);
        std::memcpy(out, p, static_cast<size_t>(run));
        out += run;
        p += run;
        if (p == end) break;
        const QByteArrayView entity = entityFor(static_cast<char>(*p++));
        std::memcpy(out, entity.data(), static_cast<size_t>(entity.size()));
        out += entity.size();
    }
    m_at = out;
}

void SpreadsheetWriter::putEscaped(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // ASCII passes unchanged and other characters go through the code page; a '?' that did not
        // come from '?' itself means the character has no byte there.
        const unsigned char b = u < 0x80 ? static_cast<unsigned char>(u) : win1252::fromUnicode(u);
        if (b != '?' || u == u'?') {
            bytes.append(static_cast<char>(b));
            continue;
        }
        // Not in the code page: a numeric reference keeps the character.
        char32_t code = u;
        // A surrogate pair becomes one reference for the whole code point, U+1F600 as &#128512;; a
        // surrogate without its partner is written as '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(u)) {
            bytes.append('?');
            continue;
        }
        // Written past the escaping below: its '&' starts an entity.
        putEscaped(QByteArrayView(bytes));
        bytes.clear();
        put("&#");
        // U+4E2D, which is not in the code page, is written as &#20013;.
        put(QByteArray::number(static_cast<quint32>(code)));
        put(";");
    }
    putEscaped(QByteArrayView(bytes));
}

void SpreadsheetWriter::begin(const QString& worksheetName, const QVector<SheetColumn>& columns)
{
    // The worksheet name and each header are escaped; widths go in as plain numbers, giving
    // width=120> for a width of 120.
    put(kOpening);
    putEscaped(QStringView(worksheetName));
    put(kAfterName);
    put(kStyle);
    put(kHeadEnd);
    put("<tr>");
    for (const SheetColumn& c : columns) {
        put(kHeaderCell);
        put(QByteArray::number(c.sheetWidth));
        put(">");
        putEscaped(QStringView(c.sheetHeader));
        put("</td>");
    }
    put("</tr>");
}

void SpreadsheetWriter::beginRow()
{
    put("<tr>");
}

void SpreadsheetWriter::cell(QStringView text)
{
    put(kDataCell);
    putEscaped(field::trimmedView(text));
    put("</td>");
}

void SpreadsheetWriter::cell(QByteArrayView cp1252)
{
    static constexpr QByteArrayView kOpen(kDataCell);
    static constexpr QByteArrayView kClose("</td>");
    // Stored bytes are already in the code page, so they skip conversion and are only trimmed and
    // escaped.
    const QByteArrayView text = trimmedBytes(cp1252);
    // Room for the whole cell at once; the pieces then only copy.
    reserve(kOpen.size() + text.size() * kLongestEntity + kClose.size());
    std::memcpy(m_at, kOpen.data(), static_cast<size_t>(kOpen.size()));
    m_at += kOpen.size();
    putEscaped(text);
    std::memcpy(m_at, kClose.data(), static_cast<size_t>(kClose.size()));
    m_at += kClose.size();
}

void SpreadsheetWriter::endRow()
{
    put("</tr>");
}

void SpreadsheetWriter::finish()
{
    // The destructor writes nothing, so output still in the buffer reaches the device only through
    // this flush.
    put(kClosing);
    flush();
}

void writeSpreadsheetFile(const QString& path, const SheetFormat& format, const QString& worksheetName,
                          const QAbstractItemModel& grid, Job* job)
{
    AtomicFile file(path);
    // An exception while writing or syncing leaves commit unreached.
    file.begin();
    writeSpreadsheet(file, format, worksheetName, grid, job);
    // A large sheet takes seconds to reach the disk.
    Job::runAside(job, [&file] { file.sync(); });
    file.commit();
}

void writeSpreadsheet(QIODevice& out, const SheetFormat& format, const QString& worksheetName,
                      const QAbstractItemModel& grid, Job* job)
{
    SpreadsheetWriter writer(out);
    writer.begin(worksheetName, format.columns);
    const int columns = static_cast<int>(format.columns.size());
    const int rows = grid.rowCount();
    // An archive grid hands over its texts as the file holds them.
    const auto* archiveGrid = qobject_cast<const ArchiveGridModel*>(&grid);
    // Stored texts are used only when the grid was built on this very format object; otherwise
    // every cell goes through its display text.
    if (archiveGrid && &archiveGrid->format() != &format) archiveGrid = nullptr;
    Job::begin(job, rows);
    const auto cellOf = [&writer](QByteArrayView stored) { writer.cell(stored); };
    // Whole rows need exactly one grid column per format column plus column 0; when
    // forEachStoredCell reports false, the row is written cell by cell below.
    const bool wholeRows = archiveGrid && archiveGrid->columnCount() == columns + 1;
    for (int r = 0; r < rows; ++r) {
        Job::step(job);
        writer.beginRow();
        if (wholeRows && archiveGrid->forEachStoredCell(r, cellOf)) {
            writer.endRow();
            continue;
        }
        // Column 0, the card's position, is never written; each cell uses the model's stored bytes
        // where there are some, and otherwise its display text, which cell trims.
        for (int c = 1; c <= columns; ++c) {
            if (archiveGrid) {
                if (const auto stored = archiveGrid->storedCell(r, c)) {
                    writer.cell(*stored);
                    continue;
                }
            }
            writer.cell(QStringView(grid.data(grid.index(r, c), Qt::DisplayRole).toString()));
        }
        writer.endRow();
    }
    writer.finish();
}
