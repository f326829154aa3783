#pragma once

#include "Platform.h"

#include <QString>
#include <QUrl>

// Hands a text to the desktop shell: a file path in double quotes opens the
// local file, a mailto: link the mail program, a web address the browser.
// False when the shell could not hand it to any program.
class TMisc final {
public:
    explicit TMisc(UrlOpener& opener) : m_opener(opener) {}

    bool Open(const QString& text);

    // The address the shell is asked to open for `text`.
    static QUrl toUrl(const QString& text);

private:
    UrlOpener& m_opener;
};
