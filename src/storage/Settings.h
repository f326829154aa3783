#pragma once

#include <QString>

// The settings file "Sintoria.ini" of the program folder. Each use opens the
// file afresh; nothing is cached, so a value written by one screen is seen by
// the next reader.
class Settings final {
public:
    explicit Settings(const QString& programFolder);

    // The stored text, or the empty text when the file, section or key is
    // absent or the file cannot be read.
    QString readSetting(const QString& section, const QString& key) const;
    // Throws StorageError when the value cannot be stored.
    void writeSetting(const QString& section, const QString& key, const QString& value) const;

    static inline const QString kFileName = QStringLiteral("Sintoria.ini");
    static inline const QString kRegisterSection = QStringLiteral("Protocollo Documenti");
    static inline const QString kOfficeKey = QStringLiteral("Ufficio");
    static inline const QString kOperatorKey = QStringLiteral("Operatore");
    static inline const QString kNumberingSection = QStringLiteral("Numerazione Protocollo");
    static inline const QString kFirstNumberKey = QStringLiteral("Inizio");
    static inline const QString kYearSuffixKey = QStringLiteral("Indicazione Anno Solare");

private:
    QString m_path;
};
