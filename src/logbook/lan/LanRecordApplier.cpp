#include "logbook/lan/LanRecordApplier.h"

#include "core/CommaText.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QsoDuplicateCheck.h"
#include "data/log/QsoRecordColumns.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/lan/LanMessageText.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <optional>
#include <stdexcept>

namespace {

// Derived by every write from the other columns; a sender's value is not taken.
const QSet<QString>& DerivedColumns() {
    static const QSet<QString> derived{QStringLiteral("ShortNote"), QStringLiteral("DigiBand"),
                                       QStringLiteral("QSLSent"),   QStringLiteral("Call"),
                                       QStringLiteral("WPX"),       QStringLiteral("USERS")};
    return derived;
}

// Every column of a row and the two calculated QSL marks a sender may add:
// items a station knows and drops without a word.
const QSet<QString>& KnownNames() {
    static const QSet<QString> names = [] {
        QSet<QString> known{QStringLiteral("QSL"), QStringLiteral("QSLs")};
        QsoRecord probe;
        QsoRecordColumns::ForEach(probe, [&known](const char* name, const auto&) { known.insert(QString::fromLatin1(name)); });
        return known;
    }();
    return names;
}

const QSet<QString>& WritableColumns() {
    static const QSet<QString> columns = [] {
        QSet<QString> names;
        QsoRecord probe;
        QsoRecordColumns::ForEach(probe, [&names](const char* name, const auto&) {
            const QString column = QString::fromLatin1(name);
            if (!DerivedColumns().contains(column))
                names.insert(column);
        });
        return names;
    }();
    return columns;
}

struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <typename Field> void Assign(Field& field, const QString& name, const QString& text) {
    const auto refuse = [&] {
        throw BadValue(QStringLiteral("%1=%2 is no value of its column").arg(name, text).toStdString());
    };
    if constexpr (QsoRecordColumns::Is<Field, QString>) {
        field = text;
    } else if constexpr (QsoRecordColumns::Is<Field, QDate>) {
        field = QDate::fromString(text, Qt::ISODate);
        if (!field.isValid())
            refuse();
    } else if constexpr (QsoRecordColumns::Is<Field, bool>) {
        const QString value = text.toLower();
        if (value == QLatin1String("true") || value == QLatin1String("-1") || value == QLatin1String("1"))
            field = true;
        else if (value == QLatin1String("false") || value == QLatin1String("0"))
            field = false;
        else
            refuse();
    } else if constexpr (QsoRecordColumns::Is<Field, double>) {
        bool ok = false;
        field = QLocale::c().toDouble(text, &ok);
        if (!ok)
            refuse();
    } else {
        bool ok = false;
        field = text.toInt(&ok);
        if (!ok)
            refuse();
    }
}

// One parsed line: its kind and its Name=Value items (the first "=" splits).
struct LanLine {
    QString Kind;
    QString LogName;
    QHash<QString, QString> Items;
};

LanLine Parse(const QString& text) {
    LanLine line;
    const QStringList items = SplitCommaText(text);
    if (items.isEmpty())
        return line;
    line.Kind = items.first();
    for (qsizetype i = 1; i < items.size(); ++i) {
        const qsizetype equals = items[i].indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? items[i] : items[i].left(equals);
        const QString value = equals < 0 ? QString() : items[i].mid(equals + 1);
        if (name == QLatin1String("LogName"))
            line.LogName = value;
        else
            line.Items.insert(name, value);
    }
    return line;
}

// The five key values as a record; none when one is missing. Throws BadValue.
std::optional<QsoRecord> KeyOf(const LanLine& line) {
    const QString call = line.Items.value(QStringLiteral("CallSign"));
    const QString date = line.Items.value(QStringLiteral("QSODate"));
    const QString time = line.Items.value(QStringLiteral("QSOTime"));
    const QString mode = line.Items.value(QStringLiteral("QSOMode"));
    const QString band = line.Items.value(QStringLiteral("DigiBand"));
    if (call.isEmpty() || date.isEmpty() || time.isEmpty() || mode.isEmpty() || band.isEmpty())
        return std::nullopt;
    QsoRecord key;
    key.CallSign = call;
    Assign(key.QSODate, QStringLiteral("QSODate"), date);
    key.QSOTime = time;
    key.QSOMode = mode;
    Assign(key.DigiBand, QStringLiteral("DigiBand"), band);
    return key;
}

QString KeyText(const QsoRecord& key) {
    return QStringList{key.CallSign.toUpper(), key.QSODate.toString(Qt::ISODate), key.QSOTime,
                       key.QSOMode.toUpper(), QString::number(key.DigiBand, 'g', 15)}
        .join(QLatin1Char('\t'));
}

} // namespace

