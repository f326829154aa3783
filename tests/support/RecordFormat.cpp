/*
 * Gives the tests a description of the three archives' records that does not use the program's own
 * code: field offsets and widths typed from the record tables, a separate text conversion to and
 * from code-page bytes, and Card, a fixed-size record whose fields are a length byte followed by
 * the text. Cards are built blank or from bytes, filled field by field, read back raw, and cut
 * from or joined into a file's bytes. Tests can thus write and check archive files as another
 * program would.
 */
#include "RecordFormat.h"

#include <QFile>
#include <QtGlobal>

namespace recordformat {

namespace {

// Offset and width of every field, as the record tables give them.
const Layout& registerLayout()
{
    // The first member is the record size; each field has its length byte at offset and its text
    // from offset + 1, so the last one ends at 3152 + 1 + 250 = 3403.
    static const Layout l{
        3403, {{"txtNumero", 0, 16},          {"optEntrata", 17, 20},         {"txtDataReg", 38, 10},
               {"txtUfficio", 49, 50},        {"txtOperatore", 100, 50},      {"txtCategoria", 151, 50},
               {"txtCollocazione", 202, 120}, {"txtOggetto", 323, 250},       {"txtDataSpe", 574, 10},
               {"txtDataRic", 585, 10},       {"txtFormato", 596, 50},        {"txtPagine", 647, 12},
               {"txtRiferimenti", 660, 250},  {"txtNote", 911, 250},          {"txtMittente", 1162, 120},
               {"txtRecapitoMit", 1283, 120}, {"txtDestinatario", 1404, 120}, {"txtRecapitoDes", 1525, 120},
               {"txtCopia", 1646, 250},       {"lblFile01", 1897, 250},       {"lblFile02", 2148, 250},
               {"lblFile03", 2399, 250},      {"lblDesc01", 2650, 250},       {"lblDesc02", 2901, 250},
               {"lblDesc03", 3152, 250}}};
    return l;
}

const Layout& deedsLayout()
{
    // The last field ends at 3526 + 1 + 250 = 3777, the record size.
    static const Layout l{
        3777, {{"txtAtto", 0, 120},         {"txtTipologia", 121, 50},   {"txtLuogo", 172, 50},
               {"txtDataSti", 223, 10},     {"txtUfficio", 234, 50},     {"txtDataReg", 285, 10},
               {"txtCodice", 296, 50},      {"txtDurata", 347, 50},      {"txtDataSca", 398, 10},
               {"txtOggetto", 409, 250},    {"txtPrimo", 660, 50},       {"txtDataNasc01", 711, 10},
               {"txtLuogoNasc01", 722, 50}, {"txtCodFisc01", 773, 16},   {"txtSecondo", 790, 50},
               {"txtDataNasc02", 841, 10},  {"txtLuogoNasc02", 852, 50}, {"txtCodFisc02", 903, 16},
               {"txtSoggetti", 920, 250},   {"txtImporto", 1171, 30},    {"txtCauzione", 1202, 30},
               {"txtModalita", 1233, 250},  {"txtPagine", 1484, 30},     {"txtAllegati", 1515, 250},
               {"txtNote", 1766, 250},      {"txtCopia", 2017, 250},     {"chkDaRegistrare", 2268, 2},
               {"lblFile01", 2271, 250},    {"lblFile02", 2522, 250},    {"lblFile03", 2773, 250},
               {"lblDesc01", 3024, 250},    {"lblDesc02", 3275, 250},    {"lblDesc03", 3526, 250}}};
    return l;
}

const Layout& documentsLayout()
{
    // The last field ends at 3740 + 1 + 250 = 3991, the record size.
    static const Layout l{
        3991, {{"txtDocumento", 0, 120},      {"txtProtocollo", 121, 30},      {"txtProduttore", 152, 50},
               {"txtIndirizzoPro", 203, 120}, {"txtDataPro", 324, 10},         {"txtDestinatario", 335, 50},
               {"txtIndirizzoDes", 386, 120}, {"txtDataDes", 507, 10},         {"txtOggetto", 518, 250},
               {"txtTipo", 769, 50},          {"txtClassificazione", 820, 50}, {"txtFascicolo", 871, 120},
               {"txtFormato", 992, 50},       {"txtPagine", 1043, 30},         {"txtAllegati", 1074, 250},
               {"txtRiferimenti", 1325, 250}, {"txtLivello", 1576, 50},        {"txtSoftware", 1627, 50},
               {"txtLuogo", 1678, 50},        {"txtSoggetti", 1729, 250},      {"txtNote", 1980, 250},
               {"txtCopia", 2231, 250},       {"chkDaCompletare", 2482, 2},    {"lblFile01", 2485, 250},
               {"lblFile02", 2736, 250},      {"lblFile03", 2987, 250},        {"lblDesc01", 3238, 250},
               {"lblDesc02", 3489, 250},      {"lblDesc03", 3740, 250}}};
    return l;
}

// The characters of bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

int Layout::indexOf(QAnyStringView control) const
{
    for (int i = 0; i < fields.size(); ++i) {
        // Linear search comparing the given name with each control; the first match wins.
        if (QAnyStringView::compare(control, QLatin1String(fields[i].control)) == 0) return i;
    }
    // An unknown control ends the run with qFatal instead of returning an index.
    qFatal("the record has no field shown in %s", qPrintable(control.toString()));
}

const Layout& layout(Archive archive)
{
    switch (archive) {
    case Archive::Register:
        return registerLayout();
    case Archive::Deeds:
        return deedsLayout();
    case Archive::Documents:
        return documentsLayout();
    }
    // Reached only with a value outside the three enumerators.
    qFatal("unknown archive");
}

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    // One byte per UTF-16 unit, so the output is as long as the text.
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Code points below 0x80 and from 0xA0 to 0xFF take the byte of the same value.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        // Other characters are looked up in kHigh and become 0x80 plus their index, or '?' if not
        // found; the 0 entries never match because u is at least 0x80 here.
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHigh[i] == u) byte = static_cast<char>(0x80 + i);
        }
        out += byte;
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // A byte from 0x80 to 0x9F with no entry in kHigh decodes to the code point of the same
        // value, like every other byte.
        const bool high = u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] != 0;
        out += QChar(high ? kHigh[u - 0x80] : char16_t(u));
    }
    return out;
}

