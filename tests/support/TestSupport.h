#pragma once

#include "shell/Screens.h"
#include "shell/Services.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

class QWidget;

class QDialog;

// What a test double of the message dialogs saw.
struct ShownMessage {
    enum Form { Notice, Question, ThreeWay, Plain } form;
    NoticeKind kind;
    QString text;
};

class TestMessages final : public MessageService {
public:
    void notice(QWidget*, const QString& text, NoticeKind kind) override;
    bool question(QWidget*, const QString& text) override;
    Answer questionWithCancel(QWidget*, const QString& text) override;
    void plain(QWidget*, const QString& text) override;

    QList<ShownMessage> shown;
    std::deque<bool> answers; // answers to questions, first to last; Yes when empty
    // Answers to the Yes/No/Cancel questions, first to last; No when empty,
    // which leaves the program doing what it did before it asked.
    std::deque<Answer> threeWayAnswers;
    // The texts shown in one form only.
    QStringList texts(ShownMessage::Form form) const;
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

class TestFileDialog final : public FileDialogService {
public:
    std::optional<QString> openFile(QWidget*, const QString& title, const QString& filter,
                                    const QString& startFolder) override;
    // Answers from `next` as the file dialog does.
    std::optional<QString> chooseFolder(QWidget*, const QString& title) override;
    std::deque<QString> next; // chosen paths, first to last; a null text cancels

    QStringList titles;
    QStringList startFolders;
};

class TestPrinter final : public PrintService {
public:
    bool print(QWidget*, const QString& documentName,
               const std::function<void(QPagedPaintDevice&)>& paint) override;
    QString pdfPath;     // where the pages go; nothing is painted when empty
    bool accept = true;  // false: the user cancels the print dialog
    QStringList printed; // document names
};

// Runs dialogs without showing them: the handler for the dialog's class acts
// on it as a user would, then the dialog's result is returned.
class ScriptedDialogs final : public DialogRunner {
public:
    int run(QDialog& dialog) override;
    QHash<QString, std::function<void(QDialog&)>> handlers;
    QStringList opened; // class names, in order
};

class TestClock final : public Clock {
public:
    QDateTime now() const override { return current; }
    QDateTime current = QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15));
};

class RecordingOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        urls.append(url);
        return opens;
    }
    QList<QUrl> urls;
    bool opens = true; // false: no program opens what it is handed
};

// A fresh program folder in a temporary directory with doubles for every
// platform service.
class TestEnvironment final {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString folder() const; // with trailing separator
    QString file(const QString& name) const { return folder() + name; }
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    // The password file of a new installation.
    void installPasswordFile() const;

    Screens& createScreens();
    Screens& screens() { return *m_screens; }

    AppContext ctx;
    TestMessages messages;
    TestFileDialog files;
    TestPrinter printer;
    ScriptedDialogs dialogs;
    TestClock clock;
    RecordingOpener opener;
    int endProgramCalls = 0;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FixedProgramFolder> m_folder;
    std::unique_ptr<TMisc> m_misc;
    std::unique_ptr<Screens> m_screens;
};

// Makes a file or folder read-only in a way that holds for root too (the
// immutable attribute), and undoes it when destroyed. active() tells whether
// writing is really refused, so that a test can never pass because nothing
// failed.
class ReadOnlyGuard final {
public:
    explicit ReadOnlyGuard(const QString& path);
    ~ReadOnlyGuard();
    bool active() const { return m_active; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_active = false;
};

// Types text into a widget key by key, accented letters included.
void typeText(QWidget* w, const QString& text);
// Types one character that has no key of its own (an accented letter).
void typeCharacter(QWidget* w, QChar c);
