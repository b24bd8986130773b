#pragma once

#include "station/outside/OutsideEntry.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The entry as a link leaves it, and what it asked the analysis and the save to do.
class RecordingEntry : public OutsideEntry {
public:
    bool LogOpen() const override { return logOpen; }
    QString Text(Field field) const override { return fields.value(int(field)); }
    void SetText(Field field, const QString& text) override { fields[int(field)] = text; }
    void SetMode(const QString& mode) override { fields[int(Field::Mode)] = mode; }
    // The analysis applies the reports handed to it.
    void AnalyseWith(const QString& call, const QStringList& values) override {
        fields[int(Field::Calling)] = call;
        for (const QString& value : values) {
            if (value.startsWith("RST_SENT="))
                fields[int(Field::Reportsent)] = value.section('=', 1);
            else if (value.startsWith("RST_RCVD="))
                fields[int(Field::Reportrcvd)] = value.section('=', 1);
        }
        analysed << QStringList{call} + values;
    }
    void SaveQso() override { ++saves; }

    bool logOpen = true;
    QHash<int, QString> fields;
    QList<QStringList> analysed;
    int saves = 0;
};
