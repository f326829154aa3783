/*
 * Builds the archive check window and runs `integrity::check` on the context's folder while it is
 * built, so the report is ready before the window is shown. The report's lines fill a read-only
 * text box, and the last line, coloured by whether the report is clean, becomes the outcome label.
 * `m_report` is the shared state: `damagedTails`, `printLines` and the buttons all read it. Stampa
 * hands wrapped lines to the printer given by `setPrinter`. Ripara cuts the tails after a question
 * and then calls `check` again, so the report and the buttons match the files once more.
 */
#include "TfrmVerifica.h"

#include "shell/ScreenConventions.h"
#include "shell/Widgets.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The widest line the list report prints whole.
constexpr int kPrintWidth = 150;

// Breaks a line into pieces that, with their indent, fit kPrintWidth; every piece after the first
// is indented four spaces. For example, a 200-character line with its last blank within reach at
// index 140 gives a 140-character piece. The 60 characters that follow, trimmed to 59, become "
// " plus the rest, 63 characters, which fit.
QStringList wrapped(const QString& line)
{
    QStringList out;
    QString rest = line;
    QString indent;
    // The indent counts toward the width, because continuation pieces carry it.
    while (rest.size() + indent.size() > kPrintWidth) {
        const int room = kPrintWidth - int(indent.size());
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), room);
        // No blank, or a blank only at index 0, would give an empty piece, so the line is cut hard
        // at the full room.
        if (cut <= 0) cut = room;
        out.append(indent + rest.left(cut));
        // Trimming drops the blank the cut stopped at, along with any other leading or trailing
        // blanks.
        rest = rest.mid(cut).trimmed();
        indent = QStringLiteral("    ");
    }
    out.append(indent + rest);
    return out;
}

} // namespace

TfrmVerifica::TfrmVerifica(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmVerifica"), QStringLiteral(" Verifica archivi"), QSize(760, 520))
{
    auto* background = new Shape(QStringLiteral("shpSfondo"), this, QColor(0xFFEBE9E9u), QColor(0xFFFFFFFFu));
    background->setGeometry(0, 0, 760, 520);

    auto* caption = new QLabel(QStringLiteral("Rapporto della verifica degli archivi:"), this);
    caption->setObjectName(QStringLiteral("lblRapporto"));
    caption->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
    caption->setGeometry(20, 14, 720, 20);

    txtRapporto = new QPlainTextEdit(this);
    txtRapporto->setObjectName(QStringLiteral("txtRapporto"));
    txtRapporto->setReadOnly(true);
    txtRapporto->setFont(makeFont(QStringLiteral("Verdana"), 9));
    // On-screen wrapping follows the widget's width; printed lines are broken separately by
    // `wrapped`.
    txtRapporto->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtRapporto->setGeometry(20, 38, 720, 366);
    caption->setBuddy(txtRapporto);
    txtRapporto->setAccessibleName(QStringLiteral("Rapporto della verifica degli archivi"));
    const QString reportHint =
        QStringLiteral("Ogni riga indica un archivio o un problema trovato; la verifica non modifica nulla.");
    txtRapporto->setAccessibleDescription(reportHint);
    txtRapporto->setToolTip(reportHint);

    lblEsito = new QLabel(this);
    lblEsito->setObjectName(QStringLiteral("lblEsito"));
    lblEsito->setFont(makeFont(QStringLiteral("Verdana"), 10, true));
    lblEsito->setGeometry(20, 414, 720, 22);

    auto button = [this](const char* name, const QString& text, const QString& accessible,
                         const QString& hint, QRect geometry) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
        b->setGeometry(geometry);
        b->setAccessibleName(accessible);
        b->setAccessibleDescription(hint);
        b->setToolTip(hint);
        return b;
    };
    btnStampa =
        button("btnStampa", QStringLiteral("Stampa"), QStringLiteral("Stampa il rapporto"),
               QStringLiteral("Stampa il rapporto della verifica degli archivi."), {20, 462, 160, 34});
    btnRipara = button("btnRipara", QStringLiteral("Ripara..."), QStringLiteral("Ripara gli archivi"),
                       QStringLiteral("Taglia i byte che non formano una scheda intera, dopo averne salvato "
                                      "una copia accanto all'archivio."),
                       {200, 462, 160, 34});
    btnChiudi = button("btnChiudi", QStringLiteral("Chiudi"), QStringLiteral("Chiudi la verifica"),
                       QStringLiteral("Chiude la finestra della verifica."), {580, 462, 160, 34});
    btnChiudi->setDefault(true);
    // Stampa stays off until `setPrinter` supplies a callable printer.
    btnStampa->setEnabled(false);

    setTabOrder(txtRapporto, btnStampa);
    setTabOrder(btnStampa, btnRipara);
    setTabOrder(btnRipara, btnChiudi);

    connect(btnStampa, &QPushButton::clicked, this, &TfrmVerifica::btnStampaClick);
    connect(btnRipara, &QPushButton::clicked, this, &TfrmVerifica::btnRiparaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmVerifica::btnChiudiClick);

    // Run after every widget it writes to exists and after the buttons are connected.
    check();
    btnChiudi->setFocus(Qt::OtherFocusReason);
}

