#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// File and system helpers: the hourly receive log, version texts, the newest
// lines of other programs' logs and the installed keyboard layouts.

// Appends text as one line to Rxlog/<prefix>ddMMyyyy_hh.log in the data
// folder, for the UTC hour of utcNow. Silent when the folder cannot be made.
void AppendToRxLog(const QString& text, const QString& namePrefix,
                   const QDateTime& utcNow = QDateTime::currentDateTimeUtc());

// "a.b.c.d" as "a.bc-d" ("3.1.2.45" -> "3.12-45"); missing parts count as 0.
QString ShortVersionText(const QString& version);

// The short version text of a program file: the program's own version for the
// running executable and for the program's file name "vornik" in any folder,
// "0.00-0" for any other file.
QString GetFileVersionText(const QString& fileName);
// The program's own version in that short form ("0.10-0"): the one version
// every window and every file the program writes names.
QString ProgramVersionText();

// Adds the last lines of a text file to lines, newest first, until lines holds
// count items or the file start is reached. Nothing when the file is missing.
void ReadLastLines(int count, QStringList& lines, const QString& fileName);

struct KeyboardLayout {
    QString LanguageName; // "Russian"
    QString Layout;       // the layout to activate ("ru")
};

// The configured keyboard layouts, at most 40, from the system keyboard
// configuration (XKBLAYOUT of keyboardConfig).
QList<KeyboardLayout>
ListKeyboardLayouts(const QString& keyboardConfig = QStringLiteral("/etc/default/keyboard"));
