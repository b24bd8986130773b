#pragma once

#include "station/outside/OutsideEntry.h"

#include <functional>

class NewQsoPanel;

// The entry panel of the main window as the outside-program links see it.
class PanelOutsideEntry : public OutsideEntry {
public:
    PanelOutsideEntry(NewQsoPanel& panel, std::function<bool()> logOpen);

    bool LogOpen() const override;
    QString Text(Field field) const override;
    void SetText(Field field, const QString& text) override;
    void SetMode(const QString& mode) override;
    void AnalyseWith(const QString& call, const QStringList& values) override;
    void SaveQso() override;

private:
    NewQsoPanel& panel_;
    std::function<bool()> logOpen_;
};
