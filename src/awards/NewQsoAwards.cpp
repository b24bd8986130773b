#include "awards/NewQsoAwards.h"

#include "awards/AwardsLogging.h"
#include "platform/IniDocument.h"

NewQsoAwards::NewQsoAwards(QString programDir, QObject* parent)
    : QObject(parent), programDir_(std::move(programDir)) {}

QString NewQsoAwards::AwardsIniPath() const {
    return programDir_ + QStringLiteral("awards.ini");
}

QString NewQsoAwards::AwardsExIniPath() const {
    return programDir_ + QStringLiteral("awardsEx.ini");
}

bool NewQsoAwards::Fill(const QString& call, const QString& dxccPrefix, const QString& mainPrefix,
                        const QString& earlierMemo) {
    if (call.trimmed().isEmpty())
        return !rows_.isEmpty();
    const QString upper = call.trimmed().toUpper();
    if (upper != call_) {
        call_ = upper;
        picked_.clear();
    }
    rows_ = FileAwardValues::Rows(IniDocument::Load(AwardsIniPath()), dxccPrefix, mainPrefix, earlierMemo);
    for (AwardValueRow& row : rows_) {
        if (const auto it = picked_.constFind(row.Award); it != picked_.cend())
            row.Value = *it;
    }
    emit RowsChanged();
    return !rows_.isEmpty();
}

void NewQsoAwards::SetValue(int row, const QString& value) {
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row].Value = value;
    picked_.insert(rows_[row].Award, value);
    emit RowsChanged();
}

void NewQsoAwards::Clear() {
    rows_.clear();
    call_.clear();
    picked_.clear();
    emit RowsChanged();
}

QList<QPair<QString, QString>> NewQsoAwards::Items(const QString& award) const {
    return FileAwardValues::Items(IniDocument::Load(AwardsIniPath()), award);
}

void NewQsoAwards::RecordCallsignAwards(QString& pendingText, qint64 unUsedIndex, qint64 logIndex) const {
    if (pendingText.isEmpty())
        return;
    const QString text = std::exchange(pendingText, QString());
    IniDocument ini = IniDocument::Load(AwardsExIniPath());
    ini.WriteAsWindowsText();
    if (!FileAwardValues::Record(ini, text, unUsedIndex, logIndex))
        return;
    QString error;
    if (!ini.Save(AwardsExIniPath(), std::nullopt, &error))
        qCWarning(lcAwards, "The call-sign awards of the contact were not stored: %s", qUtf8Printable(error));
}
