#pragma once

#include <QString>

// Texts shared by several screens.
namespace messages {

// Shown when an archive cannot be reached. Between the sentences: line feed,
// carriage return, line feed, carriage return, in this order.
inline const QString kAccessFailure = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

} // namespace messages
