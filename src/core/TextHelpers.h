#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small text and number helpers shared by every subsystem.

// Pieces between delimiters, in order; the rest after the last delimiter is
// always added, also when empty ("a;b;" -> "a", "b", "").
QStringList SplitText(const QString& text, QChar delimiter);

QString ChooseText(bool flag, const QString& ifTrue, const QString& ifFalse);

// name without the characters of IllegalFileNameChars.
QString RemoveIllegalFileNameChars(const QString& name);

// The text after the last "/", the whole text when there is none.
QString ExtractAfterLastSlash(const QString& text);

// The host of an address: without a leading "http://", up to the first "/".
QString ExtractUrlHost(const QString& url);

// One byte per pair of upper-case hex digits, high digit first; a lone last
// digit is ignored; a character outside "0123456789ABCDEF" counts as -1.
QByteArray HexToText(const QString& hex);

// value rounded to a multiple of 10^digits, halves to the even multiple.
double RoundToPowerOfTen(int digits, double value);
