#pragma once

#include <QString>

// A Windows profile file read and written one key at a time. Section and key
// names match without regard to letter case; values are Windows-1252; CRLF and
// LF line endings are both read, and a write keeps the file's own ending (CRLF
// for a new file). Every line the write does not replace stays byte for byte.
// The file is never reached through a symbolic link: a link reads as a file
// that cannot be read and is never written.
class IniFile final {
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // The value, or the empty text when the file, section or key is absent.
    // Throws StorageError when the file exists but cannot be read.
    QString value(const QString& section, const QString& key) const;

    // Stores the value, creating file, section and key as needed. The change is
    // on disk when the call returns. Throws StorageError when the file cannot be
    // written; the file is then left as it was. Line breaks and NUL characters
    // never reach the file: each run of them is stored as one blank.
    void setValue(const QString& section, const QString& key, const QString& value) const;

private:
    QString m_path;
};
