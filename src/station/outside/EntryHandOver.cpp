#include "station/outside/EntryHandOver.h"

#include "core/AdifItems.h"

#include <QRegularExpression>

EntryHandOver::EntryHandOver(OutsideEntry& entry, QString& currentModeText)
    : entry_(entry), currentModeText_(currentModeText) {}

bool EntryHandOver::Offer(OutsideEntry::Field field, const QString& text) {
    const bool report = field == OutsideEntry::Field::Reportsent || field == OutsideEntry::Field::Reportrcvd;
    if (report && text.trimmed().isEmpty())
        return false;
    if (entry_.Text(field).trimmed() == text.trimmed())
        return false;
    entry_.SetText(field, text);
    return true;
}

void EntryHandOver::OfferGrid(const QString& grid) {
    if (entry_.Text(OutsideEntry::Field::mGrid).trimmed().isEmpty())
        entry_.SetText(OutsideEntry::Field::mGrid, grid);
}

void EntryHandOver::SwitchMode(const QString& mode) {
    const QString current = entry_.Text(OutsideEntry::Field::Mode).trimmed().toUpper();
    if (mode.trimmed().isEmpty() || current == mode.trimmed().toUpper())
        return;
    currentModeText_ = entry_.Text(OutsideEntry::Field::Mode);
    entry_.SetMode(mode.trimmed());
}

void EntryHandOver::GiveModeBack(const QString& programMode) {
    if (currentModeText_.isEmpty())
        return;
    if (entry_.Text(OutsideEntry::Field::Mode).trimmed().toUpper() == programMode.trimmed().toUpper())
        entry_.SetMode(currentModeText_);
}

bool EntryHandOver::LogContact(const QHash<QString, QString>& fields) {
    const QString call = fields.value(QStringLiteral("CALL")).trimmed().toUpper();
    if (!entry_.LogOpen() || call.isEmpty())
        return false;
    SwitchMode(fields.value(QStringLiteral("MODE")));
    QStringList values;
    for (const char* key : {"NAME", "QTH", "GRIDSQUARE", "RST_SENT", "RST_RCVD", "FREQ"}) {
        const QString name = QString::fromLatin1(key);
        const QString value = fields.value(name).trimmed();
        if (!value.isEmpty())
            values << name + QLatin1Char('=') + value;
    }
    values << QStringLiteral("SAVE=Y");
    entry_.AnalyseWith(call, values);
    return true;
}

QHash<QString, QString> EntryHandOver::AdifRecordFields(const QString& record) {
    QHash<QString, QString> fields;
    for (const QString& line : ParseAdifRecord(record)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            fields.insert(line.left(equals).toUpper(), line.mid(equals + 1));
    }
    return fields;
}

QString EntryHandOver::ReportValue(const QString& word) {
    static const QRegularExpression value(QStringLiteral("[+-]?\\d{2}$"));
    return value.match(word).captured();
}

bool EntryHandOver::IsPlainReport(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^\\+\\d{2}$|^\\-\\d{2}$|^\\d{2}$"));
    return !word.contains(QLatin1String("73")) && plain.match(word).hasMatch();
}

bool EntryHandOver::IsRReport(const QString& word) {
    static const QRegularExpression r(QStringLiteral("^R\\+\\d{2}$|^R\\-\\d{2}$"));
    return r.match(word).hasMatch();
}
