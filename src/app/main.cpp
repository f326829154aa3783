#include "shell/FascivoApplication.h"
#include "shell/Screens.h"
#include "shell/SystemServices.h"
#include "shell/TfrmPassword.h"
#include "tools/Presence.h"

#include <QStandardPaths>

int main(int argc, char** argv)
{
    setUpBeforeApplication();
    FascivoApplication app(argc, argv);
    setUpToolkit(app);

    // A portable folder keeps its files beside the program; an installation
    // the user may not write to keeps them in ~/.local/share/Fascivo.
    SystemServices services(
        runningProgramFolder(QCoreApplication::applicationDirPath(),
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    AppContext ctx;
    services.bind(ctx);
    // Seen by the other copies of the program for as long as this one runs;
    // waits while a restore replaces the folder's data.
    presence::enter(ctx.folder->path());
    ctx.endProgram = [] { QCoreApplication::quit(); };
    app.setErrorReport([&ctx](const QString& detail) {
        ctx.messages->plain(QApplication::activeWindow(),
                            QStringLiteral("Attenzione: si è verificato un errore imprevisto.\r\n\r\n") +
                                detail);
    });

    const auto screens = createScreens(ctx);
    screens->frmPassword->show();
    return app.exec();
}
