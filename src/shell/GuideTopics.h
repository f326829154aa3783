#pragma once

#include <QString>
#include <QStringList>

// The topics of the guide window: a title and the paragraphs under it. The
// same table feeds the guide window and the printed user guide.
namespace guide {

inline const QString kOverview = QStringLiteral("Uno sguardo a Fascivo.");
inline const QString kRegister = QStringLiteral("Applicazione Protocollo Posta.");
inline const QString kDeeds = QStringLiteral("Applicazione Atti e Scritture.");
inline const QString kDocuments = QStringLiteral("Applicazione Altri Documenti.");
inline const QString kSummary = QStringLiteral("Riepilogo protocollo per intervallo di tempo.");
inline const QString kRegisterExport = QStringLiteral("Esportazione protocollo posta in Microsoft Excel.");
inline const QString kDeedsExport =
    QStringLiteral("Esportazione archivio atti e scritture in Microsoft Excel.");
inline const QString kDocumentsExport =
    QStringLiteral("Esportazione archivio altri documenti in Microsoft Excel.");
inline const QString kCare = QStringLiteral("Copie di sicurezza e verifica degli archivi.");

struct Topic {
    QString title;
    QStringList paragraphs;
};

// Every topic, the overview first; nullptr for a title that is not one.
const QList<Topic>& topics();
const Topic* topic(const QString& title);

// The paragraphs joined with one blank line between them.
QString text(const Topic& topic);

} // namespace guide
