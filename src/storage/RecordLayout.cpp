#include "RecordLayout.h"

#include "FieldCodec.h"

#include <stdexcept>

RecordLayout::RecordLayout(QString name, QVector<FieldSpec> fields)
    : m_name(std::move(name)), m_fields(std::move(fields))
{
    int offset = 0;
    for (const FieldSpec& f : m_fields) {
        m_offsets.append(offset);
        offset += f.width + 1;
    }
    m_recordSize = offset;
}

int RecordLayout::indexOf(const QString& control) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].control == control)
            return i;
        for (const ChoiceOption& o : m_fields[i].options) {
            if (o.control == control)
                return i;
        }
    }
    return -1;
}

namespace layouts {
namespace {

FieldSpec text(const char* control, int width, const char* label)
{
    return FieldSpec{QString::fromLatin1(control), width, FieldKind::Text, QString::fromUtf8(label), {}};
}

FieldSpec hidden(const char* control) { return FieldSpec{QString::fromLatin1(control), 250, FieldKind::Text, {}, {}}; }

FieldSpec flag(const char* control, const char* label)
{
    return FieldSpec{QString::fromLatin1(control), 2, FieldKind::Flag, QString::fromUtf8(label), {}};
}

// The attachment fields that close every layout.
void addAttachmentFields(QVector<FieldSpec>& f)
{
    for (const char* name : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"})
        f.append(hidden(name));
}

} // namespace

const RecordLayout& mailRegister()
{
    static const RecordLayout layout = [] {
        QVector<FieldSpec> f;
        f.append(text("txtNumero", 16, "N. protocollo:"));
        f.append(FieldSpec{QStringLiteral("optTipo"), 20, FieldKind::Choice, {},
                           {{QStringLiteral("optEntrata"), QStringLiteral("In entrata")},
                            {QStringLiteral("optUscita"), QStringLiteral("In uscita")},
                            {QStringLiteral("optInterna"), QStringLiteral("Interna")}}});
        f.append(text("txtDataReg", 10, "Data registrazione:"));
        f.append(text("txtUfficio", 50, "Ufficio:"));
        f.append(text("txtOperatore", 50, "Operatore:"));
        f.append(text("txtCategoria", 50, "Categoria:"));
        f.append(text("txtCollocazione", 120, "Collocazione documento cartaceo:"));
        f.append(text("txtOggetto", 250, "Oggetto:"));
        f.append(text("txtDataSpe", 10, "Data spedizione:"));
        f.append(text("txtDataRic", 10, "Data ricezione:"));
        f.append(text("txtFormato", 50, "Formato:"));
        f.append(text("txtPagine", 12, "N. pagine:"));
        f.append(text("txtRiferimenti", 250, "Riferimenti:"));
        f.append(text("txtNote", 250, "Note:"));
        f.append(text("txtMittente", 120, "Mittente:"));
        f.append(text("txtRecapitoMit", 120, "Recapito:"));
        f.append(text("txtDestinatario", 120, "Destinatario:"));
        f.append(text("txtRecapitoDes", 120, "Recapito:"));
        f.append(text("txtCopia", 250, "Copia digitale documento:"));
        addAttachmentFields(f);
        return RecordLayout(QStringLiteral("Protocollo"), f);
    }();
    return layout;
}

const RecordLayout& deeds()
{
    static const RecordLayout layout = [] {
        QVector<FieldSpec> f;
        f.append(text("txtAtto", 120, "Atto o scrittura:"));
        f.append(text("txtTipologia", 50, "Tipologia:"));
        f.append(text("txtLuogo", 50, "Luogo stipula:"));
        f.append(text("txtDataSti", 10, "Data stipula:"));
        f.append(text("txtUfficio", 50, "Ufficio territoriale:"));
        f.append(text("txtDataReg", 10, "Data registrazione:"));
        f.append(text("txtCodice", 50, "Codice identificativo:"));
        f.append(text("txtDurata", 50, "Durata:"));
        f.append(text("txtDataSca", 10, "Data scadenza:"));
        f.append(text("txtOggetto", 250, "Oggetto:"));
        f.append(text("txtPrimo", 50, "Primo firmatario:"));
        f.append(text("txtDataNasc01", 10, "Data di nascita:"));
        f.append(text("txtLuogoNasc01", 50, "Luogo di nascita:"));
        f.append(text("txtCodFisc01", 16, "Codice fiscale:"));
        f.append(text("txtSecondo", 50, "Secondo firmatario:"));
        f.append(text("txtDataNasc02", 10, "Data di nascita:"));
        f.append(text("txtLuogoNasc02", 50, "Luogo di nascita:"));
        f.append(text("txtCodFisc02", 16, "Codice fiscale:"));
        f.append(text("txtSoggetti", 250, "Altri soggetti interessati:"));
        f.append(text("txtImporto", 30, "Importo concordato:"));
        f.append(text("txtCauzione", 30, "Cauzione:"));
        f.append(text("txtModalita", 250, "Modalità di pagamento:"));
        f.append(text("txtPagine", 30, "N. pagine:"));
        f.append(text("txtAllegati", 250, "Allegati:"));
        f.append(text("txtNote", 250, "Note:"));
        f.append(text("txtCopia", 250, "Copia digitale atto o scrittura:"));
        f.append(flag("chkDaRegistrare", "Da registrare"));
        addAttachmentFields(f);
        return RecordLayout(QStringLiteral("Atti"), f);
    }();
    return layout;
}

const RecordLayout& documents()
{
    static const RecordLayout layout = [] {
        QVector<FieldSpec> f;
        f.append(text("txtDocumento", 120, "Documento:"));
        f.append(text("txtProtocollo", 30, "Protocollo n."));
        f.append(text("txtProduttore", 50, "Produttore:"));
        f.append(text("txtIndirizzoPro", 120, "Indirizzo produttore:"));
        f.append(text("txtDataPro", 10, "Data produzione:"));
        f.append(text("txtDestinatario", 50, "Destinatario:"));
        f.append(text("txtIndirizzoDes", 120, "Indirizzo destinatario:"));
        f.append(text("txtDataDes", 10, "Data ricezione:"));
        f.append(text("txtOggetto", 250, "Oggetto:"));
        f.append(text("txtTipo", 50, "Tipo documento:"));
        f.append(text("txtClassificazione", 50, "Classificazione:"));
        f.append(text("txtFascicolo", 120, "Fascicolo contenitore del documento:"));
        f.append(text("txtFormato", 50, "Formato:"));
        f.append(text("txtPagine", 30, "N. pagine:"));
        f.append(text("txtAllegati", 250, "Allegati:"));
        f.append(text("txtRiferimenti", 250, "Riferimenti:"));
        f.append(text("txtLivello", 50, "Livello di riservatezza:"));
        f.append(text("txtSoftware", 50, "Software di produzione del documento:"));
        f.append(text("txtLuogo", 50, "Luogo conservazione originale cartaceo:"));
        f.append(text("txtSoggetti", 250, "Soggetti citati nel documento:"));
        f.append(text("txtNote", 250, "Note:"));
        f.append(text("txtCopia", 250, "Copia digitale documento:"));
        f.append(flag("chkDaCompletare", "Da completare"));
        addAttachmentFields(f);
        return RecordLayout(QStringLiteral("Altri_Documenti"), f);
    }();
    return layout;
}

} // namespace layouts

Record::Record(const RecordLayout& layout) : m_layout(&layout), m_bytes(layout.recordSize(), '\0') {}

QString Record::text(int i) const
{
    if (i < 0 || i >= m_layout->fieldCount())
        throw std::out_of_range("no such field");
    return field::load(m_bytes.constData() + m_layout->offset(i), m_layout->field(i).width);
}

QString Record::rawText(int i) const
{
    if (i < 0 || i >= m_layout->fieldCount())
        throw std::out_of_range("no such field");
    return field::loadRaw(m_bytes.constData() + m_layout->offset(i), m_layout->field(i).width);
}

void Record::setText(int i, QStringView value)
{
    if (i < 0 || i >= m_layout->fieldCount())
        throw std::out_of_range("no such field");
    field::store(m_bytes.data() + m_layout->offset(i), m_layout->field(i).width, value);
}
