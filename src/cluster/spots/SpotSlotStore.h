#pragma once

#include <QDateTime>
#include <QString>

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

// One slot of the band map's store.
struct TSpot {
    int State = 0; // 0 empty, 1 cluster spot, 2 mark kept for the operator
    QString Call;
    QString Spotter;
    double Freq = 0; // kHz
    QString Modename;
    QString Trcvrmode;
    double Preferred = 0;
    QString MMVARImode;
    QString Info; // padded with blanks to 30 characters
    QString Time; // "hhmm"
    QString Hint;
    int Kind = -1; // worked status, 10 for an operator's mark
    int YBottom = 0;
    int YTop = 0;
    QString UserFlags;
    int New = 0;
    QString Bandname;
    int NeedToWork = 0;
    QString QSLStatus;
};

// The spots of the band map, one slot per 100 Hz from 1800.0 to 50350.9 kHz,
// addressed directly by frequency. Few slots are ever filled, so the store is
// an index per slot into a small pool of records; an emptied slot gives its
// record back.
class SpotSlotStore {
public:
    static constexpr int FirstKhz = 1800;
    static constexpr int LastKhz = 50350;
    static constexpr int Rows = LastKhz - FirstKhz + 1;
    static constexpr int SubSlots = 10;

    struct Address {
        int Khz = 0;
        int Sub = 0;
        bool operator==(const Address&) const = default;
    };

    SpotSlotStore();

    // Row = whole kHz, sub-slot = the tenth of a kHz rounded, halves to even.
    // A frequency whose tenths round up to ten (from .95 kHz on) goes to
    // sub-slot 0 of the next kHz, where it is drawn, aged and cleared like any
    // other spot. None outside the store.
    static std::optional<Address> AddressOf(double khz);

    // The record in a slot; null when the slot is empty.
    const TSpot* At(Address slot) const;
    // Filled slots.
    int Count() const { return count_; }
    // Records held by the pool, filled or free.
    std::size_t PoolSize() const { return pool_.size(); }

    // Places a cluster spot: nothing over a kept mark or outside the store;
    // else the call's other spots within 1.0 kHz (kept marks excepted) are
    // emptied and the slot takes the values with State 1 and New 1. True when placed.
    bool PlaceClusterSpot(double khz, const TSpot& values);
    // An operator's mark for the call at the frequency: the call's slots
    // within 1.0 kHz are emptied, kept marks included, and the slot becomes a
    // kept mark (State 2, Kind 10, Hint "*").
    bool PutMark(double khz, const QString& call, const QString& mode, const QString& rigMode);
    // A contact with the call was saved at the frequency: the call's slots
    // within 1.0 kHz are emptied, kept marks included. False outside the store.
    bool ForgetCallNear(double khz, const QString& call);
    // The spot in the slot is kept as the operator's mark. False for an empty slot.
    bool KeepAsMark(Address slot);
    // After a contact: every cluster spot of the call on the band is marked
    // as just worked ("*!", Kind -1). Returns how many.
    int MarkWorked(const QString& call, const QString& band);
    // Empties every slot that is not a kept mark.
    void ClearSpots();
    void Empty(Address slot);
    // Empties the cluster spots between the two kHz rows (inclusive) whose
    // time is more than limitMinutes old; a time that is no time of day stays.
    void DeleteOldSpots(int lowKhz, int highKhz, int limitMinutes, const QDateTime& nowUtc);

    // Band-plan marker lines: kHz rows that draw a dotted line.
    bool Marker(int khz) const;

private:
    static int IndexOf(Address slot) { return (slot.Khz - FirstKhz) * SubSlots + slot.Sub; }
    TSpot& Take(Address slot);
    // Empties the call's slots from sub-slot s of the row below to s of the row above.
    void EmptyCallNear(Address slot, const QString& call, bool keptToo);

    std::vector<std::int32_t> index_; // per slot: pool position, -1 when empty
    std::vector<TSpot> pool_;
    std::vector<std::int32_t> free_;
    std::bitset<Rows> markers_;
    int count_ = 0;
};