void TfrmVerifica::setPrinter(LinePrinter printer)
{
    m_print = std::move(printer);
    // An empty function turns Stampa off again.
    btnStampa->setEnabled(bool(m_print));
}

void TfrmVerifica::check()
{
    m_report = integrity::check(context().folder->path());
    const QStringList lines = integrity::lines(m_report);
    txtRapporto->setPlainText(lines.join(QLatin1Char('\n')));
    // The last report line serves as the outcome; a report with no lines leaves the label empty.
    lblEsito->setText(lines.isEmpty() ? QString() : lines.last());
    QPalette pal = lblEsito->palette();
    // One colour marks a clean report and the other any report that is not clean.
    pal.setColor(QPalette::WindowText, m_report.clean() ? QColor(0xFF1E6B2Eu) : QColor(0xFFA31515u));
    lblEsito->setPalette(pal);
    // Ripara is offered only while some archive has a tail that can be cut.
    btnRipara->setEnabled(!damagedTails().isEmpty());
}

// Collects archives that read without error yet end in bytes that do not form a whole record. The
// pointers point into `m_report.archives`, so they go stale as soon as `check` replaces the
// report.
QList<const integrity::ArchiveReport*> TfrmVerifica::damagedTails() const
{
    QList<const integrity::ArchiveReport*> out;
    for (const integrity::ArchiveReport& a : m_report.archives) {
        if (a.error.isEmpty() && a.tailBytes > 0) out.append(&a);
    }
    return out;
}

// Derives the lines from `m_report` again rather than from the text box, and wraps each one for
// the page.
QStringList TfrmVerifica::printLines() const
{
    QStringList out;
    for (const QString& line : integrity::lines(m_report))
        out += wrapped(line);
    return out;
}

void TfrmVerifica::btnStampaClick()
{
    // Without a printer the click does nothing.
    if (m_print) m_print(this, kPrintTitle, printLines());
}

void TfrmVerifica::btnRiparaClick()
{
    const QList<const integrity::ArchiveReport*> tails = damagedTails();
    // Guards against a click when the current report has nothing to cut.
    if (tails.isEmpty()) return;
    QStringList names;
    for (const integrity::ArchiveReport* a : tails)
        names.append(QStringLiteral("%1 (%2 byte)").arg(a->fileName).arg(a->tailBytes));
    const QString question =
        QStringLiteral(
            "Gli ultimi byte di questi archivi non formano una scheda intera e non sono letti dal "
            "programma:\r\n%1\r\n\r\nTagliarli? Prima del taglio i byte saranno salvati in un file "
            "accanto all'archivio; le schede non saranno toccate.")
            .arg(names.join(QStringLiteral("\r\n")));
    // Declining leaves every file as it is.
    if (!context().messages->question(this, question)) return;

    QStringList outcome;
    // A single archive left uncut turns the closing notice into a warning.
    bool allCut = true;
    for (const integrity::ArchiveReport* a : tails) {
        // The record size and the tail length come from the report, so a file that no longer
        // matches it can come back as Changed rather than being cut.
        const integrity::CutResult r =
            integrity::cutTail(a->path, a->recordSize, a->tailBytes, context().clock->now());
        switch (r.outcome) {
        case integrity::CutOutcome::Cut:
            outcome.append(QStringLiteral("%1: tagliati %2 byte, salvati nel file %3.")
                               .arg(a->fileName)
                               .arg(a->tailBytes)
                               .arg(QFileInfo(r.copyPath).fileName()));
            break;
        case integrity::CutOutcome::Changed:
            allCut = false;
            outcome.append(QStringLiteral("%1: il file è cambiato dopo la verifica e non è stato toccato.")
                               .arg(a->fileName));
            break;
        case integrity::CutOutcome::Failed:
            allCut = false;
            outcome.append(QStringLiteral("%1: il taglio non è riuscito e il file non è stato toccato (%2).")
                               .arg(a->fileName, r.error));
            break;
        }
    }
    context().messages->notice(this, outcome.join(QStringLiteral("\r\n")),
                               allCut ? NoticeKind::Information : NoticeKind::Warning);
    // Runs only after the loop has finished with `tails`, because the new report invalidates those
    // pointers; the label, the text and Ripara then reflect the files after the cut.
    check();
}

void TfrmVerifica::btnChiudiClick()
{
    close();
}
