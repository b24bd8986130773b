#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The modes of ADIF 3.1 that group submodes: MODE names the group (PSK,
// MFSK, SSB), SUBMODE the form within it (PSK63, FT4, USB). Files written
// before ADIF 3 name the submode alone as MODE ("MODE=PSK63").
class AdifSubmodes {
public:
    struct Pair {
        QString Mode;    // "PSK"
        QString Submode; // "PSK63", spelt as ADIF spells it
        // The log's own name where MODE and SUBMODE cannot tell it ("GMSK31"
        // written as PSK, "BPSK31" as PSK31); empty otherwise.
        QString Logged;
    };

    // The field that keeps a mode ADIF has no name for, so that our own
    // import gives the QSO back its mode.
    static constexpr const char* kLoggedModeField = "APP_VORNIK_MODE";

    // The mode and submode a submode's name gives, letter case ignored
    // ("psk63": PSK and PSK63); nothing for a name that is no submode,
    // a mode ("PSK", "FT8") included.
    static std::optional<Pair> Find(QStringView name);

    // A mode as the digital window names it (the family and the speed in
    // baud: "BPSK31", "QPSK62") spelt as ADIF names it ("PSK31", "QPSK63");
    // any other name as it is.
    static QString AdifSpelling(const QString& name);

    // MODE and SUBMODE as a file names a logged mode: the submode's pair
    // where the name spelt as ADIF names it is a submode; the digital
    // window's modes at speeds ADIF has no submode for (GMSK, FSK-W, FSK,
    // BPSK, QPSK and MFSK followed by the speed) as their group, MFSK or
    // PSK; else that spelling as MODE with no SUBMODE. Wherever the pair
    // cannot give the name back, it is kept in Logged.
    static Pair Written(const QString& name);

    // MODE and SUBMODE every file writes for a logged mode whose modes table
    // entry names adifName (blank: none): the pair of that name, keeping the
    // logged mode's own submode where the entry names only its group (FT4
    // entered as MFSK is MFSK and FT4).
    static Pair ForLogged(const QString& logged, const QString& adifName);
};