LanRecordApplier::LanRecordApplier(TAdm& adm) : adm_(adm) {}

bool LanRecordApplier::IsWritableColumn(const QString& name) {
    return WritableColumns().contains(name);
}

LanApplyResult LanRecordApplier::Apply(const QStringList& lines, const std::function<void(int, int)>& step) {
    LanApplyResult result;
    const QString table = adm_.CurrentLog.LogFileName.trimmed();
    if (table.isEmpty()) {
        result.IgnoredLines = static_cast<int>(lines.size());
        return result;
    }
    const QString logName = adm_.CurrentLog.LogName.toUpper();
    LogTableWriter writer = adm_.CurrentLogWriter();
    QsoDuplicateCheck present(adm_.LogWorkQuery(), table);
    // Rows added by this frame count as present for its later lines.
    QSet<QString> added;
    SqlTransaction transaction(adm_.LogWorkQuery());
    int done = 0;
    for (const QString& text : lines) {
        if (step)
            step(done, static_cast<int>(lines.size()));
        ++done;
        const LanLine line = Parse(text);
        const bool record = line.Kind == LanMessageText::Record;
        if ((!record && line.Kind != LanMessageText::Delete) || line.LogName != logName) {
            ++result.IgnoredLines;
            continue;
        }
        try {
            const std::optional<QsoRecord> key = KeyOf(line);
            if (!key) {
                ++result.IgnoredLines;
                continue;
            }
            if (!record) {
                if (const std::optional<qint64> row = present.Find(*key)) {
                    writer.Delete(*row);
                    result.ChangedKeys << *row;
                    added.remove(KeyText(*key));
                    ++result.Deleted;
                }
                continue;
            }
            if (added.contains(KeyText(*key)) || present.Find(*key)) {
                ++result.AlreadyThere;
                continue;
            }
            QsoRecord qso;
            // Kept when the band gives no number of its own.
            qso.DigiBand = key->DigiBand;
            QsoRecordColumns::ForEach(qso, [&](const char* name, auto& field) {
                const QString column = QString::fromLatin1(name);
                const auto it = line.Items.constFind(column);
                if (it != line.Items.constEnd() && !it.value().isEmpty() && WritableColumns().contains(column))
                    Assign(field, column, it.value());
            });
            for (auto it = line.Items.constBegin(); it != line.Items.constEnd(); ++it)
                result.IgnoredItems += KnownNames().contains(it.key()) ? 0 : 1;
            result.ChangedKeys << writer.Insert(qso);
            added.insert(KeyText(*key));
            ++result.Added;
        } catch (const BadValue& error) {
            result.Errors << QStringLiteral("A line for %1 was skipped: %2")
                                 .arg(line.Items.value(QStringLiteral("CallSign")), QString::fromStdString(error.what()));
        } catch (const DatabaseError& error) {
            result.Errors << QStringLiteral("A line for %1 was skipped: %2")
                                 .arg(line.Items.value(QStringLiteral("CallSign")), error.Message());
        }
    }
    transaction.Commit();
    return result;
}
