#include "lookup/WorkedIndex.h"

#include "core/QsoRecord.h"
#include "data/log/WorkedRowReader.h"

#include <bit>
#include <optional>
#include <stdexcept>

namespace {

// A counter's key: country (24 bits), band (16), mode (23) and the ValidDX
// flag (1). The largest value of a part stands for "any".
constexpr std::uint32_t TerritoryLimit = 0xFFFFFF;
constexpr std::uint32_t AnyBand = 0xFFFF;
constexpr std::uint32_t AnyMode = 0x7FFFFF;

std::uint64_t Key(std::uint32_t territory, std::uint32_t band, std::uint32_t mode, bool validDx) {
    return (std::uint64_t(territory) << 40) | (std::uint64_t(band) << 24) | (std::uint64_t(mode) << 1) |
           (validDx ? 1u : 0u);
}

// The text as the log's case-insensitive columns see it: ASCII letters
// lowered, any other text case-folded.
std::string Folded(QByteArrayView utf8) {
    std::string text(utf8.data(), static_cast<std::size_t>(utf8.size()));
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            return QString::fromUtf8(utf8).toCaseFolded().toStdString();
        if (byte >= 'A' && byte <= 'Z')
            c = static_cast<char>(byte + ('a' - 'A'));
    }
    return text;
}

// Up to seven bytes and their count in one number; nothing for longer texts.
std::optional<std::uint64_t> Packed(QByteArrayView utf8) {
    if (utf8.size() > 7)
        return std::nullopt;
    std::uint64_t packed = static_cast<std::uint64_t>(utf8.size()) << 56;
    for (qsizetype i = 0; i < utf8.size(); ++i)
        packed |= static_cast<std::uint64_t>(static_cast<unsigned char>(utf8[i])) << (8 * i);
    return packed;
}

std::uint64_t BandBits(double band) {
    // -0.0 and 0.0 are one band.
    return std::bit_cast<std::uint64_t>(band == 0.0 ? 0.0 : band);
}

} // namespace

std::uint32_t WorkedIndex::TextIds::Intern(QByteArrayView utf8) {
    const std::optional<std::uint64_t> packed = Packed(utf8);
    if (packed) {
        if (const auto it = raw_.find(*packed); it != raw_.end())
            return it->second;
    }
    std::string text = Folded(utf8);
    const auto [it, added] = ids_.try_emplace(std::move(text), static_cast<std::uint32_t>(ids_.size()));
    if (packed)
        raw_.emplace(*packed, it->second);
    return it->second;
}

bool WorkedIndex::TextIds::Find(QByteArrayView utf8, std::uint32_t& id) const {
    const auto it = ids_.find(std::string_view(Folded(utf8)));
    if (it == ids_.end())
        return false;
    id = it->second;
    return true;
}

std::uint32_t WorkedIndex::BandIds::Intern(double band) {
    const auto [it, added] = ids_.try_emplace(BandBits(band), static_cast<std::uint32_t>(ids_.size()));
    return it->second;
}

bool WorkedIndex::BandIds::Find(double band, std::uint32_t& id) const {
    const auto it = ids_.find(BandBits(band));
    if (it == ids_.end())
        return false;
    id = it->second;
    return true;
}

void WorkedIndex::Clear() {
    territories_.Clear();
    modes_.Clear();
    bands_.Clear();
    counts_.clear();
    size_ = 0;
}

WorkedIndex::Contact WorkedIndex::Intern(QByteArrayView dxccPrefix, double band, QByteArrayView mode,
                                         bool validDx) {
    const Contact contact{territories_.Intern(dxccPrefix), bands_.Intern(band), modes_.Intern(mode), validDx};
    if (contact.Territory >= TerritoryLimit || contact.Band >= AnyBand || contact.Mode >= AnyMode)
        throw std::length_error("Too many different countries, bands or modes in the log set");
    return contact;
}

void WorkedIndex::Count(const Contact& contact, const Counts& delta) {
    const std::uint64_t keys[] = {
        Key(contact.Territory, contact.Band, contact.Mode, contact.ValidDx),
        Key(contact.Territory, AnyBand, contact.Mode, contact.ValidDx),
        Key(contact.Territory, contact.Band, AnyMode, contact.ValidDx),
        Key(contact.Territory, AnyBand, AnyMode, contact.ValidDx),
    };
    for (const std::uint64_t key : keys) {
        Counts& counts = counts_[key];
        counts.Worked += delta.Worked;
        counts.Qsl += delta.Qsl;
        counts.Lotw += delta.Lotw;
        counts.Eqsl += delta.Eqsl;
        if (counts.Worked <= 0)
            counts_.erase(key);
    }
    size_ += delta.Worked;
}

WorkedIndex::Counts& WorkedIndex::Loader::CellOf(std::uint64_t key) {
    if (2 * (used_ + 1) > cells_.size())
        Grow();
    const std::size_t mask = cells_.size() - 1;
    // Fibonacci hashing spreads the packed keys over the table.
    for (std::size_t at = (key * 0x9E3779B97F4A7C15ull) >> 32 & mask;; at = (at + 1) & mask) {
        auto& [slotKey, counts] = cells_[at];
        if (slotKey == key + 1)
            return counts;
        if (slotKey == 0) {
            slotKey = key + 1;
            ++used_;
            return counts;
        }
    }
}

