/*
 * Checks the archives of a program folder without changing them, and turns the findings into
 * report lines. Checker reads the deeds archive, the documents archive and every register year
 * card by card. It records field faults and, for yearly archives, collects protocol numbers to
 * find duplicates and gaps. Attachment names met along the way are gathered across all archives
 * and compared with the attachments folder at the end. lines renders a Report in Italian. cutTail
 * separately saves the bytes past the last whole card to a dated copy and cuts them, but only
 * while they still have the length the report saw.
 */
#include "IntegrityCheck.h"

#include "Attachments.h"
#include "archives/ArchiveDefinition.h"
#include "storage/ArchiveFile.h"
#include "storage/AtomicFile.h"
#include "storage/FieldCodec.h"
#include "storage/ParallelScan.h"
#include "storage/StorageError.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace integrity {
namespace {

// Bytes Windows-1252 gives no character.
constexpr std::array<unsigned char, 5> kUndefined{0x81, 0x8D, 0x8F, 0x90, 0x9D};

// Appends "/" only when it is missing, so that m_folder + fileName forms a path either way.
QString folderWithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The field as the report names it: its caption, or for a field without one
// its column header, or for the hidden labels of the extra attachments the
// captions their dialog shows.
QString captionOf(const archives::FieldRow& row)
{
    if (*row.caption) return QString::fromUtf8(row.caption);
    if (row.sheet.gridHeader) return QString::fromUtf8(row.sheet.gridHeader);
    const QString name = row.name();
    // The slot is the number in the last two characters: "lblFile02" gives 2 and the caption "Nome
    // 2° file allegato:". A name that does not end in a positive number gets no slot and is shown
    // as it stands.
    const QString slot = name.right(2).toInt() > 0 ? QString::number(name.right(2).toInt()) : QString();
    if (!slot.isEmpty() && name.startsWith(QLatin1String("lblFile")))
        return QStringLiteral("Nome %1\u00B0 file allegato:").arg(slot);
    if (!slot.isEmpty() && name.startsWith(QLatin1String("lblDesc")))
        return QStringLiteral("Descrizione %1\u00B0 file allegato:").arg(slot);
    return name;
}

// A date converts when it is dd/mm/yyyy and names a real day.
bool isDate(const QString& text)
{
    // The shape is checked first, so the numbers parsed below come from digits only.
    if (text.size() != 10 || text[2] != u'/' || text[5] != u'/') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (text[i] < u'0' || text[i] > u'9') return false;
    }
    // QDate rejects days that do not exist, so "31/02/2024" fails even though its shape is right.
    return QDate(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt()).isValid();
}

// The number a protocol number begins with ("12" of "12/2026"), if any.
std::optional<std::int64_t> leadingNumber(const QString& text)
{
    std::int64_t value = 0;
    qsizetype i = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        // Refuses before the multiplication would pass the int64 maximum; a digit run that long
        // yields no number, and the card takes no part in the duplicate and gap check.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    // No leading digit, as in "" or "/2026", gives no number.
    if (i == 0) return std::nullopt;
    return value;
}

