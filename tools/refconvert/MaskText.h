#pragma once

#include "reference/CallPattern.h"

#include <QString>
#include <vector>

// Mask texts of the reference tables and the carving that keeps the first
// match in table order equal to the longest match of the country files.
namespace MaskText {

// The regular-expression text of one fixed sequence ("UA9[A-B]", "W6$").
QString FromSequence(const PatternSequence& sequence);

// "JA0[YZ]%%" of the area tables: "%" a letter, "#" a digit, "?" either.
QString FromAreaMask(const QString& mask);

// A literal prefix as a mask (characters other than letters and digits escaped).
QString FromLiteral(const QString& prefix);

// Removes from sequence every call that begins with the longer literal
// prefix; calls that end where the sequence ends stay matched ("$" form).
std::vector<PatternSequence> CarveOut(const PatternSequence& sequence, const QString& longer);

// Removes from sequence every call that begins with the literal, whatever
// its length: a shorter or equal literal splits the sequence around it, a
// longer one is carved out as above.
std::vector<PatternSequence> Without(const PatternSequence& sequence, const QString& literal);

// The calls of sequence that begin with the literal, as at most one sequence.
std::vector<PatternSequence> Within(const PatternSequence& sequence, const QString& literal);

// The same calls in fewer sequences: sequences that differ in one position
// only become one ("BG2A", "BG2B" give "BG2[AB]"). Order is not kept.
std::vector<PatternSequence> Merged(std::vector<PatternSequence> sequences);

// Whether the sequence matches the first characters of the literal.
bool MatchesStartOf(const PatternSequence& sequence, const QString& literal);

} // namespace MaskText
