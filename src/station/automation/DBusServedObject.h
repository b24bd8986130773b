#pragma once

#include <QDBusVirtualObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// One object on the bus described by tables: the properties and methods of
// its interface and the signals it may send. Every call is answered here:
// a handler that throws gives an error reply with the exception's text, so a
// client's mistake never reaches the log's windows half done.
class DBusServedObject : public QDBusVirtualObject {
    Q_OBJECT
public:
    // Signature "s" (string), "i" (int32) or "o" (object path). A property
    // without a getter is write-only, one without a setter read-only.
    struct Property {
        QString Name;
        QString Signature;
        std::function<QVariant()> Get;
        std::function<void(const QVariant&)> Set;
    };
    struct Method {
        QString Name;
        QString InSignature; // "" or one argument's signature
        std::function<void(const QVariantList&)> Call;
    };
    struct Signal {
        QString Interface;
        QString Name;
        QString Signature;
    };

    explicit DBusServedObject(QString interfaceName, QObject* parent = nullptr);

    void AddProperty(Property property) { properties_ << std::move(property); }
    void AddMethod(Method method) { methods_ << std::move(method); }
    void AddSignal(Signal signal) { signals_ << std::move(signal); }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    static constexpr const char* FailedError = "org.vornik.VORNIK_Zur3.Error";

private:
    QDBusMessage Answer(const QDBusMessage& message);
    QDBusMessage PropertiesCall(const QDBusMessage& message);
    const Property* FindProperty(const QString& name) const;
    static bool Fits(const QVariant& value, const QString& signature);

    QString interface_;
    QList<Property> properties_;
    QList<Method> methods_;
    QList<Signal> signals_;
};
