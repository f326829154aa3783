/*
 * Builds a fixed-size dialog of three identical slots, each with a read-only file name, a clear
 * button, Sfoglia, Apri and a description field. The per-slot handlers declared in the header
 * forward to an AttachmentField that slot() builds from the slot's file field and Apri button.
 * Applica e chiudi copies the six texts, trimmed, into m_values and accepts, but only when the
 * dialog's tag names one of the three card screens. Annulla rejects without touching m_values.
 */
#include "TfrmAllegaCartella.h"

#include "shell/ScreenConventions.h"
#include "shell/Widgets.h"
#include "storage/FieldCodec.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QColor kCaptionColour(0xFF1F3F66u);

// Wraps captionFor with the shared caption look: bold Verdana 8 in kCaptionColour.
QLabel* caption(QWidget* edit, const QString& name, const QString& text, QWidget* parent)
{
    QLabel* c = captionFor(edit, name, text, parent);
    c->setFont(makeFont(QStringLiteral("Verdana"), 8, true));
    QPalette pal = c->palette();
    pal.setColor(QPalette::WindowText, kCaptionColour);
    c->setPalette(pal);
    return c;
}

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmAllegaCartella"), QString::fromUtf8(" Allega file"),
             QSize(634, 534))
{
    formats::apply();
    auto* background = new Shape(QStringLiteral("bkgAllega"), this, QColor(0xFFEBE9E9u), QColor(0xFFFFFFFFu));
    background->setGeometry(0, 0, 634, 534);

    panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    // Centres the 609 by 503 container in the 634 by 534 dialog: (634 - 609) / 2 = 12 across and
    // (534 - 503) / 2 = 15 down.
    panContainer->setGeometry((634 - 609) / 2, (534 - 503) / 2, 609, 503);
    shpSfondo =
        new Shape(QStringLiteral("shpSfondo"), panContainer, Qt::white, QColor(), QColor(0xFFB4C8DCu), 6);
    shpSfondo->setGeometry(0, 0, 609, 503);
    imgLogo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/dialog.svg"), panContainer);
    imgLogo->setGeometry(33, 12, 543, 49);

    // Pointers to the member pointers, so that the loop below can fill shpFile01, txtFile02 and
    // the rest by index.
    Shape** shapes[] = {&shpFile01, &shpFile02, &shpFile03};
    QLineEdit** files[] = {&txtFile01, &txtFile02, &txtFile03};
    QLineEdit** descriptions[] = {&txtDesc01, &txtDesc02, &txtDesc03};
    PictureButton** clears[] = {&imgCancella01, &imgCancella02, &imgCancella03};
    QPushButton** browses[] = {&btnSfoglia01, &btnSfoglia02, &btnSfoglia03};
    QPushButton** opens[] = {&btnApri01, &btnApri02, &btnApri03};
    const QString ordinals[] = {QStringLiteral("1°"), QStringLiteral("2°"), QStringLiteral("3°")};

    QPalette grey;
    grey.setColor(QPalette::Text, QColor(0xFF808080u));
    for (int i = 0; i < 3; ++i) {
        // n is "01", "02" or "03", the suffix that every object name of the slot carries.
        const QString n = QStringLiteral("0%1").arg(i + 1);
        const int x = 16;
        // Each slot box is 120 high and starts 128 below the last, leaving an 8-pixel gap. The
        // boxes start at 72, 200 and 328, so the third ends at 448, above the buttons at 459.
        const int y = 72 + i * 128;

        auto* shape = new Shape(QStringLiteral("shpFile") + n, panContainer, QColor(0xFFA8CAE5u), Qt::white,
                                QColor(0xFF9DB7CFu), 5);
        shape->setGeometry(x, y, 577, 120);
        *shapes[i] = shape;

        auto* file = new QLineEdit(panContainer);
        file->setObjectName(QStringLiteral("txtFile") + n);
        // The user cannot type a file name; only code sets it.
        file->setReadOnly(true);
        file->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
        file->setPalette(grey);
        file->setGeometry(x + 12, y + 28, 316, 28);
        caption(file, QStringLiteral("titFile") + n,
                QStringLiteral("Nome %1 file allegato:").arg(ordinals[i]), panContainer)
            ->setGeometry(x + 12, y + 8, 316, 18);
        *files[i] = file;

        auto* clear = new PictureButton(
            QStringLiteral("imgCancella") + n, QStringLiteral(":/icons/cancella.svg"),
            QStringLiteral("Cancella il nome del %1 file allegato").arg(ordinals[i]), panContainer);
        clear->setGeometry(x + 336, y + 31, 22, 22);
        *clears[i] = clear;

        auto* browse = new QPushButton(QStringLiteral("Sfoglia..."), panContainer);
        browse->setObjectName(QStringLiteral("btnSfoglia") + n);
        browse->setAccessibleName(QStringLiteral("Sfoglia: scegli il %1 file da allegare").arg(ordinals[i]));
        browse->setGeometry(x + 368, y + 27, 98, 30);
        *browses[i] = browse;

        auto* open = new QPushButton(QStringLiteral("Apri"), panContainer);
        open->setObjectName(QStringLiteral("btnApri") + n);
        open->setAccessibleName(QStringLiteral("Apri il %1 file allegato").arg(ordinals[i]));
        open->setGeometry(x + 474, y + 27, 91, 30);
        // Apri starts disabled; every change of the file text runs that slot's enableOpen through
        // txtFileNNChange.
        open->setEnabled(false);
        *opens[i] = open;

        auto* description = new QLineEdit(panContainer);
        description->setObjectName(QStringLiteral("txtDesc") + n);
        description->setFont(makeFont(QStringLiteral("Verdana"), 12, true));
        description->setGeometry(x + 12, y + 82, 553, 30);
        caption(description, QStringLiteral("titDesc") + n,
                QStringLiteral("Descrizione %1 file allegato:").arg(ordinals[i]), panContainer)
            ->setGeometry(x + 12, y + 62, 553, 18);
        *descriptions[i] = description;

        for (QPushButton* b : {browse, open})
            b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
        // m_files and m_apri hold the same widgets as txtFileNN and btnApriNN, indexed 0 to 2 for
        // slot().
        m_files[i] = file;
        m_apri[i] = open;
    }

    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), panContainer);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setAccessibleName(QStringLiteral("Annulla: chiudi senza applicare"));
    btnAnnulla->setGeometry(303, 459, 130, 32);
    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), panContainer);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(443, 459, 150, 32);
    for (QPushButton* b : {btnAnnulla, btnApplica})
        b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
    // Enter presses the button that has the focus, and Applica e chiudi from
    // the fields.
    btnApplica->setDefault(true);

    // Tab runs through each slot's file, Sfoglia, Apri and description in turn. It then reaches
    // Applica before Annulla, even though Annulla stands to its left.
    const QList<QWidget*> tabOrder = {txtFile01,    btnSfoglia01, btnApri01,  txtDesc01, txtFile02,
                                      btnSfoglia02, btnApri02,    txtDesc02,  txtFile03, btnSfoglia03,
                                      btnApri03,    txtDesc03,    btnApplica, btnAnnulla};
    // Chains each widget to the next: 14 widgets, 13 calls.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    applyHandCursor(this);

    connect(btnSfoglia01, &QPushButton::clicked, this, &TfrmAllegaCartella::btnSfoglia01Click);
    connect(btnSfoglia02, &QPushButton::clicked, this, &TfrmAllegaCartella::btnSfoglia02Click);
    connect(btnSfoglia03, &QPushButton::clicked, this, &TfrmAllegaCartella::btnSfoglia03Click);
    connect(btnApri01, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApri01Click);
    connect(btnApri02, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApri02Click);
    connect(btnApri03, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApri03Click);
    connect(imgCancella01, &PictureButton::clicked, this, &TfrmAllegaCartella::imgCancella01Click);
    connect(imgCancella02, &PictureButton::clicked, this, &TfrmAllegaCartella::imgCancella02Click);
    connect(imgCancella03, &PictureButton::clicked, this, &TfrmAllegaCartella::imgCancella03Click);
    connect(txtFile01, &QLineEdit::textChanged, this, &TfrmAllegaCartella::txtFile01Change);
    connect(txtFile02, &QLineEdit::textChanged, this, &TfrmAllegaCartella::txtFile02Change);
    connect(txtFile03, &QLineEdit::textChanged, this, &TfrmAllegaCartella::txtFile03Change);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
}

// Builds a new AttachmentField on each call from the context, this dialog and slot i's file field
// and Apri button. i must be 0 to 2, since std::array's operator[] does not check the index.
AttachmentField TfrmAllegaCartella::slot(int i)
{
    return AttachmentField(context(), this, m_files[i], m_apri[i]);
}

void TfrmAllegaCartella::btnApplicaClick()
{
    const QString t = tag();
    if (t != kRegister && t != kDocuments && t != kDeeds) return;
    // Same order as Values: file, then description, for each slot in turn, six entries to match
    // m_values.size().
    const QLineEdit* edits[] = {txtFile01, txtDesc01, txtFile02, txtDesc02, txtFile03, txtDesc03};
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = field::trimmed(edits[i]->text());
    // The values are stored before accept(), so a caller that reads values() once the dialog
    // closes sees them.
    accept();
}

void TfrmAllegaCartella::btnAnnullaClick()
{
    // Nothing is kept: m_values stays as it was.
    reject();
}
