#include "app/CommandLineSwitches.h"

CommandLineSwitches::CommandLineSwitches(const QStringList& arguments) : arguments_(arguments.mid(1)) {}

bool CommandLineSwitches::Has(const QString& name) const {
    for (const QString& argument : arguments_) {
        if ((argument.startsWith('/') || argument.startsWith('-')) &&
            argument.mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CommandLineSwitches::IsRegistrationRun() const {
    return Has(QStringLiteral("REGSERVER")) || Has(QStringLiteral("UNREGSERVER"));
}
