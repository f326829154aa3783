#pragma once

#include <QString>

#include <stdexcept>

// A file of the program folder could not be opened, read, written or closed.
// Every user action that touches an archive runs in one guarded block and turns
// this into the message its screen gives.
class StorageError final : public std::runtime_error {
public:
    StorageError(const QString& what, int osError = 0)
        : std::runtime_error(what.toStdString()), m_osError(osError)
    {
    }
    int osError() const { return m_osError; }

private:
    int m_osError;
};
