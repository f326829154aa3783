#pragma once

#include "Platform.h"
#include "TMisc.h"

#include <QString>

#include <functional>
#include <optional>

class FullScreen;
class QDialog;
class QPagedPaintDevice;
class QWidget;
struct Screens;

// The message dialogs of the program: notices (OK and Cancel, answer unused),
// questions (Yes and No, or Yes, No and Cancel) and the plain message box (one
// OK button).
enum class NoticeKind { Warning, Error, Information };

enum class Answer { Yes, No, Cancel };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void notice(QWidget* parent, const QString& text, NoticeKind kind) = 0;
    // True when the user answers Yes.
    virtual bool question(QWidget* parent, const QString& text) = 0;
    // Buttons "Sì", "No" and "Annulla"; closing the dialog any other way
    // answers Cancel.
    virtual Answer questionWithCancel(QWidget* parent, const QString& text) = 0;
    virtual void plain(QWidget* parent, const QString& text) = 0;
};

// The file-open dialog, opened in `startFolder`: the full path of the chosen
// file, or nothing; and the folder choice: the full path of the chosen folder,
// or nothing.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& filter,
                                            const QString& startFolder) = 0;
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title) = 0;
};

// The printer: shows the print dialog, then lets `paint` draw the pages on the
// chosen printer. False when the user cancels.
class PrintService {
public:
    virtual ~PrintService() = default;
    virtual bool print(QWidget* parent, const QString& documentName,
                       const std::function<void(QPagedPaintDevice&)>& paint) = 0;
};

// Runs a modal dialog that a screen has created and returns its result.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int run(QDialog& dialog) = 0;
};

// Everything a screen reaches beyond its own controls: the platform services
// and the screens created at start-up.
struct AppContext {
    ProgramFolder* folder = nullptr;
    Clock* clock = nullptr;
    MessageService* messages = nullptr;
    FileDialogService* files = nullptr;
    PrintService* printer = nullptr;
    DialogRunner* dialogs = nullptr;
    TMisc* misc = nullptr;
    std::function<void()> endProgram;
    Screens* screens = nullptr;
    FullScreen* launcher = nullptr; // where a full screen returns when it closes

    QString programFile(const QString& name) const { return folder->file(name); }
};
