#include "station/automation/AutomationServer.h"

#include "data/schema/DatabaseSchema.h"
#include "station/StationLogging.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <stdexcept>

namespace {

const QString AutoPath = QStringLiteral("/Auto");
const QString QsoPath = QStringLiteral("/QSO");
const QString RigPath = QStringLiteral("/Rig");

// A value the log's column cannot hold is refused when it is written, not
// when the QSO is saved.
QString Fitting(const QString& column, const QString& text) {
    static const QList<DatabaseSchema::Column> columns = DatabaseSchema::QsoColumns();
    for (const DatabaseSchema::Column& c : columns)
        if (c.Name == column && c.Width > 0 && text.size() > c.Width)
            throw std::invalid_argument(QStringLiteral("The text of field \"%1\" is longer than %2 characters")
                                            .arg(column)
                                            .arg(c.Width)
                                            .toStdString());
    return text;
}

} // namespace

AutomationServer::AutomationServer(AutomationBackend& backend, QObject* parent)
    : QObject(parent), backend_(backend), auto_(QLatin1String(AutoInterface)), qso_(QLatin1String(QsoInterface)),
      rig_(QLatin1String(RigInterface)) {
    BuildAuto();
    BuildQso();
    BuildRig();
}

AutomationServer::~AutomationServer() {
    for (QDBusConnection& connection : connections_) {
        for (const QString& path : {AutoPath, QsoPath, RigPath})
            connection.unregisterObject(path);
        connection.unregisterService(QLatin1String(ServiceName));
    }
}

void AutomationServer::BuildAuto() {
    using Property = DBusServedObject::Property;
    auto text = [](std::function<QString()> read) {
        return [read = std::move(read)] { return QVariant(read()); };
    };
    AutomationBackend& b = backend_;
    auto_.AddProperty(Property{QStringLiteral("QSO"), QStringLiteral("o"),
                               [] { return QVariant::fromValue(QDBusObjectPath(QsoPath)); }, {}});
    auto_.AddProperty(Property{QStringLiteral("myCallSign"), QStringLiteral("s"), text([&b] { return b.MyCallSign(); }), {}});
    auto_.AddProperty(
        Property{QStringLiteral("AwardsConnection"), QStringLiteral("s"), text([&b] { return b.AwardsConnection(); }), {}});
    auto_.AddProperty(Property{QStringLiteral("DBConnection"), QStringLiteral("s"), text([&b] { return b.DbConnection(); }), {}});
    auto_.AddProperty(
        Property{QStringLiteral("LogConnection"), QStringLiteral("s"), text([&b] { return b.LogConnection(); }), {}});
    auto_.AddProperty(Property{QStringLiteral("LogName"), QStringLiteral("s"), text([&b] { return b.LogName(); }), {}});
    auto_.AddMethod({QStringLiteral("Refresh"), QStringLiteral("i"),
                     [this](const QVariantList& args) { Refresh(args.at(0).toInt()); }});
    auto_.AddProperty(Property{QStringLiteral("Rig"), QStringLiteral("o"),
                               [] { return QVariant::fromValue(QDBusObjectPath(RigPath)); }, {}});
    auto_.AddSignal({QLatin1String(AutoEventsInterface), QStringLiteral("Refresh"), QStringLiteral("i")});
}

void AutomationServer::BuildQso() {
    using Field = AutomationBackend::Field;
    AutomationBackend& b = backend_;
    qso_.AddProperty({QStringLiteral("Callsign"), QStringLiteral("s"), {}, [&b](const QVariant& value) {
                          b.SetCallsign(Fitting(QStringLiteral("CallSign"), value.toString()));
                      }});
    auto field = [this, &b](const QString& name, Field which, const QString& column) {
        qso_.AddProperty({name, QStringLiteral("s"), [&b, which] { return QVariant(b.FieldText(which)); },
                          [&b, which, column](const QVariant& value) {
                              b.SetFieldText(which, Fitting(column, value.toString()));
                          }});
    };
    field(QStringLiteral("Name"), Field::Name, QStringLiteral("OMName"));
    field(QStringLiteral("QTH"), Field::Qth, QStringLiteral("OMQTH"));
    qso_.AddMethod({QStringLiteral("SaveQSO"), {}, [&b](const QVariantList&) { b.SaveQso(); }});
    qso_.AddMethod({QStringLiteral("ClearQSO"), {}, [&b](const QVariantList&) { b.ClearQso(); }});
    field(QStringLiteral("State"), Field::State, QStringLiteral("State"));
    field(QStringLiteral("Grid"), Field::Grid, QStringLiteral("Grid"));
    field(QStringLiteral("IOTA"), Field::Iota, QStringLiteral("IOTA"));
    field(QStringLiteral("RSTr"), Field::ReportReceived, QStringLiteral("QSOReportRecived"));
    field(QStringLiteral("RSTs"), Field::ReportSent, QStringLiteral("QSOReportSent"));
}

void AutomationServer::BuildRig() {
    // Accepted for clients written against these members; the rig is the rig panel's alone.
    rig_.AddProperty({QStringLiteral("Freq"), QStringLiteral("i"), {}, [](const QVariant&) {}});
    rig_.AddProperty({QStringLiteral("Mode"), QStringLiteral("s"), {}, [](const QVariant&) {}});
}

bool AutomationServer::Publish(QDBusConnection connection) {
    if (!connection.isConnected()) {
        qCWarning(lcStation) << "No message bus for the automation objects:" << connection.lastError().message();
        return false;
    }
    const bool registered = connection.registerVirtualObject(AutoPath, &auto_) &&
                            connection.registerVirtualObject(QsoPath, &qso_) &&
                            connection.registerVirtualObject(RigPath, &rig_);
    if (!registered) {
        qCWarning(lcStation) << "The automation objects are already on the bus";
        return false;
    }
    connections_ << connection;
    if (!connection.registerService(QLatin1String(ServiceName))) {
        qCWarning(lcStation) << "The name" << ServiceName << "is taken:" << connection.lastError().message();
        return false;
    }
    return true;
}

void AutomationServer::Refresh(int what) {
    QDBusMessage signal =
        QDBusMessage::createSignal(AutoPath, QLatin1String(AutoEventsInterface), QStringLiteral("Refresh"));
    signal << what;
    for (QDBusConnection& connection : connections_)
        connection.send(signal);
}
