#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The matching rules every award window shares. Database awards keep their
// territories as memo lines compared whole and with case; file awards keep
// them as comma lists in which only an exact, case-sensitive item admits a
// prefix ("0" admits every prefix).
namespace AwardRules {

// An award of Statistic applies when the DXCC prefix is one of the ValidDXCC
// lines or the main prefix one of the ValidPrefix lines; with both lists
// empty it applies to every contact.
bool DatabaseAwardApplies(const QString& validDxcc, const QString& validPrefix, const QString& dxccPrefix,
                          const QString& mainPrefix);

// A file award's "dxccPrefix" or "prefix" list admits the value: "0" admits
// everything; otherwise the list wrapped in "=" with every "," made "=" must
// contain "=" + value + "=", so a blank after a comma belongs to the next item.
bool FileAwardListAdmits(const QString& list, const QString& value);
// Both lists admit their values.
bool FileAwardApplies(const QString& dxccList, const QString& prefixList, const QString& dxccPrefix,
                      const QString& mainPrefix);

// Keys of an award section that describe the award rather than name an item.
bool IsReservedKey(const QString& key);
// The items of a section, keys with their values: sorted by key, reserved keys left out.
QList<QPair<QString, QString>> ItemValues(QList<QPair<QString, QString>> values);

// The submission mark behind an item's text: "<<" + row key + "," + log index + ">>".
QString SubmissionTag(qint64 unUsedIndex, qint64 logIndex);
// The text before "<<" and the words of the mark (row key, log index); the
// mark is empty when the text carries none.
struct TaggedText {
    QString Text;
    QString Tag;
};
TaggedText SplitTag(const QString& value);

} // namespace AwardRules

// One value of the AwardsEx memo of a contact: the item chosen for a file award.
struct AwardsExValue {
    QString Value;
    QString Award;
    bool operator==(const AwardsExValue&) const = default;
};

// The AwardsEx memo: one line "True," + value + "," + award per value, each
// line ended by CR LF. Readers split at commas with runs of commas as one
// separator and take words 2 and 3.
namespace AwardsExMemo {
QList<AwardsExValue> Read(const QString& memo);
// Lines for the values that are not blank, in order; empty without any.
QString Write(const QList<AwardsExValue>& values);
} // namespace AwardsExMemo

// A call-sign award ticked for the contact being entered: "award,call,comment|".
struct CallsignExRecord {
    QString Award;
    QString Call;
    QString Comment;
};

namespace CallsignExRecords {
// Records of exactly three words (runs of commas are one separator); others are skipped.
QList<CallsignExRecord> Parse(const QString& text);
QString Join(const QList<CallsignExRecord>& records);
} // namespace CallsignExRecords