// Two uppercase hex digits per byte, joined by spaces: {0x81, 0x9D} gives "81 9D".
QString hexBytes(const QList<unsigned char>& bytes)
{
    QStringList out;
    for (unsigned char b : bytes)
        out.append(QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
    return out.join(QLatin1Char(' '));
}

// One card field that names an attachment: the archive file, the card position, the field's row,
// and the name it holds.
struct AttachmentUse {
    QString fileName;
    std::int64_t position;
    const archives::FieldRow* row;
    QString name;
};

// Used for one run: m_uses fills while the archives are checked, and checkAttachments reads it
// last.
class Checker final {
public:
    explicit Checker(const QString& programFolder) : m_folder(folderWithSeparator(programFolder)) {}

    Report run()
    {
        Report report;
        check(archives::deeds(), archives::deeds().fileName(), report);
        check(archives::documents(), archives::documents().fileName(), report);
        for (const QString& name : registerYears())
            check(archives::mailRegister(), name, report);
        checkAttachments(report);
        return report;
    }

private:
    // Keeps the entries whose first four characters are digits and whose whole name equals the
    // register's file name for that year; QDir::Name makes the result sorted by name.
    QStringList registerYears() const
    {
        const archives::ArchiveDefinition& reg = archives::mailRegister();
        QStringList names;
        const QStringList entries =
            QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& entry : entries) {
            const QString year = entry.left(4);
            const bool digits = year.size() == 4 && std::all_of(year.begin(), year.end(), [](QChar c) {
                                    return c >= u'0' && c <= u'9';
                                });
            if (digits && entry == reg.fileName(year)) names.append(entry);
        }
        return names;
    }

    void check(const archives::ArchiveDefinition& definition, const QString& fileName, Report& report)
    {
        const QString path = m_folder + fileName;
        // Opening a missing archive would create it, and the check changes nothing.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return;
        ArchiveReport archive;
        archive.fileName = fileName;
        archive.path = path;
        archive.recordSize = definition.recordSize();
        archive.yearly = definition.yearly();
        QMap<std::int64_t, QList<std::int64_t>> numbers;
        // Lets a failed archive drop the attachment uses it added, leaving those of earlier
        // archives.
        const qsizetype usesBefore = m_uses.size();
        try {
            ArchiveFile file;
            file.open(path, definition.recordSize());
            archive.tailBytes = file.tail().size();
            // The number field is looked up only in yearly archives; -1 is never used, because the
            // lambda reads it only when `yearly` is set.
            const int numberField =
                archive.yearly ? definition.layout().indexOf(QStringLiteral("txtNumero")) : -1;
            // Checked on a thread of their own while the next cards are read.
            scanAlongside(file, nullptr, [&](const char* record, std::int64_t position) {
                checkRecord(definition, record, position, archive);
                if (archive.yearly) {
                    const char* src = record + definition.layout().offset(numberField);
                    if (const auto n =
                            leadingNumber(field::load(src, definition.layout().field(numberField).width)))
                        numbers[*n].append(position);
                }
            });
            // Taken after the scan from the file itself, not counted from the callbacks.
            archive.cards = file.count();
            file.close();
        } catch (const StorageError& e) {
            // What was read before the failure may be wrong; only the failure is reported.
            m_uses.resize(usesBefore);
            ArchiveReport unreadable;
            unreadable.fileName = fileName;
            unreadable.path = path;
            unreadable.recordSize = definition.recordSize();
            unreadable.yearly = definition.yearly();
            unreadable.error = QString::fromLocal8Bit(e.what());
            report.archives.append(unreadable);
            return;
        }
        // QMap iterates in ascending number order. For numbers 1, 2, 2 and 5, number 2 is a
        // duplicate with its two positions, and 3 to 4 is one gap. Numbers below the smallest
        // present one are never reported as gaps.
        std::optional<std::int64_t> previous;
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
            if (it.value().size() > 1) archive.duplicates.append({it.key(), it.value()});
            if (previous && it.key() > *previous + 1) archive.gaps.append({*previous + 1, it.key() - 1});
            previous = it.key();
        }
        report.archives.append(archive);
    }

    // Byte 0 of each field holds its length, and the text follows it.
    void checkRecord(const archives::ArchiveDefinition& definition, const char* record, std::int64_t position,
                     ArchiveReport& archive)
    {
        const RecordLayout& layout = definition.layout();
        for (int i = 0; i < layout.fieldCount(); ++i) {
            const archives::FieldRow& row = definition.rows()[static_cast<size_t>(i)];
            const int width = row.width;
            const char* src = record + layout.offset(i);
            const int length = static_cast<unsigned char>(src[0]);
            // A length beyond the width is reported, and then only `width` bytes are scanned, so
            // the scan never reads past the field.
            if (length > width)
                archive.lengthBeyondWidth.append(
                    {position, row.name(), captionOf(row), QStringLiteral("%1 > %2").arg(length).arg(width)});
            QList<unsigned char> undefined;
            // Each undefined byte value is listed once per field, however often it occurs.
            for (int k = 1; k <= std::min(length, width); ++k) {
                const auto byte = static_cast<unsigned char>(src[k]);
                if (std::find(kUndefined.begin(), kUndefined.end(), byte) != kUndefined.end() &&
                    !undefined.contains(byte))
                    undefined.append(byte);
            }
            if (!undefined.isEmpty())
                archive.undefinedBytes.append({position, row.name(), captionOf(row), hexBytes(undefined)});
            QString& text = m_text;
            field::loadInto(text, src, width);
            // A non-empty date field must be dd/mm/yyyy and a real day; an empty one passes.
            if (row.date && !text.isEmpty() && !isDate(text))
                archive.badDates.append({position, row.name(), captionOf(row), text});
            // Only non-empty names are recorded, so an empty attachment field is never reported as
            // missing.
            if (isAttachmentName(row) && !text.isEmpty())
                m_uses.append({archive.fileName, position, &row, text});
        }
    }

    // The fields whose text is matched against the files of the attachments folder.
    static bool isAttachmentName(const archives::FieldRow& row)
    {
        static const QSet<QString> names = {QStringLiteral("txtCopia"), QStringLiteral("lblFile01"),
                                            QStringLiteral("lblFile02"), QStringLiteral("lblFile03")};
        return names.contains(row.name());
    }

    void checkAttachments(Report& report)
    {
        const QString folder = attachments::folderPath(m_folder);
        QSet<QString> files;
        // Files only, hidden and system ones included; subfolders are neither matched nor reported
        // as orphans.
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& entry : entries)
            files.insert(entry.fileName());
        QSet<QString> named;
        for (const AttachmentUse& use : m_uses) {
            named.insert(use.name);
            // A name that is not a plain file name is reported as missing even when an entry of
            // that text exists.
            if (!attachments::isPlainFileName(use.name) || !files.contains(use.name))
                report.missingAttachments.append(
                    {use.fileName, use.position, use.row->name(), captionOf(*use.row), use.name});
        }
        // A file may be named only by the cards of an archive that could not be read.
        const bool allRead = std::all_of(report.archives.cbegin(), report.archives.cend(),
                                         [](const ArchiveReport& a) { return a.error.isEmpty(); });
        if (!allRead) return;
        // Every file that no card names, in name order.
        for (const QFileInfo& entry : entries) {
            if (!named.contains(entry.fileName())) report.orphanFiles.append(entry.fileName());
        }
    }

    QString m_folder;
    // Filled by checkRecord across all archives of the run, and read by checkAttachments.
    QList<AttachmentUse> m_uses;
    // The text of the field at hand, its storage reused from field to field.
    QString m_text;
};

