#include "SpreadsheetFormat.h"

#include "SpreadsheetGrid.h"
#include "storage/FieldCodec.h"
#include "storage/RecordLayout.h"
#include "storage/StorageError.h"
#include "storage/Win1252.h"

#include <QAbstractItemModel>
#include <QIODevice>

#include <array>
#include <cstring>

namespace {

struct ColumnRow {
    const char* gridHeader;
    int gridWidth;
    bool readOnly;
    const char* sheetHeader;
    int sheetWidth;
    const char* control;
};

SheetFormat makeFormat(SheetKind kind, const RecordLayout& layout, const char* fileName,
                       const char* worksheet, std::initializer_list<ColumnRow> rows)
{
    SheetFormat f{kind, &layout, QString::fromUtf8(fileName), QString::fromUtf8(worksheet), {}};
    for (const ColumnRow& r : rows) {
        const int field = layout.indexOf(QString::fromLatin1(r.control));
        Q_ASSERT(field >= 0);
        f.columns.append({QString::fromUtf8(r.gridHeader), r.gridWidth, r.readOnly,
                          QString::fromUtf8(r.sheetHeader), r.sheetWidth, field});
    }
    return f;
}

constexpr bool RO = true;
constexpr bool RW = false;

const SheetFormat& registerFormat()
{
    static const SheetFormat f =
        makeFormat(SheetKind::Register, layouts::mailRegister(), "Protocollo.xls", "Protocollo Posta",
                   {
                       {"N. protocollo", 180, RW, "N. protocollo", 200, "txtNumero"},
                       {"Tipologia posta", 250, RW, "Tipologia posta", 250, "optTipo"},
                       {"Data registrazione", 150, RO, "Data registrazione", 200, "txtDataReg"},
                       {"Ufficio", 250, RO, "Ufficio", 250, "txtUfficio"},
                       {"Operatore", 250, RO, "Operatore", 250, "txtOperatore"},
                       {"Categoria", 250, RO, "Categoria", 250, "txtCategoria"},
                       {"Collocazione documento cartaceo", 300, RW, "Collocazione documento cartaceo", 300,
                        "txtCollocazione"},
                       {"Oggetto", 300, RW, "Oggetto", 300, "txtOggetto"},
                       {"Data spedizione", 180, RW, "Data spedizione", 200, "txtDataSpe"},
                       {"Data ricezione", 180, RW, "Data ricezione", 200, "txtDataRic"},
                       {"Formato", 250, RW, "Formato", 250, "txtFormato"},
                       {"N. pagine", 180, RW, "N. pagine", 200, "txtPagine"},
                       {"Riferimenti", 300, RW, "Riferimenti", 300, "txtRiferimenti"},
                       {"Note", 350, RW, "Note", 300, "txtNote"},
                       {"Mittente", 250, RW, "Mittente", 250, "txtMittente"},
                       {"Recapito mittente", 250, RW, "Recapito mittente", 250, "txtRecapitoMit"},
                       {"Destinatario", 250, RW, "Destinatario", 250, "txtDestinatario"},
                       {"Recapito destinatario", 250, RW, "Recapito destinatario", 250, "txtRecapitoDes"},
                   });
    return f;
}

const SheetFormat& deedsFormat()
{
    static const SheetFormat f = makeFormat(
        SheetKind::Deeds, layouts::deeds(), "Atti.xls", "Atti e Scritture",
        {
            {"Atto o scrittura", 300, RO, "Atto o scrittura", 300, "txtAtto"},
            {"Tipologia", 250, RO, "Tipologia", 250, "txtTipologia"},
            {"Luogo stipula", 250, RO, "Luogo stipula", 250, "txtLuogo"},
            {"Data stipula", 180, RO, "Data stipula", 200, "txtDataSti"},
            {"Ufficio territoriale", 250, RW, "Ufficio territoriale", 250, "txtUfficio"},
            {"Data registrazione", 180, RW, "Data registrazione", 200, "txtDataReg"},
            {"Codice identificativo", 250, RO, "Codice identificativo", 250, "txtCodice"},
            {"Durata", 200, RO, "Durata", 200, "txtDurata"},
            {"Data scadenza", 180, RO, "Data scadenza", 200, "txtDataSca"},
            {"Oggetto", 350, RO, "Oggetto", 400, "txtOggetto"},
            {"Primo firmatario", 250, RO, "Primo firmatario", 250, "txtPrimo"},
            {"Data nascita", 180, RW, "Data nascita", 200, "txtDataNasc01"},
            {"Luogo nascita", 250, RW, "Luogo nascita", 250, "txtLuogoNasc01"},
            {"Codice fiscale", 200, RO, "Codice fiscale", 200, "txtCodFisc01"},
            {"Secondo firmatario", 250, RW, "Secondo firmatario", 250, "txtSecondo"},
            {"Data nascita", 180, RO, "Data nascita", 200, "txtDataNasc02"},
            {"Luogo nascita", 250, RO, "Luogo nascita", 250, "txtLuogoNasc02"},
            {"Codice fiscale", 200, RO, "Codice fiscale", 200, "txtCodFisc02"},
            {"Altri soggetti interessati", 350, RW, "Altri soggetti interessati", 400, "txtSoggetti"},
            {"Importo", 200, RW, "Importo", 200, "txtImporto"},
            {"Cauzione", 200, RW, "Cauzione", 200, "txtCauzione"},
            {"Modalità di pagamento", 250, RW, "Modalità di pagamento", 250, "txtModalita"},
            {"N. pagine", 180, RW, "Pagine", 200, "txtPagine"},
            {"Allegati", 300, RW, "Allegati", 300, "txtAllegati"},
            {"Note", 300, RW, "Note", 300, "txtNote"},
        });
    return f;
}

const SheetFormat& documentsFormat()
{
    static const SheetFormat f = makeFormat(
        SheetKind::Documents, layouts::documents(), "Altri_Documenti.xls", "Altri Documenti",
        {
            {"Documento", 300, RO, "Documento", 300, "txtDocumento"},
            {"Protocollo n.", 160, RO, "Protocollo n.", 200, "txtProtocollo"},
            {"Produttore", 250, RO, "Produttore", 250, "txtProduttore"},
            {"Indirizzo produttore", 300, RO, "Indirizzo produttore", 250, "txtIndirizzoPro"},
            {"Data produzione", 180, RW, "Data produzione", 200, "txtDataPro"},
            {"Destinatario", 250, RW, "Destinatario", 250, "txtDestinatario"},
            {"Indirizzo destinatario", 300, RO, "Indirizzo destinatario", 250, "txtIndirizzoDes"},
            {"Data ricezione", 180, RO, "Data ricezione", 200, "txtDataDes"},
            {"Oggetto", 350, RO, "Oggetto", 400, "txtOggetto"},
            {"Tipo documento", 250, RO, "Tipo documento", 250, "txtTipo"},
            {"Classificazione", 250, RW, "Classificazione", 250, "txtClassificazione"},
            {"Fascicolo contenitore", 250, RW, "Fascicolo contenitore", 300, "txtFascicolo"},
            {"Formato", 200, RO, "Formato", 250, "txtFormato"},
            {"N. pagine", 180, RO, "N. pagine", 200, "txtPagine"},
            {"Allegati", 300, RW, "Allegati", 300, "txtAllegati"},
            {"Riferimenti", 300, RO, "Riferimenti", 300, "txtRiferimenti"},
            {"Livello di riservatezza", 250, RO, "Livello di riservatezza", 250, "txtLivello"},
            {"Software di produzione", 250, RO, "Software di produzione", 250, "txtSoftware"},
            {"Luogo conservazione", 250, RW, "Luogo conservazione", 250, "txtLuogo"},
            {"Soggetti citati nel documento", 300, RW, "Soggetti citati nel documento", 400, "txtSoggetti"},
            {"Note", 300, RW, "Note", 400, "txtNote"},
            {"Da completare", 120, RW, "Da completare", 120, "chkDaCompletare"},
        });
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

constexpr qsizetype kBufferSize = 1 << 20;
// "&amp;" is the longest text a byte can become.
constexpr qsizetype kLongestEntity = 5;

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
    std::array<bool, '>' + 1> m{};
    m['&'] = m['<'] = m['>'] = true;
    return m;
}();

} // namespace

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
    reserve(cp1252.size() * kLongestEntity);
    const auto* p = reinterpret_cast<const unsigned char*>(cp1252.data());
    const auto* const end = p + cp1252.size();
    char* out = m_at;
    for (; p != end; ++p) {
        const unsigned char c = *p;
        if (c > '>' || !kMarkup[c]) {
            *out++ = static_cast<char>(c);
            continue;
        }
        const QByteArrayView entity = entityFor(static_cast<char>(c));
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
        const unsigned char b = u < 0x80 ? static_cast<unsigned char>(u) : win1252::fromUnicode(u);
        if (b != '?' || u == u'?') {
            bytes.append(static_cast<char>(b));
            continue;
        }
        // Not in the code page: a numeric reference keeps the character.
        char32_t code = u;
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
        put(QByteArray::number(static_cast<quint32>(code)));
        put(";");
    }
    putEscaped(QByteArrayView(bytes));
}

void SpreadsheetWriter::begin(const QString& worksheetName, const QVector<SheetColumn>& columns)
{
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
    put(kDataCell);
    putEscaped(trimmedBytes(cp1252));
    put("</td>");
}

void SpreadsheetWriter::endRow()
{
    put("</tr>");
}

void SpreadsheetWriter::finish()
{
    put(kClosing);
    flush();
}

void writeSpreadsheet(QIODevice& out, const SheetFormat& format, const QString& worksheetName,
                      const QAbstractItemModel& grid)
{
    SpreadsheetWriter writer(out);
    writer.begin(worksheetName, format.columns);
    const int columns = static_cast<int>(format.columns.size());
    const int rows = grid.rowCount();
    // An archive grid hands over its texts as the file holds them.
    const auto* archiveGrid = qobject_cast<const ArchiveGridModel*>(&grid);
    if (archiveGrid && &archiveGrid->format() != &format) archiveGrid = nullptr;
    for (int r = 0; r < rows; ++r) {
        writer.beginRow();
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
