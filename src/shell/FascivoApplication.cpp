#include "FascivoApplication.h"

#include "Platform.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

FascivoApplication::FascivoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool FascivoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (m_report && !m_reporting) {
            m_reporting = true;
            m_report(QString::fromLocal8Bit(e.what()));
            m_reporting = false;
        }
    } catch (...) {
        if (m_report && !m_reporting) {
            m_reporting = true;
            m_report(QStringLiteral("Errore imprevisto."));
            m_reporting = false;
        }
    }
    return false;
}

void setUpBeforeApplication()
{
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
}

void setUpToolkit(QApplication& app)
{
    // No display name of its own: the window system would append it to
    // every caption (" Fascivo - Autenticazione - Fascivo").
    app.setApplicationName(QStringLiteral("Fascivo"));
    // Every window's icon, which the window manager and the taskbar show;
    // the desktop entry of an installation bears the same name.
    app.setWindowIcon(QIcon(QString::fromLatin1(kApplicationIcon)));
    QGuiApplication::setDesktopFileName(QStringLiteral("fascivo"));
    formats::apply();

    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);

    // Metric-compatible stand-ins for the fonts the screens are drawn with.
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    // The artwork names its fonts as one list, which the SVG renderer takes
    // for a single family name.
    QFont::insertSubstitutions(QStringLiteral("DejaVu Sans, Liberation Sans, Arial, sans-serif"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
}
