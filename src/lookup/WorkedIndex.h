#pragma once

#include "lookup/DxccWorkedStatus.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct QsoRecord;
struct WorkedRow;

// Which contacts the worked status counts, by their ValidDX flag: the stored
// value "ShowValidDX" 0, 1 or 2.
enum class ValidDxFilter { All = 0, NotValid = 1, Valid = 2 };

// Which confirmations make a country confirmed, and whether they must be on
// the band and mode asked for.
struct ConfirmationRules {
    bool Qsl = true;    // a QSL card (QSLRec)
    bool Lotw = true;   // LoTW (LoTWRec)
    bool Eqsl = true;   // eQSL (QSLReceQSLcc)
    bool ByBand = true; // only confirmations on the band
    bool ByMode = true; // only confirmations in the mode

    bool operator==(const ConfirmationRules&) const = default;
};

// The contacts of a log set counted by country (DXCC prefix), band (MHz, as
// DigiBand) and mode, with their confirmations: enough to answer the worked
// status of a country without reading the log. Texts compare without regard
// to case, as the log's columns do; an empty country is the contacts of no
// known territory. Every key is a small number, so a million contacts take a
// few thousand counters.
class WorkedIndex {
    struct Counts {
        qint64 Worked = 0;
        qint64 Qsl = 0;
        qint64 Lotw = 0;
        qint64 Eqsl = 0;
    };

public:
    // Counts the rows of a whole log set: each row touches one counter, and
    // the counters for any band and any mode are summed once, when the
    // loader finishes (at the latest when it ends).
    class Loader {
    public:
        explicit Loader(WorkedIndex& index) : index_(index) {}
        ~Loader() { Finish(); }
        Loader(const Loader&) = delete;
        Loader& operator=(const Loader&) = delete;

        void Add(const WorkedRow& row);
        void Finish();

    private:
        Counts& CellOf(std::uint64_t key);
        void Grow();

        WorkedIndex& index_;
        // The counters by key, an open-addressed table (a slot's key is the
        // counter's key plus one, 0 when free): a row costs one multiplication
        // and mostly one probe.
        std::vector<std::pair<std::uint64_t, Counts>> cells_ =
            std::vector<std::pair<std::uint64_t, Counts>>(1024);
        std::size_t used_ = 0;
    };

    void Clear();
    void Add(const QsoRecord& qso);
    void Remove(const QsoRecord& qso);

    // Contacts counted in all.
    qint64 Size() const { return size_; }

    // Contacts of the country, on the band unless it is 0, in the mode unless it is empty.
    qint64 Contacts(const QString& dxccPrefix, double band, const QString& mode, ValidDxFilter filter) const;
    // New country, new band and mode, new band, new mode, worked apart or
    // worked on both; Worked 1 when the country was worked at all but not on both.
    DxccWorkedStatus::Answer Status(const QString& dxccPrefix, double band, const QString& mode,
                                    ValidDxFilter filter) const;
    bool Confirmed(const QString& dxccPrefix, double band, const QString& mode, ValidDxFilter filter,
                   const ConfirmationRules& rules) const;

private:
    // Small numbers for texts, folded to one case.
    class TextIds {
    public:
        std::uint32_t Intern(QByteArrayView utf8);
        // Not known: no contact has it.
        bool Find(QByteArrayView utf8, std::uint32_t& id) const;
        void Clear() {
            ids_.clear();
            raw_.clear();
        }

    private:
        // Texts of up to seven bytes (every stored country and mode) as they
        // were read, packed into one number: the build folds each once.
        std::unordered_map<std::uint64_t, std::uint32_t> raw_;
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view text) const {
                return std::hash<std::string_view>()(text);
            }
        };
        std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids_;
    };

    // Small numbers for bands.
    class BandIds {
    public:
        std::uint32_t Intern(double band);
        bool Find(double band, std::uint32_t& id) const;
        void Clear() { ids_.clear(); }

    private:
        std::unordered_map<std::uint64_t, std::uint32_t> ids_;
    };

    struct Contact {
        std::uint32_t Territory;
        std::uint32_t Band;
        std::uint32_t Mode;
        bool ValidDx;
    };

    void Count(const Contact& contact, const Counts& delta);
    // The keys asked for, band 0 and an empty mode standing for any; false
    // when one is not known, so no contact has it.
    bool Find(const QString& dxccPrefix, double band, const QString& mode, Contact& contact) const;
    Contact Intern(QByteArrayView dxccPrefix, double band, QByteArrayView mode, bool validDx);
    Counts Sum(std::uint32_t territory, std::uint32_t band, std::uint32_t mode, ValidDxFilter filter) const;

    TextIds territories_;
    TextIds modes_;
    BandIds bands_;
    // By country, band and mode, and for any band, any mode and both.
    std::unordered_map<std::uint64_t, Counts> counts_;
    qint64 size_ = 0;
};