void WorkedIndex::Loader::Grow() {
    std::vector<std::pair<std::uint64_t, Counts>> old(cells_.size() * 2);
    old.swap(cells_);
    used_ = 0;
    for (const auto& [slotKey, counts] : old) {
        if (slotKey != 0)
            CellOf(slotKey - 1) = counts;
    }
}

void WorkedIndex::Loader::Add(const WorkedRow& row) {
    const Contact contact = index_.Intern(row.DxccPrefix, row.DigiBand, row.Mode, row.ValidDx);
    Counts& counts = CellOf(Key(contact.Territory, contact.Band, contact.Mode, contact.ValidDx));
    ++counts.Worked;
    counts.Qsl += row.QslRec ? 1 : 0;
    counts.Lotw += row.LotwRec ? 1 : 0;
    counts.Eqsl += row.EqslRec ? 1 : 0;
}

void WorkedIndex::Loader::Finish() {
    for (auto& [slotKey, counts] : cells_) {
        if (slotKey == 0)
            continue;
        const std::uint64_t key = slotKey - 1;
        const Contact contact{static_cast<std::uint32_t>(key >> 40),
                              static_cast<std::uint32_t>(key >> 24) & AnyBand,
                              static_cast<std::uint32_t>(key >> 1) & AnyMode, (key & 1) != 0};
        index_.Count(contact, counts);
        slotKey = 0;
        counts = {};
    }
    used_ = 0;
}

void WorkedIndex::Add(const QsoRecord& qso) {
    Count(Intern(qso.DXCCPrefix.toUtf8(), qso.DigiBand, qso.QSOMode.toUtf8(), qso.ValidDX),
          {1, qso.QSLRec ? 1 : 0, qso.LoTWRec ? 1 : 0, qso.QSLReceQSLcc ? 1 : 0});
}

void WorkedIndex::Remove(const QsoRecord& qso) {
    Contact contact{0, 0, 0, qso.ValidDX};
    // A contact the index never counted leaves it as it is.
    if (!territories_.Find(qso.DXCCPrefix.toUtf8(), contact.Territory) ||
        !bands_.Find(qso.DigiBand, contact.Band) || !modes_.Find(qso.QSOMode.toUtf8(), contact.Mode) ||
        !counts_.contains(Key(contact.Territory, contact.Band, contact.Mode, contact.ValidDx)))
        return;
    Count(contact, {-1, qso.QSLRec ? -1 : 0, qso.LoTWRec ? -1 : 0, qso.QSLReceQSLcc ? -1 : 0});
}

bool WorkedIndex::Find(const QString& dxccPrefix, double band, const QString& mode, Contact& contact) const {
    contact = {0, AnyBand, AnyMode, false};
    if (!territories_.Find(dxccPrefix.toUtf8(), contact.Territory))
        return false;
    if (band != 0.0 && !bands_.Find(band, contact.Band))
        return false;
    if (!mode.isEmpty() && !modes_.Find(mode.toUtf8(), contact.Mode))
        return false;
    return true;
}

WorkedIndex::Counts WorkedIndex::Sum(std::uint32_t territory, std::uint32_t band, std::uint32_t mode,
                                     ValidDxFilter filter) const {
    Counts sum;
    for (const bool validDx : {false, true}) {
        if ((filter == ValidDxFilter::NotValid && validDx) || (filter == ValidDxFilter::Valid && !validDx))
            continue;
        if (const auto it = counts_.find(Key(territory, band, mode, validDx)); it != counts_.end()) {
            sum.Worked += it->second.Worked;
            sum.Qsl += it->second.Qsl;
            sum.Lotw += it->second.Lotw;
            sum.Eqsl += it->second.Eqsl;
        }
    }
    return sum;
}

qint64 WorkedIndex::Contacts(const QString& dxccPrefix, double band, const QString& mode,
                             ValidDxFilter filter) const {
    Contact contact{};
    if (!Find(dxccPrefix, band, mode, contact))
        return 0;
    return Sum(contact.Territory, contact.Band, contact.Mode, filter).Worked;
}

DxccWorkedStatus::Answer WorkedIndex::Status(const QString& dxccPrefix, double band, const QString& mode,
                                             ValidDxFilter filter) const {
    using S = DxccWorkedStatus;
    if (Contacts(dxccPrefix, 0.0, QString(), filter) == 0)
        return {S::NewCountry, 0};
    if (Contacts(dxccPrefix, band, mode, filter) > 0)
        return {S::WorkedBandAndMode, 0};
    const bool newMode = Contacts(dxccPrefix, 0.0, mode, filter) == 0;
    const bool newBand = Contacts(dxccPrefix, band, QString(), filter) == 0;
    if (newMode && newBand)
        return {S::NewBandAndMode, 1};
    if (newMode)
        return {S::NewMode, 1};
    if (newBand)
        return {S::NewBand, 1};
    return {S::WorkedApart, 1};
}

bool WorkedIndex::Confirmed(const QString& dxccPrefix, double band, const QString& mode, ValidDxFilter filter,
                            const ConfirmationRules& rules) const {
    Contact contact{};
    if (!Find(dxccPrefix, rules.ByBand ? band : 0.0, rules.ByMode ? mode : QString(), contact))
        return false;
    const Counts counts = Sum(contact.Territory, contact.Band, contact.Mode, filter);
    return (rules.Qsl ? counts.Qsl : 0) + (rules.Lotw ? counts.Lotw : 0) + (rules.Eqsl ? counts.Eqsl : 0) > 0;
}
