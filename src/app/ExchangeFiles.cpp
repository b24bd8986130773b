/*
 * Sends entry values to two ini files, all under one section: a plain value goes to one file or to
 * both, while a name or QTH also leaves a transliterated copy in the first.
 */
#include "ExchangeFiles.h"

#include "EntryTextHelpers.h"

// The file names are set here, before a write can reach either file.
ExchangeFiles::ExchangeFiles() {
    vovov_.SetFilename(QStringLiteral("vovov.ini"));
    loginput_.SetFilename(QStringLiteral("loginput.ini"));
}

void ExchangeFiles::WriteVovov(const QString& key, const QString& value) const {
    vovov_.WriteString(QLatin1String(Section), key, value);
}

void ExchangeFiles::WriteLogInput(const QString& key, const QString& value) const {
    loginput_.WriteString(QLatin1String(Section), key, value);
}

void ExchangeFiles::WriteBoth(const QString& key, const QString& value) const {
    WriteVovov(key, value);
    WriteLogInput(key, value);
}

void ExchangeFiles::WriteName(const QString& name) const {
    WriteVovov(QStringLiteral("Name"), name);
    WriteVovov(QStringLiteral("TName"), TransliterateCyrillic(name));
    WriteLogInput(QStringLiteral("Name"), name);
}

void ExchangeFiles::WriteQth(const QString& qth) const {
    WriteVovov(QStringLiteral("QTH"), qth);
    WriteVovov(QStringLiteral("TQTH"), TransliterateCyrillic(qth));
    WriteLogInput(QStringLiteral("QTH"), qth);
}
