/*
 * Reads and writes go through a fresh IniFile each time. A read turns a StorageError into empty
 * text, while a write lets it through.
 */
#include "Settings.h"

#include "IniFile.h"
#include "StorageError.h"

// The folder and the name are joined with nothing between them.
Settings::Settings(const QString& programFolder) : m_path(programFolder + kFileName) {}

QString Settings::readSetting(const QString& section, const QString& key) const
{
    try {
        return IniFile(m_path).value(section, key);
    } catch (const StorageError&) {
        return {};
    }
}

void Settings::writeSetting(const QString& section, const QString& key, const QString& value) const
{
    IniFile(m_path).setValue(section, key, value);
}
