#pragma once

#include "data/settings/SecretStore.h"
#include "platform/Registry.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;
class QWidget;

// The program-wide store of window settings: one registry key per window class
// under "Software\VORNIK_Zur3", with values named "<Control>_<Property>" (such as
// "UsetheSkins1_Checked") or by the window's own names. Booleans are stored as
// "True"/"False". Values whose name holds "Password" never reach the registry
// file: they are kept in the secret store.
class FormStorage {
public:
    explicit FormStorage(const QString& registryFile = {},
                         SecretStore::Backend secrets = SecretStore::DefaultBackend());

    // "Software\VORNIK_Zur3\" + window.
    static QString KeyPath(const QString& window);
    // The key name of a window object: its class name, such as "TfmEditNewQso".
    static QString WindowName(const QObject& window);
    static bool IsSecretName(const QString& name);

    // The value's type picks the stored form: bool, integer, double, byte array
    // (binary) or text.
    void SaveValue(const QString& window, const QString& name, const QVariant& value);
    // The default's type picks how the stored text is read; a missing or
    // unreadable value gives the default.
    QVariant ReadValue(const QString& window, const QString& name, const QVariant& defaultValue) const;
    bool HasValue(const QString& window, const QString& name) const;

    // Position, size and state of a top-level window, as the value "Geometry".
    void SaveGeometry(const QWidget& window);
    bool RestoreGeometry(QWidget& window) const;

    // Stored properties in the form "Control.Property" ("Internalreferencebooks2.Checked");
    // the control is the window's child of that object name (actions included).
    // The stored names Checked and Down are Qt's "checked", ItemIndex is
    // "currentIndex", Position is "value", Text is "text" ("currentText" of a
    // combo box); any other name is the Qt property with a lower-case first
    // letter (Value is "value"). A missing value leaves the property as it is.
    void SaveProperties(const QObject& window, const QStringList& stored);
    void RestoreProperties(QObject& window, const QStringList& stored) const;

    Registry& Store() { return registry_; }

private:
    QString SecretKey(const QString& window, const QString& name) const;

    Registry registry_;
    SecretStore secrets_;
};
