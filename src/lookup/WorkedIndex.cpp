#include "lookup/WorkedIndex.h"

#include "core/QsoRecord.h"
#include "data/log/WorkedRowReader.h"

#include <bit>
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

std::uint64_t BandBits(double band) {
    // -0.0 and 0.0 are one band.
    return std::bit_cast<std::uint64_t>(band == 0.0 ? 0.0 : band);
}

} // namespace

std::uint32_t WorkedIndex::TextIds::Intern(QByteArrayView utf8) {
    std::string text = Folded(utf8);
    if (const auto it = ids_.find(text); it != ids_.end())
        return it->second;
    const auto id = static_cast<std::uint32_t>(ids_.size());
    ids_.emplace(std::move(text), id);
    return id;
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

void WorkedIndex::Add(const WorkedRow& row) {
    Count(Intern(row.DxccPrefix, row.DigiBand, row.Mode, row.ValidDx),
          {1, row.QslRec ? 1 : 0, row.LotwRec ? 1 : 0, row.EqslRec ? 1 : 0});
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