Card::Card(Archive archive, char filler)
    : m_archive(archive), m_layout(&layout(archive)), m_bytes(m_layout->size, filler)
{
    // Every length byte is zeroed, so each field reads empty whatever the filler.
    for (const Field& f : m_layout->fields)
        m_bytes[f.offset] = '\0';
}

Card::Card(Archive archive, const QByteArray& bytes)
    : m_archive(archive), m_layout(&layout(archive)), m_bytes(bytes)
{
    // The bytes must be exactly one record long; any other size ends the run.
    if (m_bytes.size() != m_layout->size)
        qFatal("a record of %lld bytes is no card", qlonglong(m_bytes.size()));
}

Card& Card::setRaw(int index, const QByteArray& bytes)
{
    const Field& f = fieldAt(index);
    // One length byte cannot count more than 255.
    if (bytes.size() > 255)
        qFatal("%s: no length byte counts %lld bytes", f.control, qlonglong(bytes.size()));
    m_bytes[f.offset] = static_cast<char>(bytes.size());
    // Overwrites as many bytes as are given, starting right after the length byte.
    m_bytes.replace(f.offset + 1, bytes.size(), bytes);
    // replace grows the array only when the bytes run past its end; truncating brings the card
    // back to the record size.
    m_bytes.truncate(m_layout->size);
    return *this;
}

QByteArray Card::raw(int index) const
{
    const Field& f = fieldAt(index);
    const int length = static_cast<unsigned char>(m_bytes[f.offset]);
    // A length above the width gives a marker text instead of bytes from the next field.
    if (length > f.width) return "<damaged length>";
    return m_bytes.mid(f.offset + 1, length);
}

QByteArray stored(const QByteArray& file, Archive archive, int record, QAnyStringView control)
{
    const int size = layout(archive).size;
    // Record r spans bytes r * size up to (r + 1) * size, computed in qsizetype so large indices
    // do not overflow int; a record not wholly in the file gives a marker text.
    if ((qsizetype(record) + 1) * size > file.size()) return "<beyond end>";
    return Card(archive, file.mid(qsizetype(record) * size, size)).raw(control);
}

Card cardAt(const QByteArray& file, Archive archive, int record)
{
    const int size = layout(archive).size;
    // Same bounds as stored, but a missing record ends the run.
    if ((qsizetype(record) + 1) * size > file.size()) qFatal("the file holds no record %d", record);
    return Card(archive, file.mid(qsizetype(record) * size, size));
}

QByteArray join(const QList<Card>& cards)
{
    QByteArray out;
    for (const Card& c : cards)
        out += c.bytes();
    return out;
}

bool writeFile(const QString& path, const QList<Card>& cards)
{
    QFile f(path);
    // Succeeds only when the file opens and every byte of the joined cards is written.
    return f.open(QIODevice::WriteOnly) && f.write(join(cards)) == join(cards).size();
}

} // namespace recordformat