// The common prefix of a field fault: archive file, card position, and field caption in quotes.
QString cardLine(const QString& fileName, const FieldFault& fault)
{
    return QStringLiteral("%1, scheda %2, campo \"%3\": ")
        .arg(fileName)
        .arg(fault.position)
        .arg(fault.caption);
}

QString positionsText(const QList<std::int64_t>& positions)
{
    QStringList out;
    for (std::int64_t p : positions)
        out.append(QString::number(p));
    return out.join(QStringLiteral(", "));
}

} // namespace

// An unreadable file counts once, and leftover tail bytes count once however many there are; every
// listed fault counts one. Two bad dates plus 37 tail bytes make 3.
int ArchiveReport::faultCount() const
{
    const int unreadable = error.isEmpty() ? 0 : 1;
    const int tail = tailBytes > 0 ? 1 : 0;
    return unreadable + tail +
           static_cast<int>(lengthBeyondWidth.size() + undefinedBytes.size() + badDates.size() +
                            duplicates.size() + gaps.size());
}

int Report::faultCount() const
{
    int total = static_cast<int>(missingAttachments.size() + orphanFiles.size());
    for (const ArchiveReport& a : archives)
        total += a.faultCount();
    return total;
}

Report check(const QString& programFolder)
{
    return Checker(programFolder).run();
}

