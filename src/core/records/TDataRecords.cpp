#include "core/records/TDataRecords.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

TDataRecords::TDataRecords() = default;

TDataRecords::~TDataRecords() = default;

void TDataRecords::SetFieldNames(const QStringList& names) {
    names_ = names;
}

int TDataRecords::FieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TDataRecords::Record& TDataRecords::At(int number) {
    return view_ ? *view_->At(number) : *records_.at(static_cast<size_t>(number));
}

const TDataRecords::Record& TDataRecords::At(int number) const {
    return view_ ? *view_->At(number) : *records_.at(static_cast<size_t>(number));
}

void TDataRecords::InitRecord(Record& record) const {
    record.Values.assign(static_cast<size_t>(FieldCount()), Value{});
}

TDataRecords::Record& TDataRecords::AddRecord() {
    auto record = std::make_unique<Record>();
    record->Id = nextId_++;
    record->Position = Count();
    InitRecord(*record);
    Record* added = record.get();
    records_.push_back(std::move(record));
    if (view_)
        view_->Insert(added);
    if (indexesActive_)
        for (auto& index : indexes_)
            if (index.get() != view_)
                index->Insert(added);
    return *added;
}

void TDataRecords::DeleteRecord(int number) {
    if (number < 0 || number >= Count())
        return;
    Record* gone = records_[static_cast<size_t>(number)].get();
    for (auto& index : indexes_)
        index->Remove(gone);
    records_.erase(records_.begin() + number);
    for (int i = number; i < Count(); ++i)
        records_[static_cast<size_t>(i)]->Position = i;
}

void TDataRecords::ClearRecords() {
    for (auto& index : indexes_)
        while (index->Count() > 0)
            index->Remove(index->At(0));
    records_.clear();
}

bool TDataRecords::SetField(Record& record, int fieldIndex, const QString& text) {
    if (fieldIndex < 0 || fieldIndex >= FieldCount())
        return false;
    return StoreField(record, fieldIndex, text);
}

bool TDataRecords::SetField(Record& record, const QString& fieldName, const QString& text) {
    return SetField(record, FieldIndex(fieldName), text);
}

bool TDataRecords::StoreField(Record&, int, const QString&) {
    return true;
}

bool TDataRecords::SaveToFile(const QString& path, QString* error) const {
    QStringList lines;
    SaveToStrings(lines);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    for (const QString& line : lines)
        file.write((line + '\n').toUtf8());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool TDataRecords::LoadFromFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    LoadFromStrings(lines);
    return true;
}

void TDataRecords::SaveToStrings(QStringList&) const {}

void TDataRecords::RecordToStrings(QStringList&, int) const {}

bool TDataRecords::AppendRecordToFile(const QString&, int) const {
    return false;
}

void TDataRecords::LoadFromStrings(const QStringList&) {}

TIndexList& TDataRecords::AddIndex(int fieldIndex, bool descending) {
    indexes_.push_back(std::make_unique<TIndexList>(*this, fieldIndex, descending));
    indexes_.back()->Rebuild();
    return *indexes_.back();
}

void TDataRecords::SetIndexesActive(bool active) {
    if (active && !indexesActive_)
        for (auto& index : indexes_)
            index->Rebuild();
    indexesActive_ = active;
}

// --- TIndexList ------------------------------------------------------------------------------

TIndexList::TIndexList(const TDataRecords& owner, int fieldIndex, bool descending)
    : owner_(owner), field_(fieldIndex), sign_(descending ? -1 : 1) {}

int TIndexList::CompareKey(const TDataRecords::Value& value, const TDataRecords::Record& record) const {
    const TDataRecords::Value& field = field_ >= 0 && field_ < static_cast<int>(record.Values.size())
                                           ? record.Values[field_]
                                           : TDataRecords::Value{};
    const auto three = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    switch (owner_.FieldType(field_)) {
    case TDataRecords::FieldKind::Integer: {
        const auto* a = std::get_if<qint32>(&value);
        const auto* b = std::get_if<qint32>(&field);
        return three(a ? qint64(*a) : 0, b ? qint64(*b) : 0);
    }
    case TDataRecords::FieldKind::Float: {
        const auto* a = std::get_if<double>(&value);
        const auto* b = std::get_if<double>(&field);
        return three(a ? *a : 0.0, b ? *b : 0.0);
    }
    case TDataRecords::FieldKind::Text: {
        const auto* a = std::get_if<QString>(&value);
        const auto* b = std::get_if<QString>(&field);
        if (!a || !b)
            return three(a != nullptr, b != nullptr);
        return QString::localeAwareCompare(a->toLower(), b->toLower()) < 0   ? -1
               : QString::localeAwareCompare(a->toLower(), b->toLower()) > 0 ? 1
                                                                             : 0;
    }
    case TDataRecords::FieldKind::None:
        break;
    }
    return 0;
}

int TIndexList::Compare(const TDataRecords::Record& a, const TDataRecords::Record& b) const {
    const TDataRecords::Value& key =
        field_ >= 0 && field_ < static_cast<int>(a.Values.size()) ? a.Values[field_] : TDataRecords::Value{};
    const int byKey = CompareKey(key, b);
    if (byKey != 0)
        return byKey * sign_;
    return (a.Position < b.Position ? -1 : (a.Position > b.Position ? 1 : 0)) * sign_;
}

int TIndexList::Rebuild() {
    entries_.clear();
    for (const auto& record : owner_.records_)
        entries_.push_back(record.get());
    std::stable_sort(entries_.begin(), entries_.end(),
                     [this](const auto* a, const auto* b) { return Compare(*a, *b) < 0; });
    return Count();
}

int TIndexList::Insert(TDataRecords::Record* record) {
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), record,
                                     [this](const auto* a, const auto* b) { return Compare(*a, *b) < 0; });
    const int place = static_cast<int>(at - entries_.begin());
    entries_.insert(at, record);
    return place;
}

void TIndexList::Remove(const TDataRecords::Record* record) {
    const auto at = std::find(entries_.begin(), entries_.end(), record);
    if (at != entries_.end())
        entries_.erase(at);
}

int TIndexList::Reposition(TDataRecords::Record* record) {
    const auto at = std::find(entries_.begin(), entries_.end(), record);
    if (at == entries_.end())
        throw std::runtime_error("Record does not belong to index");
    entries_.erase(at);
    return Insert(record);
}

int TIndexList::Find(const TDataRecords::Value& value, bool first) const {
    int low = 0, high = Count() - 1, found = -1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = CompareKey(value, *entries_[static_cast<size_t>(middle)]) * sign_;
        if (c == 0) {
            found = middle;
            (first ? high : low) = first ? middle - 1 : middle + 1;
        } else if (c < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return found;
}
