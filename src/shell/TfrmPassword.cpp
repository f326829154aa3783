/*
 * Builds the login window and checks a typed password against the one stored in a program file.
 * The constructor lays out the logo, the password field and three buttons, and wires them. OK
 * stays disabled until the field holds something other than blanks, and both textChanged and key
 * releases seen by the event filter keep that state current. cmdOKClick reads and unscrambles the
 * stored value, compares it with password::normalised of the input, and on a match presents the
 * launcher and hides this window. The exit button and a close forced by the desktop both end the
 * program, and m_ending keeps the two paths from ending it twice.
 */
#include "TfrmPassword.h"

#include "PasswordScrambler.h"
#include "ScreenConventions.h"
#include "Screens.h"
#include "TfrmAvvio.h"
#include "TfrmCambiaPassword.h"
#include "Widgets.h"
#include "storage/FieldCodec.h"
#include "storage/IniFile.h"
#include "storage/StorageError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// LoginWindow receives the caption and the fixed 388 by 405 size, and it centres the window each
// time the program shows it.
TfrmPassword::TfrmPassword(AppContext& ctx)
    : LoginWindow(ctx, QStringLiteral("frmPassword"), QStringLiteral(" Fascivo - Autenticazione"),
                  QSize(388, 405))
{
    setStyleSheet(QStringLiteral("#frmPassword { background-color: #FFFFFF; }"));
    auto* logo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/login.svg"), this);
    logo->setGeometry(30, 14, 328, 160);

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setFont(makeFont(QStringLiteral("Verdana"), 14, true));
    txtPassword->setGeometry(44, 226, 300, 30);

    auto* prompt = captionFor(txtPassword, QStringLiteral("lblRigo05"),
                              QStringLiteral("Immetti la password e premi OK."), this);
    prompt->setFont(makeFont(QStringLiteral("Verdana"), 10));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setGeometry(30, 190, 328, 24);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(44, 286, 146, 36);
    // The field starts empty, so OK starts disabled; updateOk enables it once the field holds a
    // non-blank character.
    cmdOK->setEnabled(false);
    cmdOK->setAccessibleName(QStringLiteral("OK: accedi al programma"));

    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(198, 286, 146, 36);
    cmdEsci->setAccessibleName(QStringLiteral("Esci dal programma"));

    btnCambiaPassword = new QPushButton(QStringLiteral("Cambia password"), this);
    btnCambiaPassword->setObjectName(QStringLiteral("btnCambiaPassword"));
    btnCambiaPassword->setGeometry(44, 336, 300, 36);
    btnCambiaPassword->setAccessibleName(QStringLiteral("Cambia password"));

    for (QPushButton* b : {cmdOK, cmdEsci, btnCambiaPassword}) {
        b->setFont(makeFont(QStringLiteral("Verdana"), 10));
        // With autoDefault off, no focused button becomes the default. Enter on a focused push
        // button is handled by the application-wide keyboard rules, and Enter in the field is
        // handled by this window's event filter.
        b->setAutoDefault(false);
    }
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);

    auto* conventions = new ScreenConventions(this, conventions::tableFor(QStringLiteral("TfrmPassword")));
    conventions->install();

    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::updateOk);
    // The filter sees the field's key events before the field does, which lets Enter be taken over
    // below.
    txtPassword->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

void TfrmPassword::updateOk()
{
    cmdOK->setEnabled(!field::trimmed(txtPassword->text()).isEmpty());
}

bool TfrmPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPassword && event->type() == QEvent::KeyRelease) updateOk();
    // Enter submits only when the field holds a non-blank character, matching OK's enabled state.
    // It is consumed either way, so Enter on an empty field does nothing.
    if (watched == txtPassword && event->type() == QEvent::KeyPress &&
        vk::fromQtKey(static_cast<QKeyEvent*>(event)->key()) == vk::Enter) {
        if (!field::trimmed(txtPassword->text()).isEmpty()) cmdOKClick();
        return true;
    }
    return LoginWindow::eventFilter(watched, event);
}

void TfrmPassword::formShow()
{
    // LoginWindow calls this on each show the program asks for, so the cursor is in the field
    // whenever the window is shown that way.
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::cmdOKClick()
{
    AppContext& ctx = context();
    QString stored;
    // A storage failure and a failed unscramble both show the same read-error message and return.
    // The typed password is then never compared.
    try {
        const QString value =
            IniFile(ctx.programFile(password::kFileName)).value(password::kSection, password::kKey);
        // The stored value is trimmed after unscrambling, so blanks around it in the file never
        // count.
        stored = field::trimmed(password::UnscramblePassword(value));
    } catch (const StorageError&) {
        ctx.messages->plain(this, kReadError);
        return;
    } catch (const password::ConversionError&) {
        ctx.messages->plain(this, kReadError);
        return;
    }
    // On a match the window is hidden, not closed, so formClose does not run and the program
    // carries on in the launcher.
    if (stored == password::normalised(txtPassword->text())) {
        ctx.screens->frmAvvio->present();
        hide();
        return;
    }
    // A mismatch clears the field, which disables OK again through textChanged, and the focus
    // returns for another try.
    ctx.messages->plain(this, kWrongPassword);
    txtPassword->clear();
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::cmdEsciClick()
{
    // This is set before close() so that formClose, run from closeEvent, does not call endProgram
    // a second time.
    m_ending = true;
    close();
    context().endProgram();
}

void TfrmPassword::formClose()
{
    // The window has no close box; a close forced by the desktop ends the
    // program as the exit button does.
    if (!m_ending) context().endProgram();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    // This window is hidden rather than closed, so showing the change-password window does not end
    // the program.
    context().screens->frmCambiaPassword->show();
    hide();
}
