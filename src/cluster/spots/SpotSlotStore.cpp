/*
 * Keeps band-map spots by frequency: AddressOf() turns kHz into a row and a tenth, index_ maps
 * that slot to a record in pool_, and free_ lists the records that can be used again. Slots are
 * filled through Take() and cleared through Empty(), which together keep the pool's size equal to
 * count_ plus the free records. Placing a spot or a mark first clears the same call nearby. Kept
 * marks survive incoming spots, ageing and ClearSpots(), but not a new mark or a saved contact of
 * their call close by.
 */
#include "cluster/spots/SpotSlotStore.h"

#include "cluster/spots/ClusterSpotLine.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int kKeptMark = 2;
constexpr int kClusterSpot = 1;
constexpr int kOwnMarkKind = 10;

// Band-plan marker lines in kHz.
constexpr std::initializer_list<int> kMarkers = {
    1810,  1838,  1843,  1850,  2000,  3500,  3580,  3600,  3730,  3740,  7000,  7035,  7045,  7200,
    10100, 10140, 10150, 14000, 14070, 14073, 14076, 14082, 14101, 14120, 14225, 14235, 14350, 18068,
    18100, 18120, 18168, 21000, 21070, 21073, 21076, 21150, 21335, 21345, 24890, 24915, 24940, 24990,
    28076, 28120, 50060, 50080, 50100, 50110, 50125, 50255, 50270, 50285, 50290, 50300};

} // namespace

SpotSlotStore::SpotSlotStore() : index_(std::size_t(Rows) * SubSlots, -1) {
    // One bit per kHz row; a marker outside FirstKhz to LastKhz would make bitset::set throw.
    for (const int khz : kMarkers)
        markers_.set(std::size_t(khz - FirstKhz));
}

std::optional<SpotSlotStore::Address> SpotSlotStore::AddressOf(double khz) {
    if (!std::isfinite(khz))
        return std::nullopt;
    double whole = 0;
    const double fraction = std::modf(khz, &whole);
    Address slot{int(whole), int(std::nearbyint(fraction * 10))};
    // 14025.97 gives tenth 10, which becomes 14026.0. The range is tested after this carry, so
    // 1799.97 is taken as 1800.0 and 50350.97 is refused.
    if (slot.Sub == SubSlots) {
        ++slot.Khz;
        slot.Sub = 0;
    }
    if (khz < 0 || slot.Khz < FirstKhz || slot.Khz > LastKhz)
        return std::nullopt;
    return slot;
}

// The pointer is good until the slot is emptied or Take() adds a record, since a growing vector
// moves its elements.
const TSpot* SpotSlotStore::At(Address slot) const {
    if (slot.Khz < FirstKhz || slot.Khz > LastKhz || slot.Sub < 0 || slot.Sub >= SubSlots)
        return nullptr;
    const std::int32_t at = index_[std::size_t(IndexOf(slot))];
    return at < 0 ? nullptr : &pool_[std::size_t(at)];
}

bool SpotSlotStore::Marker(int khz) const {
    return khz >= FirstKhz && khz <= LastKhz && markers_.test(std::size_t(khz - FirstKhz));
}

// A filled slot hands back its record with the old values still in it; a record from free_ is
// blank, because Empty() reset it.
TSpot& SpotSlotStore::Take(Address slot) {
    std::int32_t& at = index_[std::size_t(IndexOf(slot))];
    if (at < 0) {
        if (free_.empty()) {
            at = std::int32_t(pool_.size());
            pool_.emplace_back();
        } else {
            at = free_.back();
            free_.pop_back();
        }
        ++count_;
    }
    return pool_[std::size_t(at)];
}

void SpotSlotStore::Empty(Address slot) {
    if (!At(slot))
        return;
    std::int32_t& at = index_[std::size_t(IndexOf(slot))];
    // The reset puts State back to 0, by which MarkWorked() passes over free records when it walks
    // the pool. The position must go to free_ before it is overwritten with -1.
    pool_[std::size_t(at)] = TSpot();
    free_.push_back(at);
    at = -1;
    --count_;
}

