#pragma once

#include <QStringList>

// Switches given after "/" or "-" on the command line, in any case.
class CommandLineSwitches {
public:
    explicit CommandLineSwitches(const QStringList& arguments);

    // `name` without its "/" or "-".
    bool Has(const QString& name) const;

    // "REGSERVER" or "UNREGSERVER": a registration run of the automation
    // server, which ends once the splash has been shown.
    bool IsRegistrationRun() const;

private:
    QStringList arguments_;
};
