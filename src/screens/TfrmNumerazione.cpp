/*
 * Modal dialog that sets where protocol numbering starts and whether the year follows each number.
 * Only when its tag is "protocollo" does formShow load both values from the numbering settings in
 * the program folder, and only then does Applica write them back. With any other tag it just edits
 * its own fields and closes. The start number goes through numbering::normalisedFirstNumber
 * whenever its field loses focus, and again at Applica before anything is written.
 */
#include "TfrmNumerazione.h"

#include "Numbering.h"
#include "shell/ScreenConventions.h"
#include "shell/Widgets.h"
#include "storage/FieldCodec.h"
#include "storage/Settings.h"
#include "storage/StorageError.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TfrmNumerazione::TfrmNumerazione(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmNumerazione"), QStringLiteral(" Impostazione inizio numerazione"),
             QSize(420, 373))
{
    formats::apply();
    auto* background = new Shape(QStringLiteral("shpSfondo"), this, QColor(0xFFEBE9E9u), QColor(0xFFFFFFFFu));
    background->setGeometry(0, 0, 420, 373);

    imgLogo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/numerazione.svg"), this);
    imgLogo->setGeometry(20, 16, 380, 70);

    grpNumerazione = new QGroupBox(QStringLiteral(" Inizia numerazione da: "), this);
    grpNumerazione->setObjectName(QStringLiteral("grpNumerazione"));
    grpNumerazione->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
    grpNumerazione->setGeometry(20, 106, 260, 86);

    txtInizio = new QLineEdit(QStringLiteral("1"), grpNumerazione);
    txtInizio->setObjectName(QStringLiteral("txtInizio"));
    // Five digits while typing; formShow raises the limit when the stored number is longer.
    txtInizio->setMaxLength(kTypedDigits);
    txtInizio->setAlignment(Qt::AlignCenter);
    txtInizio->setFont(makeFont(QStringLiteral("Verdana"), 12, true));
    txtInizio->setGeometry(60, 40, 140, 26);
    txtInizio->setAccessibleName(QStringLiteral("Inizia numerazione da"));

    icoMano = new Picture(QStringLiteral("icoMano"), QStringLiteral(":/icons/mano.svg"), this);
    icoMano->setGeometry(316, 120, 64, 64);

    chkTipo =
        new QCheckBox(QStringLiteral("Indica l'anno solare dopo il numero progressivo del documento"), this);
    chkTipo->setObjectName(QStringLiteral("chkTipo"));
    chkTipo->setFont(makeFont(QStringLiteral("Verdana"), 8));
    chkTipo->setGeometry(20, 214, 390, 28);

    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(120, 314, 130, 36);
    btnAnnulla->setAccessibleName(QStringLiteral("Annulla: chiudi senza salvare"));
    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(260, 314, 140, 36);
    btnApplica->setAccessibleName(QStringLiteral("Applica e chiudi"));
    for (QPushButton* b : {btnAnnulla, btnApplica})
        b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));

    // Tab goes from the number to the checkbox, then to Applica before Annulla, though Annulla is
    // drawn first.
    setTabOrder(txtInizio, chkTipo);
    setTabOrder(chkTipo, btnApplica);
    setTabOrder(btnApplica, btnAnnulla);

    auto* conventions = new ScreenConventions(this, conventions::tableFor(QStringLiteral("TfrmNumerazione")));
    conventions->install();

    // Lets eventFilter see the field's focus-out, which triggers normalisation.
    txtInizio->installEventFilter(this);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmNumerazione::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmNumerazione::btnAnnullaClick);
}

bool TfrmNumerazione::forRegister() const
{
    // An exact, case-sensitive match against the caller tag; any other tag keeps the settings
    // untouched.
    return tag() == QLatin1String("protocollo");
}

void TfrmNumerazione::formShow()
{
    if (forRegister()) {
        const numbering::Values values = numbering::read(context().folder->path());
        // The five-character limit is for typing: a longer stored number
        // (written by hand) is shown and kept whole, never cut to its first
        // five digits, which would give numbers already given.
        txtInizio->setMaxLength(std::max<int>(kTypedDigits, values.first.size()));
        // The stored text is shown as it is; normalisation waits until the field loses focus.
        txtInizio->setText(values.first);
        chkTipo->setChecked(numbering::yearSuffixOn(values.yearSuffix));
    }
    // For both tags, a blank field falls back to "1". For example, a stored empty first number
    // shows as 1.
    if (field::trimmed(txtInizio->text()).isEmpty()) txtInizio->setText(QStringLiteral("1"));
    txtInizio->setFocus(Qt::OtherFocusReason);
}

bool TfrmNumerazione::eventFilter(QObject* watched, QEvent* event)
{
    // Only observes the event: it always returns the base filter's answer, so the focus change
    // still happens.
    if (watched == txtInizio && event->type() == QEvent::FocusOut) txtInizioExit();
    return Dialog::eventFilter(watched, event);
}

void TfrmNumerazione::txtInizioExit()
{
    // Rewrites the field in place, so the user sees the normalised number before Applica stores
    // it.
    txtInizio->setText(numbering::normalisedFirstNumber(txtInizio->text()));
}

void TfrmNumerazione::btnApplicaClick()
{
    // The button may be pressed without the field ever losing the focus
    // (from the keyboard, or by an assistive tool): the same rule applies.
    txtInizioExit();
    if (forRegister()) {
        try {
            // Settings is built on the program folder at each Applica; a StorageError from it or
            // from either write ends in the notice below.
            const Settings settings(context().folder->path());
            settings.writeSetting(Settings::kNumberingSection, Settings::kFirstNumberKey,
                                  field::trimmed(txtInizio->text()));
            // The checkbox is stored as a flag through field::toFlag, the same encoding
            // numbering::yearSuffixOn reads back in formShow.
            settings.writeSetting(Settings::kNumberingSection, Settings::kYearSuffixKey,
                                  field::toFlag(chkTipo->isChecked()));
        } catch (const StorageError&) {
            // Nothing was applied: the dialog stays open, Annulla closes it.
            context().messages->notice(this, kNotSaved, NoticeKind::Error);
            return;
        }
    }
    // Reached only when the writes did not throw, or when the tag is not the register's.
    accept();
}

void TfrmNumerazione::btnAnnullaClick()
{
    // Closes without writing anything.
    reject();
}