// For 14025.5 the window runs from 14024.5 to 14026.5. The slot itself is spared, so callers
// decide what happens to it; rows beyond the store's edge come back null from At() and are
// skipped.
void SpotSlotStore::EmptyCallNear(Address slot, const QString& call, bool keptToo) {
    const auto emptyIfCall = [&](Address each) {
        const TSpot* spot = At(each);
        if (spot && !(each == slot) && spot->Call == call && (keptToo || spot->State != kKeptMark))
            Empty(each);
    };
    for (int sub = slot.Sub; sub < SubSlots; ++sub)
        emptyIfCall({slot.Khz - 1, sub});
    for (int sub = 0; sub < SubSlots; ++sub)
        emptyIfCall({slot.Khz, sub});
    for (int sub = 0; sub <= slot.Sub; ++sub)
        emptyIfCall({slot.Khz + 1, sub});
}

bool SpotSlotStore::PlaceClusterSpot(double khz, const TSpot& values) {
    const std::optional<Address> slot = AddressOf(khz);
    if (!slot)
        return false;
    // Tested before anything is emptied, so a refused spot leaves the store as it was.
    if (const TSpot* held = At(*slot); held && held->State == kKeptMark)
        return false;
    EmptyCallNear(*slot, values.Call, false);
    TSpot& spot = Take(*slot);
    spot = values;
    spot.State = kClusterSpot;
    spot.New = 1;
    return true;
}

bool SpotSlotStore::PutMark(double khz, const QString& call, const QString& mode, const QString& rigMode) {
    const std::optional<Address> slot = AddressOf(khz);
    if (!slot)
        return false;
    EmptyCallNear(*slot, call, true);
    TSpot& spot = Take(*slot);
    spot.Hint = QStringLiteral("*");
    spot.Kind = kOwnMarkKind;
    spot.State = kKeptMark;
    spot.Call = call;
    spot.Time = QStringLiteral("0000");
    spot.Info.clear();
    spot.Freq = khz;
    spot.Spotter.clear();
    spot.Modename = mode;
    spot.Trcvrmode = rigMode;
    spot.New = 1;
    return true;
}

bool SpotSlotStore::ForgetCallNear(double khz, const QString& call) {
    const std::optional<Address> slot = AddressOf(khz);
    if (!slot)
        return false;
    EmptyCallNear(*slot, call, true);
    // EmptyCallNear() spares the centre slot, so it is handled here, and only if it holds this
    // call.
    if (const TSpot* own = At(*slot); own && own->Call == call)
        Empty(*slot);
    return true;
}

bool SpotSlotStore::KeepAsMark(Address slot) {
    if (!At(slot))
        return false;
    // Take() on a filled slot just returns its record, so call, frequency and mode stay as
    // spotted.
    TSpot& spot = Take(slot);
    spot.State = kKeptMark;
    spot.Hint = QStringLiteral("*");
    spot.Kind = kOwnMarkKind;
    spot.New = 1;
    return true;
}

int SpotSlotStore::MarkWorked(const QString& call, const QString& band) {
    int marked = 0;
    for (TSpot& spot : pool_) {
        if (spot.State == kClusterSpot && spot.Call == call && spot.Bandname == band) {
            spot.Hint = QStringLiteral("*!");
            spot.Kind = -1;
            ++marked;
        }
    }
    return marked;
}

void SpotSlotStore::ClearSpots() {
    // Position 122255 is turned back into row 14025, sub-slot 5, the reverse of IndexOf().
    for (std::size_t i = 0; i < index_.size(); ++i) {
        const std::int32_t at = index_[i];
        if (at >= 0 && pool_[std::size_t(at)].State != kKeptMark)
            Empty({FirstKhz + int(i) / SubSlots, int(i) % SubSlots});
    }
}

void SpotSlotStore::DeleteOldSpots(int lowKhz, int highKhz, int limitMinutes, const QDateTime& nowUtc) {
    for (int khz = std::max(lowKhz, FirstKhz); khz <= std::min(highKhz, LastKhz); ++khz) {
        for (int sub = 0; sub < SubSlots; ++sub) {
            const TSpot* spot = At({khz, sub});
            if (!spot || spot->State != kClusterSpot)
                continue;
            const QTime time = SpotClock::FromText(spot->Time);
            // A spot exactly limitMinutes old stays.
            if (time.isValid() && SpotClock::AgeMinutes(time, nowUtc) > limitMinutes)
                Empty({khz, sub});
        }
    }
}
