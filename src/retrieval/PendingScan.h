#pragma once

#include "storage/RecordLayout.h"

#include <QList>
#include <QString>

#include <cstdint>

// Reads an archive from its first card to its last and returns the 1-based
// positions of the cards whose flag field, trimmed, is exactly "Sì". A file
// that does not exist is created empty; a file that cannot be read ends the
// scan quietly with the positions found so far.
QList<std::int64_t> scanPending(const QString& path, const RecordLayout& layout, const QString& flagControl);
