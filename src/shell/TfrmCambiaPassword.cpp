/*
 * Runs the change-password window: three masked fields, OK enabled only while all three hold
 * non-blank text, and a check that reads the stored password from the program's INI file, compares
 * it with the old one typed and writes the new one back scrambled. However the window closes, the
 * login window comes back with an empty password field and focus in it.
 */
#include "TfrmCambiaPassword.h"

#include "PasswordScrambler.h"
#include "ScreenConventions.h"
#include "Screens.h"
#include "TfrmPassword.h"
#include "Widgets.h"
#include "storage/FieldCodec.h"
#include "storage/IniFile.h"
#include "storage/StorageError.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmCambiaPassword::TfrmCambiaPassword(AppContext& ctx)
    : LoginWindow(ctx, QStringLiteral("frmCambiaPassword"), QStringLiteral(" Cambia password"),
                  QSize(411, 418))
{
    setStyleSheet(QStringLiteral("#frmCambiaPassword { background-color: #FFFFFF; }"));
    auto* logo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/cambia.svg"), this);
    logo->setGeometry(29, 12, 353, 148);

    // One row per field: the member pointer to fill, the field's object name, its caption's object
    // name and the caption text.
    struct Row {
        QLineEdit** edit;
        const char* name;
        const char* label;
        const char* caption;
    };
    const Row rows[] = {{&txtPasswordOld, "txtPasswordOld", "lblRigo05", "Vecchia password:"},
                        {&txtPasswordNew, "txtPasswordNew", "lblRigo06", "Nuova password:"},
                        {&txtConferma, "txtConferma", "lblRigo07", "Conferma nuova password:"}};
    // Rows sit 62 apart: captions at y 170, 232 and 294 with their fields 24 lower, the last field
    // ending at 348, above the buttons at 362.
    int y = 170;
    for (const Row& r : rows) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(r.name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setFont(makeFont(QStringLiteral("Verdana"), 14, true));
        edit->setGeometry(44, y + 24, 323, 30);
        auto* caption = captionFor(edit, QString::fromLatin1(r.label), QString::fromUtf8(r.caption), this);
        caption->setFont(makeFont(QStringLiteral("Verdana"), 10));
        caption->setGeometry(44, y, 323, 20);
        *r.edit = edit;
        connect(edit, &QLineEdit::textChanged, this, &TfrmCambiaPassword::updateOk);
        // With the filter each key release recomputes OK too, alongside textChanged.
        edit->installEventFilter(this);
        y += 62;
    }

    cmdEsci = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(44, 362, 156, 36);
    cmdEsci->setAccessibleName(QStringLiteral("Chiudi senza cambiare la password"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(211, 362, 156, 36);
    // OK starts disabled because all three fields start empty.
    cmdOK->setEnabled(false);
    cmdOK->setAccessibleName(QStringLiteral("OK: cambia la password"));
    for (QPushButton* b : {cmdEsci, cmdOK}) {
        b->setFont(makeFont(QStringLiteral("Verdana"), 10));
        // With auto-default off, neither button becomes the default one merely by getting focus.
        b->setAutoDefault(false);
    }
    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdEsci);
    setTabOrder(cmdEsci, cmdOK);

    auto* conventions =
        new ScreenConventions(this, conventions::tableFor(QStringLiteral("TfrmCambiaPassword")));
    conventions->install();

    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

void TfrmCambiaPassword::updateOk()
{
    // Text of blanks only counts as empty, so a field of spaces keeps OK disabled.
    cmdOK->setEnabled(!field::trimmed(txtPasswordOld->text()).isEmpty() &&
                      !field::trimmed(txtPasswordNew->text()).isEmpty() &&
                      !field::trimmed(txtConferma->text()).isEmpty());
}

bool TfrmCambiaPassword::eventFilter(QObject* watched, QEvent* event)
{
    // The event is always passed on; the filter never consumes a key.
    if (event->type() == QEvent::KeyRelease) updateOk();
    return LoginWindow::eventFilter(watched, event);
}

void TfrmCambiaPassword::formShow()
{
    // Every showing starts from empty fields, so an earlier attempt never lingers.
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::cmdOKClick()
{
    AppContext& ctx = context();
    // A failure to read or write the file, or to convert the scrambled text, leaves through one of
    // the two handlers below, both showing kChangeError.
    try {
        const IniFile file(ctx.programFile(password::kFileName));
        const QString stored =
            field::trimmed(password::UnscramblePassword(file.value(password::kSection, password::kKey)));
        // The old password is checked first; when it is wrong only that field is cleared and the
        // new entries stay.
        if (stored != password::normalised(txtPasswordOld->text())) {
            ctx.messages->plain(this, kWrongOld);
            txtPasswordOld->clear();
            txtPasswordOld->setFocus(Qt::OtherFocusReason);
            return;
        }
        // New password and confirmation are compared after trimming, so blanks at either end make
        // no difference here.
        if (field::trimmed(txtPasswordNew->text()) != field::trimmed(txtConferma->text())) {
            ctx.messages->plain(this, kNotConfirmed);
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString fresh = password::normalised(txtPasswordNew->text());
        // The stored form keeps one byte per character: a character beyond
        // U+00FF could never be typed back to match.
        if (!password::isStorable(fresh)) {
            ctx.messages->plain(this, kUnstorable);
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Reached only after all three checks pass; the value stored is the scrambled new
        // password, trimmed.
        file.setValue(password::kSection, password::kKey, field::trimmed(password::ScramblePassword(fresh)));
    } catch (const StorageError&) {
        ctx.messages->plain(this, kChangeError);
        return;
    } catch (const password::ConversionError&) {
        ctx.messages->plain(this, kChangeError);
        return;
    }
    // Success is announced after the try, so a failed write never shows kDone.
    ctx.messages->plain(this, kDone);
    close();
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}

void TfrmCambiaPassword::formClose()
{
    TfrmPassword* login = context().screens->frmPassword;
    login->txtPassword->clear();
    login->show();
    login->txtPassword->setFocus(Qt::OtherFocusReason);
}
