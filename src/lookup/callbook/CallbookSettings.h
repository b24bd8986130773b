#pragma once

#include <QString>

class FormStorage;

// The switches of the call-book sources, kept in the main window's settings
// store and read at every look-up, so a change in the settings window takes
// effect with the next call.
class CallbookSettings {
public:
    explicit CallbookSettings(FormStorage& storage) : storage_(storage) {}

    // The menu item "Internal reference books" (checked at first).
    bool LocalCallbook() const;
    bool FindQrz() const;
    bool FindRac() const;
    QString RacCdDrive() const;
    bool ExtCallbook() const;
    bool VfSoftRac() const;
    QString VfSoftRacPath() const;
    // The VF-Soft table switches itself off when it cannot be read.
    void SetVfSoftRac(bool on);

private:
    bool Flag(const char* name, bool defaultValue) const;

    FormStorage& storage_;
};