QStringList lines(const Report& report)
{
    QStringList out;
    for (const ArchiveReport& a : report.archives) {
        // An unreadable archive gets this single line; its fault lists stay empty, because check
        // appends it without them.
        if (!a.error.isEmpty()) {
            out.append(QStringLiteral("%1: il file non può essere letto.").arg(a.fileName));
            continue;
        }
        // Singular wording for exactly one card.
        out.append(a.cards == 1 ? QStringLiteral("%1: 1 scheda.").arg(a.fileName)
                                : QStringLiteral("%1: %2 schede.").arg(a.fileName).arg(a.cards));
        if (a.tailBytes > 0)
            out.append(QStringLiteral("%1: la dimensione del file non è un multiplo della scheda; "
                                      "gli ultimi %2 byte non formano una scheda e non sono contati.")
                           .arg(a.fileName)
                           .arg(a.tailBytes));
        for (const FieldFault& f : a.lengthBeyondWidth)
            out.append(
                cardLine(a.fileName, f) +
                QStringLiteral("il byte di lunghezza supera l'ampiezza del campo (%1).").arg(f.detail));
        for (const FieldFault& f : a.undefinedBytes)
            out.append(cardLine(a.fileName, f) +
                       QStringLiteral("caratteri non definiti in Windows-1252 (byte %1).").arg(f.detail));
        for (const FieldFault& f : a.badDates)
            out.append(cardLine(a.fileName, f) +
                       QStringLiteral("la data \"%1\" non è valida.").arg(f.detail));
        for (const DuplicateNumber& d : a.duplicates)
            out.append(QStringLiteral("%1: il numero di protocollo %2 è dato a più schede (%3).")
                           .arg(a.fileName)
                           .arg(d.number)
                           .arg(positionsText(d.positions)));
        for (const NumberGap& g : a.gaps) {
            // A gap of one number is worded as a single missing number.
            if (g.first == g.last)
                out.append(
                    QStringLiteral("%1: manca il numero di protocollo %2.").arg(a.fileName).arg(g.first));
            else
                out.append(QStringLiteral("%1: mancano i numeri di protocollo da %2 a %3.")
                               .arg(a.fileName)
                               .arg(g.first)
                               .arg(g.last));
        }
    }
    for (const MissingAttachment& m : report.missingAttachments)
        out.append(QStringLiteral("%1, scheda %2, campo \"%3\": il file allegato \"%4\" non si trova in %5.")
                       .arg(m.fileName)
                       .arg(m.position)
                       .arg(m.caption, m.name, attachments::kFolderName));
    for (const QString& name : report.orphanFiles)
        out.append(QStringLiteral("%1: il file \"%2\" non è indicato da nessuna scheda.")
                       .arg(attachments::kFolderName, name));
    if (report.clean())
        out.append(QStringLiteral("Nessun problema rilevato negli archivi."));
    else
        out.append(QStringLiteral("Problemi rilevati: %1.").arg(report.faultCount()));
    return out;
}

// The archive's own path followed by ".coda-" and the moment, down to the second.
QString tailCopyPath(const QString& path, const QDateTime& when)
{
    return path + QStringLiteral(".coda-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// Outcomes: Changed when the file is missing, the expected length is not positive, or the tail no
// longer has the expected length; Cut when the tail was copied and removed; Failed with the
// storage error otherwise.
CutResult cutTail(const QString& path, int recordSize, std::int64_t expectedLength, const QDateTime& when)
{
    CutResult result;
    result.copyPath = tailCopyPath(path, when);
    // Opening a missing archive would create it.
    if (expectedLength <= 0 || !QFileInfo(path).isFile()) {
        result.outcome = CutOutcome::Changed;
        return result;
    }
    try {
        ArchiveFile file;
        file.open(path, recordSize);
        // Held while the tail is read, copied and cut, so that no other copy of the program can
        // save a card between the length check and the cut.
        const ArchiveFile::WriteLock lock(file);
        const QByteArray tail = file.tail();
        if (tail.size() != expectedLength) {
            result.outcome = CutOutcome::Changed;
            return result;
        }
        // An earlier copy is never replaced: it may be the only one of its bytes.
        if (QFileInfo(result.copyPath).exists() || QFileInfo(result.copyPath).isSymLink())
            throw StorageError(QStringLiteral("%1 already exists").arg(result.copyPath));
        // The copy is written before the cut: a failed write throws before anything is cut, and
        // the tail stays in the archive.
        AtomicFile::writeWhole(result.copyPath, tail);
        file.cutTail();
        file.close();
        result.outcome = CutOutcome::Cut;
    } catch (const StorageError& e) {
        result.outcome = CutOutcome::Failed;
        result.error = QString::fromLocal8Bit(e.what());
    }
    return result;
}

} // namespace integrity
