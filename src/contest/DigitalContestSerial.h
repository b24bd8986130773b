#pragma once

#include <QString>

class FormStorage;

// The serial numbers of the digital window's contest panel: one counter for
// all contacts, one per group of places in the modem's mode list (BPSK,
// RTTY, MFSK; the first four share the all-modes counter) or one per band,
// chosen in the contest setup and kept in the registry store ("MMvari1").
// The number in memory goes on where no counter applies (another band or
// mode), without being stored.
class DigitalContestSerial {
public:
    explicit DigitalContestSerial(FormStorage& storage);

    // The stored value of the counter for the channel's mode and the main
    // window's band; empty when no counter applies.
    QString ChosenCounter(const QString& mode, const QString& bandText) const;
    // Picks the counter and, with advance (a contact was saved), counts on
    // when the contest mode is on and the number is in the exchange. Returns
    // the number as shown, three digits at least.
    QString Update(bool advance, bool contestMode, bool numberUsed, const QString& mode, const QString& bandText);
    // The operator typed the number: stored in the chosen counter, 1 when it is no number.
    void StoreTyped(const QString& text, const QString& mode, const QString& bandText);

    int Serial() const { return serial_; }
    static QString Shown(int serial);

private:
    FormStorage& storage_;
    int serial_ = 0;
};
