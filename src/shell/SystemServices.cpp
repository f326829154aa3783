/*
 * Real implementations of the platform services that the screens reach through AppContext: Qt
 * message boxes, the Qt file dialog, a print dialog, a modal runner, and a desktop opener that
 * first checks whether a local file has a program to open it. SystemServices keeps one of each,
 * together with the clock, the program folder and TMisc, in a private Impl. bind() points an
 * AppContext's fields at them.
 */
#include "SystemServices.h"

#include "WindowKinds.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

// The order matters: replacing a lone '\r' first would turn "\r\n" into two line breaks. With this
// order, "a\r\nb\n\rc\rd" becomes "a\nb\nc\nd".
QString displayText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

namespace {

const QString kTitle = QStringLiteral(" Fascivo");

class BoxMessages final : public MessageService {
public:
    void notice(QWidget* parent, const QString& text, NoticeKind kind) override
    {
        const QMessageBox::Icon icon = kind == NoticeKind::Warning ? QMessageBox::Warning
                                       : kind == NoticeKind::Error ? QMessageBox::Critical
                                                                   : QMessageBox::Information;
        // The answer is not read, so Cancel and closing the box act as OK.
        QMessageBox box(icon, kTitle, displayText(text), QMessageBox::Ok | QMessageBox::Cancel, parent);
        box.setAccessibleDescription(displayText(text));
        box.exec();
    }
    bool question(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, kTitle, displayText(text), QMessageBox::Yes | QMessageBox::No,
                        parent);
        box.setAccessibleDescription(displayText(text));
        return box.exec() == QMessageBox::Yes;
    }
    Answer questionWithCancel(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, kTitle, displayText(text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        box.setAccessibleDescription(displayText(text));
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
        box.button(QMessageBox::No)->setText(QStringLiteral("No"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
        // Enter picks Sì, while Escape or the title-bar close picks Annulla; any result other than
        // Yes or No becomes Cancel.
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    void plain(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, kTitle, displayText(text), QMessageBox::Ok, parent);
        box.setAccessibleDescription(displayText(text));
        box.exec();
    }
};

class NativeFileDialog final : public FileDialogService {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& startFolder) override
    {
        QFileDialog dialog(parent, title, startFolder, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setViewMode(QFileDialog::Detail);
        // Wide enough for the name, size, kind and date columns.
        dialog.resize(900, 560);
        // Cancelling gives nothing, and so does an accepted dialog with no selection or with an
        // empty path.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        if (path.isEmpty()) return std::nullopt;
        return path;
    }
    std::optional<QString> chooseFolder(QWidget* parent, const QString& title) override
    {
        // The dialog returns an empty string when cancelled, which becomes nothing.
        const QString path = QFileDialog::getExistingDirectory(parent, title);
        if (path.isEmpty()) return std::nullopt;
        return path;
    }
};

class DialogPrinter final : public PrintService {
public:
    bool print(QWidget* parent, const QString& documentName,
               const std::function<void(QPagedPaintDevice&)>& paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral(" Stampa"));
        // The pages are built before the dialog opens but their number does
        // not travel with them: any range may be asked for, and pages past
        // the last one are simply not there.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, 9999);
        // On cancel nothing is painted; otherwise paint() draws on the printer as the dialog
        // configured it, page range included.
        if (dialog.exec() != QDialog::Accepted) return false;
        paint(printer);
        return true;
    }
};

class ModalRunner final : public DialogRunner {
public:
    int run(QDialog& dialog) override
    {
        // Whatever the result, the dialog's parent is handed to reactivateOwner once the dialog
        // has closed.
        const int result = dialog.exec();
        reactivateOwner(dialog.parentWidget());
        return result;
    }
};

class DesktopOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        // Only local files are checked; any other URL goes straight to the desktop services.
        if (url.isLocalFile() && !hasProgramFor(url.toLocalFile())) return false;
        return QDesktopServices::openUrl(url);
    }

private:
    // The desktop hands a file to the program that its kind is set to open
    // with; without one the file would silently not open. Where the desktop's
    // own tools are missing, the desktop services decide alone.
    static bool hasProgramFor(const QString& path)
    {
        // A folder, or a path that does not exist, is refused here.
        if (!QFileInfo(path).isFile()) return false;
        const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (query.isEmpty()) return true;
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
        QStringList kinds{type.name()};
        kinds += type.allAncestors();
        // The file's own type is tried first, then each ancestor type, so a file whose exact type
        // has no default program still counts when a broader type has one. The generic binary type
        // is skipped because it says nothing about the file.
        for (const QString& kind : kinds) {
            if (kind == QLatin1String("application/octet-stream")) continue;
            QProcess process;
            process.start(query, {QStringLiteral("query"), QStringLiteral("default"), kind});
            // A query that does not finish within five seconds, or fails to run, is killed and
            // taken as a yes rather than keeping the user waiting.
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished();
                return true;
            }
            // Any default program printed for a type is enough; empty output for every type means
            // there is none.
            if (!QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().isEmpty()) return true;
        }
        return false;
    }
};

} // namespace

struct SystemServices::Impl {
    // misc is built from opener, which is declared before it so that it is constructed first;
    // members are initialised in declaration order, not in initialiser order.
    explicit Impl(FixedProgramFolder programFolder) : folder(std::move(programFolder)), misc(opener) {}
    FixedProgramFolder folder;
    SystemClock clock;
    BoxMessages messages;
    NativeFileDialog files;
    DialogPrinter printer;
    ModalRunner dialogs;
    DesktopOpener opener;
    TMisc misc;
};

// The installed path is left empty, so the data and the shipped files share one folder.
SystemServices::SystemServices(const QString& programFolder)
    : SystemServices(FixedProgramFolder(programFolder))
{
}
SystemServices::SystemServices(FixedProgramFolder folder) : d(std::make_unique<Impl>(std::move(folder))) {}
// Defined here, where Impl is complete, as std::unique_ptr requires for its deleter.
SystemServices::~SystemServices() = default;

// The context gets pointers into Impl, so they must not be used after this object is destroyed.
// endProgram, screens and launcher are left for the caller to set.
void SystemServices::bind(AppContext& ctx)
{
    ctx.folder = &d->folder;
    ctx.clock = &d->clock;
    ctx.messages = &d->messages;
    ctx.files = &d->files;
    ctx.printer = &d->printer;
    ctx.dialogs = &d->dialogs;
    ctx.misc = &d->misc;
}
