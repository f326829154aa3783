#pragma once

// The spreadsheet documents the export must write, put together here from
// their pieces, and archive files to export, written through the record
// format of tests/support rather than the program's tables.

#include "support/RecordFormat.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QVector>

namespace testdata {

using recordformat::Archive;

// The record fields that reach the spreadsheet, in column order.
inline QVector<int> exportedFields(Archive a)
{
    QVector<int> f;
    const int n = a == Archive::Register ? 18 : a == Archive::Deeds ? 25 : 21;
    for (int i = 0; i < n; ++i)
        f.append(i);
    if (a == Archive::Documents) f.append(22); // "Da completare"; the digital copy before it stays out
    return f;
}

// A record of `a` whose field i holds texts[i] (Windows-1252 bytes, written as
// given, blanks included); fields past the list stay empty. The bytes after
// each text are filled with 'Z' as a previous, longer record would leave them.
inline QByteArray record(Archive a, const QList<QByteArray>& texts)
{
    recordformat::Card c(a, 'Z');
    for (int i = 0; i < texts.size(); ++i)
        c.setRaw(i, texts[i]);
    return c.bytes();
}

// (spreadsheet header in Windows-1252, width attribute) of each column.
inline QList<QPair<QByteArray, int>> sheetHeaders(Archive a)
{
    switch (a) {
    case Archive::Register:
        return {{"N. protocollo", 200},
                {"Tipologia posta", 250},
                {"Data registrazione", 200},
                {"Ufficio", 250},
                {"Operatore", 250},
                {"Categoria", 250},
                {"Collocazione documento cartaceo", 300},
                {"Oggetto", 300},
                {"Data spedizione", 200},
                {"Data ricezione", 200},
                {"Formato", 250},
                {"N. pagine", 200},
                {"Riferimenti", 300},
                {"Note", 300},
                {"Mittente", 250},
                {"Recapito mittente", 250},
                {"Destinatario", 250},
                {"Recapito destinatario", 250}};
    case Archive::Deeds:
        return {{"Atto o scrittura", 300},
                {"Tipologia", 250},
                {"Luogo stipula", 250},
                {"Data stipula", 200},
                {"Ufficio territoriale", 250},
                {"Data registrazione", 200},
                {"Codice identificativo", 250},
                {"Durata", 200},
                {"Data scadenza", 200},
                {"Oggetto", 400},
                {"Primo firmatario", 250},
                {"Data nascita", 200},
                {"Luogo nascita", 250},
                {"Codice fiscale", 200},
                {"Secondo firmatario", 250},
                {"Data nascita", 200},
                {"Luogo nascita", 250},
                {"Codice fiscale", 200},
                {"Altri soggetti interessati", 400},
                {"Importo", 200},
                {"Cauzione", 200},
                {"Modalit\xe0 di pagamento", 250},
                {"Pagine", 200},
                {"Allegati", 300},
                {"Note", 300}};
    case Archive::Documents:
        return {{"Documento", 300},
                {"Protocollo n.", 200},
                {"Produttore", 250},
                {"Indirizzo produttore", 250},
                {"Data produzione", 200},
                {"Destinatario", 250},
                {"Indirizzo destinatario", 250},
                {"Data ricezione", 200},
                {"Oggetto", 400},
                {"Tipo documento", 250},
                {"Classificazione", 250},
                {"Fascicolo contenitore", 300},
                {"Formato", 250},
                {"N. pagine", 200},
                {"Allegati", 300},
                {"Riferimenti", 300},
                {"Livello di riservatezza", 250},
                {"Software di produzione", 250},
                {"Luogo conservazione", 250},
                {"Soggetti citati nel documento", 400},
                {"Note", 400},
                {"Da completare", 120}};
    }
    return {};
}

// The document for `rows` (cell texts as they must appear between the tags),
// put together from its pieces one after the other.
inline QByteArray expectedDocument(const QByteArray& worksheet, const QList<QPair<QByteArray, int>>& headers,
                                   const QList<QByteArrayList>& rows)
{
    QByteArrayList p;
    p << "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
         "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
      << "<head>"
      << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
      << "<!--[if gte mso 9]><xml>"
      << "<x:ExcelWorkbook>"
      << "<x:ExcelWorksheets>"
      << "<x:ExcelWorksheet>"
      << "<x:Name>" + worksheet + "</x:Name>"
      << "<x:WorksheetOptions>"
      << "<x:Selected/>"
      << "<x:Panes>"
      << "<x:Pane>"
      << "<x:Number>1</x:Number>"
      << "<x:ActiveRow>3</x:ActiveRow>"
      << "</x:Pane>"
      << "</x:Panes>"
      << "<x:ProtectContents>False</x:ProtectContents>"
      << "<x:ProtectObjects>False</x:ProtectObjects>"
      << "<x:ProtectScenarios>False</x:ProtectScenarios>"
      << "</x:WorksheetOptions>"
      << "</x:ExcelWorksheet>"
      << "</x:ExcelWorksheets>"
      << "</x:ExcelWorkbook>"
      << "</xml><![endif]-->"
      // Data cells are text to every spreadsheet.
      << "<style>.txt{mso-number-format:\"\\@\";}</style>"
      << "</head>"
      << "<body>"
      << "<table x:str>";
    QByteArray header = "<tr>";
    for (const auto& [text, width] : headers)
        header += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(width) +
                  ">" + text + "</td>";
    p << header + "</tr>";
    for (const QByteArrayList& row : rows) {
        QByteArray line = "<tr>";
        for (const QByteArray& cell : row)
            line += "<td class=\"txt\" style=\"text-align: left;\">" + cell + "</td>";
        p << line + "</tr>";
    }
    p << "</table>"
      << "</body>"
      << "</html>";
    return p.join();
}

} // namespace testdata
