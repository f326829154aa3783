/*
 * Holds every paragraph of the guide as Italian text and assembles them once into a fixed list of
 * topics keyed by the title constants. Each helper in the unnamed namespace builds one block of
 * paragraphs. topics() calls them inside a one-time initializer and keeps the result in a
 * function-local static, so every caller, topic() included, reads the same list, and pointers into
 * it stay valid until the program ends. text() turns one topic's paragraphs into a single display
 * string. A paragraph shared between topics comes from one function, so editing it changes every
 * topic that uses it.
 */
#include "GuideTopics.h"

// The texts of the guide. A paragraph that two topics share is written once
// and referred to by both; the overview is made of its own paragraphs around
// the three archive topics.

namespace guide {
namespace {

// Decodes each literal as UTF-8, so the accented letters of the Italian texts (è, à, ù) come
// through as the right characters.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Paragraphs that several topics share.
QString sameChangeParagraph()
{
    // Used as the fourth paragraph of both the deeds topic and the documents topic, so it also
    // appears twice in the overview.
    return u("Per modificare una scheda già presente in archivio è sufficiente richiamarla nella schermata "
             "con la funzione di ricerca o con le frecce di scorrimento, apportare le modifiche desiderate "
             "e premere Salva.");
}

// Second paragraph of all three export topics. It speaks only of the grid window's spreadsheet
// icon, so the same text fits whichever archive the topic's opening names.
QString exportGridParagraph()
{
    return u(
        "Nella finestra con la griglia dei dati, un clic sull'icona di Excel crea immediatamente un file "
        "XLS con tutte le schede dell'archivio; il file si apre subito se si risponde sì alla domanda "
        "che segue.");
}

// Closing paragraph of the summary topic and of each of the three export topics, four topics in
// all.
QString exportSaveParagraph()
{
    return u("A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome "
             "qualsiasi.");
}

// The eight paragraphs of the register topic, in the order the screen is used: choosing the year,
// numbering a new record, saving and editing, the fields, attachments, the period summary, search,
// then printing and export. In the overview they sit at positions 2 to 9, after the two opening
// paragraphs.
QStringList registerParagraphs()
{
    // Long texts are split across several literals only for line length; adjacent literals join,
    // so each u(...) call is exactly one paragraph.
    return {
        u("Protocollo Posta permette di tenere, anno per anno, l'archivio della posta in entrata e in "
          "uscita, "
          "delle pratiche e dei documenti interni di un'azienda, di uno studio professionale o della propria "
          "vita privata. Il primo passo consiste nell'indicare l'anno solare nell'apposito campo e nel "
          "premere "
          "il pulsante Apri. All'ingresso il campo riporta già l'anno in corso: per consultare l'archivio di "
          "un anno passato è sufficiente sostituirlo con l'anno desiderato."),
        u("Per registrare un nuovo documento si preme il pulsante Nuovo, che assegna alla scheda il numero "
          "di "
          "protocollo e la data di registrazione, cioè la data odierna. La numerazione è progressiva, tiene "
          "conto delle schede già presenti in archivio e riparte da 1 all'inizio di ogni anno solare. Il "
          "pulsante contrassegnato dalla lettera N consente di fissare un numero iniziale più alto e, "
          "spuntando l'apposita casella, di far seguire al numero l'indicazione dell'anno solare."),
        u("Compilata la scheda, la si inserisce in archivio con il pulsante Salva. Una scheda può essere "
          "aggiornata tutte le volte che si desidera: basta richiamarla con il pulsante Trova o con le "
          "frecce "
          "di scorrimento, apportare le modifiche e premere di nuovo Salva."),
        u("Ogni scheda del protocollo raccoglie la tipologia di posta (in entrata, in uscita o interna), "
          "l'ufficio, l'operatore, la categoria, la collocazione del documento cartaceo, l'oggetto, le date "
          "di spedizione e di ricezione, il formato e il numero di pagine, i riferimenti, le note, il "
          "mittente e il destinatario con i rispettivi recapiti. L'ufficio e l'operatore vengono memorizzati "
          "automaticamente all'uscita dalla schermata e riproposti la volta successiva; possono comunque "
          "essere modificati a mano in qualsiasi momento."),
        u("Nella parte inferiore della schermata si può allegare alla scheda la copia digitale del "
          "documento, "
          "per esempio la lettera acquisita con lo scanner, e visualizzarla in ogni momento con il pulsante "
          "Apri. Il pulsante Allega file permette inoltre di collegare alla scheda altri tre documenti "
          "correlati."),
        u("Il pulsante Riepilogo protocollo, contrassegnato dall'icona di una griglia, mostra l'elenco delle "
          "schede registrate in un periodo qualsiasi dell'anno; il riepilogo può essere esportato in un "
          "foglio di lavoro di Excel."),
        u("Il pulsante Trova offre una ricerca avanzata che combina più filtri contemporaneamente: si "
          "possono "
          "elencare, per esempio, tutti i documenti registrati da un certo operatore in una determinata "
          "categoria."),
        u("La scheda descrittiva di un singolo documento può essere stampata su carta, mentre l'intero "
          "archivio del protocollo può essere esportato in un file di Excel."),
    };
}

// Ten paragraphs, at positions 10 to 19 of the overview. The third lists the fields that the text
// calls required for a new deed.
QStringList deedsParagraphs()
{
    // The fourth entry is the shared editing paragraph. The fifth and sixth have near-twins in
    // documentsParagraphs but are written separately, so a change to one does not reach the other.
    return {
        u("Atti e Scritture è lo schedario di ogni documento che abbia rilevanza giuridica: scritture "
          "private, "
          "dichiarazioni firmate, contratti di locazione o di compravendita di beni mobili e immobili."),
        u("Ogni scheda raccoglie il nome dell'atto o della scrittura, la tipologia, il luogo e la data di "
          "stipula, l'ufficio territoriale presso il quale l'atto è stato registrato, la data di "
          "registrazione, il codice identificativo del contratto, la durata, la data di scadenza, l'oggetto, "
          "i dati anagrafici dei due firmatari (nome, data e luogo di nascita, codice fiscale) e degli altri "
          "soggetti interessati, l'importo concordato, la cauzione, le modalità di pagamento, il numero di "
          "pagine, gli allegati e le note."),
        u("Per inserire un nuovo atto si preme il pulsante Nuovo, si compilano i campi e si preme Salva. "
          "Sono "
          "obbligatori il nome dell'atto o della scrittura, la data di stipula e il nome del primo "
          "firmatario."),
        sameChangeParagraph(),
        u("Se si dispone della copia digitale dell'atto, per esempio acquisita con lo scanner, la si allega "
          "premendo il pulsante Sfoglia e scegliendo il file nella finestra che si apre; al termine si salva "
          "la scheda oppure, se è già in archivio, la si aggiorna con Salva."),
        u("Il pulsante Duplica è utile quando si deve archiviare un atto molto simile a uno già presente: si "
          "richiama la scheda esistente, si preme Duplica, si modificano i campi che cambiano e si preme "
          "Salva per inserire in archivio la nuova scheda."),
        u("Il pulsante Allega file consente di collegare alla scheda dell'atto file di qualsiasi tipo che "
          "contengano documenti ai quali l'atto fa riferimento, come planimetrie, ricevute o fotografie."),
        u("La casella Da registrare indica che l'atto è in attesa di registrazione presso gli uffici "
          "dell'Agenzia delle Entrate; il pulsante contrassegnato dall'icona di un timbro mostra l'elenco di "
          "tutti gli atti ancora da registrare."),
        u("Il pulsante Trova permette di ricercare le schede usando uno o più campi come filtri: per esempio "
          "tutti gli atti di una certa tipologia, quelli firmati da una determinata persona o quelli che "
          "riportano certe note."),
        u("La scheda di ciascun atto o scrittura può essere stampata su carta mentre l'intero archivio può "
          "essere esportato in un file di Microsoft Excel."),
    };
}

// Ten paragraphs built item for item like deedsParagraphs, at positions 20 to 29 of the overview.
// The sixth opens by pointing back to the deeds ("Come per gli atti"), and it reads in order only
// because the deeds block comes before this one in the overview.
QStringList documentsParagraphs()
{
    return {
        u("Altri Documenti accoglie documenti di qualsiasi natura, singoli o parte di un fascicolo più "
          "ampio: "
          "corrispondenza privata o professionale, pratiche d'ufficio, documenti legali, direttive e "
          "circolari."),
        u("Ogni scheda raccoglie il nome del documento, il numero di protocollo, il nome e l'indirizzo del "
          "produttore, la data di produzione, il nome e l'indirizzo del destinatario, la data di ricezione, "
          "l'oggetto, il tipo di documento, la classificazione, il fascicolo che lo contiene, il formato, il "
          "numero di pagine, gli allegati, i riferimenti, il livello di riservatezza, il software con cui è "
          "stato prodotto, il luogo in cui è conservato l'originale cartaceo, i soggetti citati nel "
          "documento e le note."),
        u("Per inserire un nuovo documento si preme il pulsante Nuovo, si compilano i campi e si preme "
          "Salva. "
          "Sono obbligatori il nome del documento, il produttore e la data di produzione."),
        sameChangeParagraph(),
        u("Se si dispone della copia digitale del documento, per esempio acquisita con lo scanner, la si "
          "allega premendo il pulsante Sfoglia e scegliendo il file; al termine si salva la scheda oppure, "
          "se è già in archivio, la si aggiorna con Salva."),
        u("Come per gli atti, il pulsante Duplica è utile quando si deve archiviare un documento molto "
          "simile "
          "a uno già presente: si richiama la scheda esistente, si preme Duplica, si modificano i campi che "
          "cambiano e si preme Salva."),
        u("Il pulsante Allega file consente di collegare alla scheda del documento file di qualsiasi tipo "
          "che "
          "contengano materiale digitale al quale il documento fa riferimento."),
        u("La casella Da completare indica che il documento è ancora in lavorazione; il pulsante "
          "contrassegnato dall'icona di un foglio con una matita mostra l'elenco di tutti i documenti ancora "
          "da completare."),
        u("Il pulsante Trova permette di ricercare le schede usando uno o più campi come filtri: per esempio "
          "tutti i documenti di un certo produttore o di un determinato tipo."),
        u("La scheda di ciascun documento può essere stampata su carta mentre l'intero archivio può essere "
          "esportato in un file di Microsoft Excel."),
    };
}

// The two paragraphs that open the overview, at positions 0 and 1; no other topic uses them.
QStringList overviewOpening()
{
    return {
        u("Fascivo è un sistema di archiviazione senza carta pensato per aziende, pubbliche amministrazioni, "
          "studi professionali e famiglie: sostituisce registri e schedari cartacei con archivi elettronici "
          "ordinati, sempre consultabili e facili da tenere aggiornati."),
        u("Il programma è composto da tre applicazioni: Protocollo Posta, per la registrazione annuale della "
          "corrispondenza e dei documenti interni; Atti e Scritture, per contratti, scritture private e "
          "dichiarazioni; Altri Documenti, per ogni altro documento. Le schede di ciascun archivio possono "
          "essere ricercate in base a ciò che vi è stato scritto, per ritrovare in pochi istanti il "
          "documento "
          "che serve."),
    };
}

// The five paragraphs that close the overview, at positions 30 to 34 after the documents block;
// like the opening ones, they belong to the overview alone.
QStringList overviewClosing()
{
    return {
        u("Ogni archivio può essere esportato con pochi clic in un file di Excel: il foglio di lavoro si "
          "apre "
          "con qualsiasi applicazione in grado di gestire i file .XLS."),
        u("Il software può essere utilizzato anche in una rete locale se si ha necessità di condividere gli "
          "archivi fra più postazioni di lavoro."),
        u("L'accesso al programma è protetto da una password, che si può cambiare in qualsiasi momento con "
          "il "
          "pulsante Cambia password della finestra di accesso. Per il primo accesso la password è "
          "\"portonedientra\", da digitare senza virgolette."),
        u("Fascivo funziona anche da una chiavetta USB: basta copiare la cartella del programma sulla "
          "chiavetta e fare doppio clic sull'icona dell'applicazione. Copiare la cartella è anche il modo "
          "più "
          "rapido per fare una copia di sicurezza di tutti gli archivi."),
        u("Fascivo è lo strumento ideale per aziende, professionisti e privati cittadini che desiderano "
          "avere "
          "sempre a portata di mano i propri documenti in ordine, con tempi di apprendimento praticamente "
          "nulli."),
    };
}

// The first paragraph of an export topic, naming what is exported.
QString exportOpening(const char* archive)
{
    // %1 takes the archive phrase. For the documents export it yields "...consente di esportare
    // l'archivio degli altri documenti in un foglio di lavoro...". The phrase also goes through
    // u(), so accented letters in it would survive.
    return u("Il pulsante Esporta archivio consente di esportare %1 in un foglio di lavoro di Excel, che può "
             "essere aperto con qualsiasi software in grado di gestire i file XLS (per esempio Open Office, "
             "Libre Office o Microsoft Office).")
        .arg(u(archive));
}

// Three paragraphs for the period summary screen. The second describes the same spreadsheet step
// as exportGridParagraph but is a text of its own; the third is the shared save paragraph.
QStringList summaryParagraphs()
{
    return {
        u("Questa schermata mostra le schede del protocollo registrate in un periodo qualsiasi dell'anno "
          "solare. Il riepilogo può essere esportato in un foglio di lavoro di Excel, che si apre con "
          "qualsiasi software in grado di gestire i file XLS."),
        u("Per ottenere l'elenco è sufficiente indicare la data di inizio e la data di fine del periodo, che "
          "vengono confrontate con la data di registrazione delle schede, e fare clic sul pulsante di "
          "ricerca. "
          "Un clic sull'icona di Excel esporta il riepilogo: viene creato immediatamente un file XLS, che si "
          "apre subito se si risponde sì alla domanda che segue."),
        exportSaveParagraph(),
    };
}

// Six paragraphs on backup, restore and archive checking. They form their own topic and are not
// part of the overview.
QStringList careParagraphs()
{
    return {
        u("Nella finestra principale, sotto i tre archivi, si trovano tre funzioni che proteggono i dati: "
          "Copia di sicurezza, Ripristina e Verifica archivi. Ciascuna si attiva con un clic oppure "
          "raggiungendola con il tasto Tab e premendo Invio o la barra spaziatrice."),
        u("Copia di sicurezza salva in un unico file, nella cartella scelta (per esempio su una chiavetta "
          "USB o su un disco esterno), tutti i dati del programma: il protocollo di ogni anno, gli atti e le "
          "scritture, gli altri documenti, le impostazioni, la password e la cartella Documenti_Allegati "
          "con i file allegati. Il file prende il nome dalla data e dall'ora della copia, per esempio "
          "Fascivo-2026-12-12-1030.zip."),
        u("La copia si può fare anche mentre altre postazioni lavorano sugli stessi archivi: una scheda "
          "salvata in quel momento entra nella copia per intero oppure non vi entra affatto. Prima di "
          "annunciare che la copia è completa, il programma la rilegge e confronta ogni file con il codice "
          "di controllo registrato al suo interno; se lo spazio finisce o la cartella non può essere "
          "scritta, lo segnala e non lascia alcun file incompleto."),
        u("Ripristina riporta gli archivi allo stato di una copia di sicurezza. Il programma controlla che "
          "il file scelto sia una copia integra fatta da Fascivo e chiede conferma; il ripristino è "
          "possibile solo quando nessun'altra postazione sta usando gli archivi. I dati presenti prima del "
          "ripristino non vengono cancellati ma spostati in una cartella chiamata Prima-del-ripristino, "
          "seguita dalla data e dall'ora, da cui possono essere ripresi."),
        u("Verifica archivi controlla ogni archivio e ogni anno del protocollo senza modificare nulla e "
          "mostra un rapporto, che si può stampare: byte alla fine di un file che non formano una scheda "
          "intera, campi danneggiati, caratteri non validi, date che non si possono leggere, numeri di "
          "protocollo assegnati due volte o saltati, file allegati mancanti e file della cartella "
          "Documenti_Allegati che nessuna scheda indica."),
        u("Quando la fine di un archivio contiene byte che non formano una scheda intera, il pulsante "
          "Ripara propone di tagliarli: prima del taglio i byte vengono salvati in un file accanto "
          "all'archivio, e le schede non vengono toccate."),
    };
}

} // namespace

// Builds the list on the first call and keeps it for the rest of the program. The static
// initialisation runs once, even when several threads call at the same moment. The overview comes
// first, and topic() returns the first title that matches.
const QList<Topic>& topics()
{
    static const QList<Topic> all = [] {
        // Each archive block is built once and used twice: as its own topic and inside the
        // overview. The overview therefore holds 2 + 8 + 10 + 10 + 5 = 35 paragraphs, and adding a
        // paragraph to any block shifts the position of every later overview paragraph.
        const QStringList reg = registerParagraphs();
        const QStringList deeds = deedsParagraphs();
        const QStringList docs = documentsParagraphs();
        // Each export topic is the same three parts (opening, grid paragraph, save paragraph) and
        // differs only in the phrase passed to exportOpening.
        return QList<Topic>{
            {kOverview, overviewOpening() + reg + deeds + docs + overviewClosing()},
            {kRegister, reg},
            {kDeeds, deeds},
            {kDocuments, docs},
            {kSummary, summaryParagraphs()},
            {kRegisterExport,
             {exportOpening("l'archivio annuale del protocollo posta"), exportGridParagraph(),
              exportSaveParagraph()}},
            {kDeedsExport,
             {exportOpening("l'archivio degli atti e delle scritture"), exportGridParagraph(),
              exportSaveParagraph()}},
            {kDocumentsExport,
             {exportOpening("l'archivio degli altri documenti"), exportGridParagraph(),
              exportSaveParagraph()}},
            {kCare, careParagraphs()},
        };
    }();
    return all;
}

// Linear search over the nine topics, comparing whole titles exactly, case and final full stop
// included. "Applicazione Atti e Scritture" without the stop matches nothing and yields nullptr. A
// returned pointer refers into the static list.
const Topic* topic(const QString& title)
{
    for (const Topic& t : topics())
        if (t.title == title) return &t;
    return nullptr;
}

QString text(const Topic& topic)
{
    // Uses CR LF pairs: paragraphs "A" and "B" become "A\r\n\r\nB". A one-paragraph topic comes
    // back unchanged, and an empty list gives an empty string.
    return topic.paragraphs.join(QStringLiteral("\r\n\r\n"));
}

} // namespace guide
