#include "station/automation/DBusServedObject.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <exception>

namespace {

const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

DBusServedObject::DBusServedObject(QString interfaceName, QObject* parent)
    : QDBusVirtualObject(parent), interface_(std::move(interfaceName)) {}

QString DBusServedObject::introspect(const QString& /*path*/) const {
    QString xml = QStringLiteral("<interface name=\"%1\">\n").arg(Escaped(interface_));
    for (const Property& property : properties_) {
        const char* access = property.Get && property.Set ? "readwrite" : property.Get ? "read" : "write";
        xml += QStringLiteral("<property name=\"%1\" type=\"%2\" access=\"%3\"/>\n")
                   .arg(Escaped(property.Name), property.Signature, QLatin1String(access));
    }
    for (const Method& method : methods_) {
        xml += QStringLiteral("<method name=\"%1\">").arg(Escaped(method.Name));
        if (!method.InSignature.isEmpty())
            xml += QStringLiteral("<arg name=\"Param1\" type=\"%1\" direction=\"in\"/>").arg(method.InSignature);
        xml += QStringLiteral("</method>\n");
    }
    xml += QStringLiteral("</interface>\n");
    for (const Signal& signal : signals_) {
        xml += QStringLiteral("<interface name=\"%1\"><signal name=\"%2\"><arg type=\"%3\"/></signal></interface>\n")
                   .arg(Escaped(signal.Interface), Escaped(signal.Name), signal.Signature);
    }
    return xml;
}

bool DBusServedObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    QDBusMessage reply;
    try {
        reply = Answer(message);
    } catch (const std::exception& error) {
        reply = message.createErrorReply(QLatin1String(FailedError), QString::fromUtf8(error.what()));
    } catch (...) {
        reply = message.createErrorReply(QLatin1String(FailedError), QStringLiteral("The log failed to act"));
    }
    if (reply.type() == QDBusMessage::InvalidMessage)
        return false;
    QDBusConnection(connection).send(reply);
    return true;
}

QDBusMessage DBusServedObject::Answer(const QDBusMessage& message) {
    if (message.interface() == PropertiesInterface)
        return PropertiesCall(message);
    if (!message.interface().isEmpty() && message.interface() != interface_)
        return {};
    for (const Method& method : methods_) {
        if (method.Name != message.member())
            continue;
        if (message.signature() != method.InSignature)
            return message.createErrorReply(QDBusError::InvalidArgs,
                                            QStringLiteral("%1 takes \"%2\"").arg(method.Name, method.InSignature));
        method.Call(message.arguments());
        return message.createReply();
    }
    return message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No method %1").arg(message.member()));
}

QDBusMessage DBusServedObject::PropertiesCall(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    const QString member = message.member();
    if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        QVariantMap all;
        if (args.at(0).toString() == interface_ || args.at(0).toString().isEmpty()) {
            for (const Property& property : properties_) {
                if (property.Get)
                    all.insert(property.Name, property.Get());
            }
        }
        return message.createReply(QVariant::fromValue(all));
    }
    const bool get = member == QLatin1String("Get") && message.signature() == QLatin1String("ss");
    const bool set = member == QLatin1String("Set") && message.signature() == QLatin1String("ssv");
    if (!get && !set)
        return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Unknown properties call"));
    const QString interfaceName = args.at(0).toString();
    const Property* property = FindProperty(args.at(1).toString());
    if ((!interfaceName.isEmpty() && interfaceName != interface_) || property == nullptr)
        return message.createErrorReply(QDBusError::UnknownProperty,
                                        QStringLiteral("No property %1").arg(args.at(1).toString()));
    if (get) {
        if (!property->Get)
            return message.createErrorReply(QDBusError::AccessDenied,
                                            QStringLiteral("%1 is write-only").arg(property->Name));
        return message.createReply(QVariant::fromValue(QDBusVariant(property->Get())));
    }
    if (!property->Set)
        return message.createErrorReply(QDBusError::PropertyReadOnly,
                                        QStringLiteral("%1 is read-only").arg(property->Name));
    const QVariant value = qvariant_cast<QDBusVariant>(args.at(2)).variant();
    if (!Fits(value, property->Signature))
        return message.createErrorReply(QDBusError::InvalidSignature,
                                        QStringLiteral("%1 takes \"%2\"").arg(property->Name, property->Signature));
    property->Set(value);
    return message.createReply();
}

const DBusServedObject::Property* DBusServedObject::FindProperty(const QString& name) const {
    for (const Property& property : properties_) {
        if (property.Name == name)
            return &property;
    }
    return nullptr;
}

bool DBusServedObject::Fits(const QVariant& value, const QString& signature) {
    if (signature == QLatin1String("s"))
        return value.metaType().id() == QMetaType::QString;
    if (signature == QLatin1String("i"))
        return value.metaType().id() == QMetaType::Int;
    return false;
}
