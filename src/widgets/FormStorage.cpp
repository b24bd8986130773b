/*
 * Keeps window settings between runs, in a registry store for plain values and a secret store for
 * passwords. Each value is found by a key built from the window's class name plus a value name,
 * and SaveValue, ReadValue and HasValue all ask IsSecretName first, so a name leads to the same
 * store whichever of them is called. The property methods turn each entry into a control and a Qt
 * property through Resolve, then pass the value on to SaveValue or ReadValue. Geometry goes
 * straight to the registry as one binary value.
 */
#include "widgets/FormStorage.h"

#include <QComboBox>
#include <QMetaProperty>
#include <QWidget>
#include <optional>

namespace {

const QString kRootKey = QStringLiteral("Software\\VORNIK_Zur3\\");
const QString kGeometry = QStringLiteral("Geometry");

// How a value of a Qt type is kept in the registry store.
enum class StoredKind { Bool, Integer, Float, Binary, Text };

// Saving asks this with the type of the value, reading with the type of the default, so both sides
// must use types of the same kind for a value to come back as it was stored. A type not listed is
// kept as its text form.
StoredKind KindOf(int typeId) {
    switch (typeId) {
    case QMetaType::Bool:
        return StoredKind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return StoredKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return StoredKind::Float;
    case QMetaType::QByteArray:
        return StoredKind::Binary;
    default:
        return StoredKind::Text;
    }
}

// One resolved entry: the Qt property is what is read and set on the control, while valueName is
// the name in the store and keeps the entry's own property name.
struct StoredProperty {
    QObject* control = nullptr;
    QByteArray property;
    QString valueName;
};

// Several stored names can lead to one Qt property: "Checked" and "Down" both give "checked", yet
// each keeps its own value in the store.
QByteArray QtPropertyName(const QObject& control, const QString& property) {
    if (property.compare(QLatin1String("Checked"), Qt::CaseInsensitive) == 0 ||
        property.compare(QLatin1String("Down"), Qt::CaseInsensitive) == 0)
        return "checked";
    if (property.compare(QLatin1String("ItemIndex"), Qt::CaseInsensitive) == 0)
        return "currentIndex";
    if (property.compare(QLatin1String("Position"), Qt::CaseInsensitive) == 0)
        return "value";
    if (property.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
        return qobject_cast<const QComboBox*>(&control) ? "currentText" : "text";
    // The empty test guards name[0], since an entry that ends in its separator, such as "Edit1.",
    // arrives here with an empty property.
    QString name = property;
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name.toLatin1();
}

// Resolves "Control.Property" (or "Control_Property") under the window; the
// window itself answers to its own object name.
std::optional<StoredProperty> Resolve(const QObject& window, const QString& entry) {
    // A dot wins over an underscore, so a control name may hold underscores when the entry uses a
    // dot. "UsetheSkins1_Checked" has no dot and splits at 12 into "UsetheSkins1" and "Checked".
    qsizetype split = entry.lastIndexOf('.');
    if (split < 0)
        split = entry.lastIndexOf('_');
    // Rejects both an entry without a separator (-1) and one with nothing before it (0).
    if (split <= 0)
        return std::nullopt;
    const QString controlName = entry.left(split);
    const QString property = entry.mid(split + 1);
    QObject* control = window.findChild<QObject*>(controlName);
    // The cast only fits the pointer type of StoredProperty: SaveProperties just reads through it,
    // and RestoreProperties was given a window it may change.
    if (!control && window.objectName() == controlName)
        control = const_cast<QObject*>(&window);
    if (!control)
        return std::nullopt;
    // The underscore is used whatever separator the entry had, so "Edit1.Text" and "Edit1_Text"
    // share the value "Edit1_Text".
    return StoredProperty{control, QtPropertyName(*control, property), controlName + '_' + property};
}

} // namespace

FormStorage::FormStorage(const QString& registryFile, SecretStore::Backend secrets)
    : registry_(registryFile), secrets_(secrets) {}

QString FormStorage::KeyPath(const QString& window) {
    return kRootKey + window;
}

// The class name comes from Qt's meta object, so two windows of one class share their settings,
// and a class without Q_OBJECT answers with the name of its nearest base that has it.
QString FormStorage::WindowName(const QObject& window) {
    return QString::fromLatin1(window.metaObject()->className());
}

bool FormStorage::IsSecretName(const QString& name) {
    return name.contains(QLatin1String("Password"), Qt::CaseInsensitive);
}

QString FormStorage::SecretKey(const QString& window, const QString& name) const {
    return KeyPath(window) + '\\' + name;
}

// An empty secret is removed rather than written, which matches ReadValue and HasValue, where an
// empty secret counts as missing.
void FormStorage::SaveValue(const QString& window, const QString& name, const QVariant& value) {
    const QString key = KeyPath(window);
    if (IsSecretName(name)) {
        const QString secret = value.toString();
        if (secret.isEmpty())
            secrets_.Remove(SecretKey(window, name));
        else
            secrets_.Write(SecretKey(window, name), secret);
        // A clear copy written before the secret store existed must not stay.
        registry_.DeleteValue(key, name);
        return;
    }
    switch (KindOf(value.typeId())) {
    case StoredKind::Bool:
        registry_.WriteBool(key, name, value.toBool());
        break;
    case StoredKind::Integer:
        registry_.WriteInteger(key, name, value.toInt());
        break;
    case StoredKind::Float:
        registry_.WriteFloat(key, name, value.toDouble());
        break;
    case StoredKind::Binary:
        registry_.WriteBinary(key, name, value.toByteArray());
        break;
    case StoredKind::Text:
        registry_.WriteString(key, name, value.toString());
        break;
    }
}

QVariant FormStorage::ReadValue(const QString& window, const QString& name,
                                const QVariant& defaultValue) const {
    const QString key = KeyPath(window);
    if (IsSecretName(name)) {
        const QString secret = secrets_.Read(SecretKey(window, name));
        return secret.isEmpty() ? defaultValue : QVariant(secret);
    }
    // Tested before reading so that a missing value gives back the caller's default with its own
    // type, even an invalid one; the text read at the end would turn it into a string.
    if (!registry_.ValueExists(key, name))
        return defaultValue;
    switch (KindOf(defaultValue.typeId())) {
    case StoredKind::Bool:
        return registry_.ReadBool(key, name, defaultValue.toBool());
    case StoredKind::Integer:
        return registry_.ReadInteger(key, name, defaultValue.toInt());
    case StoredKind::Float:
        return registry_.ReadFloat(key, name, defaultValue.toDouble());
    case StoredKind::Binary: {
        const std::optional<QByteArray> bytes = registry_.ReadBinary(key, name);
        return bytes ? QVariant(*bytes) : defaultValue;
    }
    case StoredKind::Text:
        break;
    }
    return registry_.ReadString(key, name, defaultValue.toString());
}

bool FormStorage::HasValue(const QString& window, const QString& name) const {
    if (IsSecretName(name))
        return !secrets_.Read(SecretKey(window, name)).isEmpty();
    return registry_.ValueExists(KeyPath(window), name);
}

void FormStorage::SaveGeometry(const QWidget& window) {
    registry_.WriteBinary(KeyPath(WindowName(window)), kGeometry, window.saveGeometry());
}

// False when nothing was stored yet or when Qt does not accept the stored bytes; the caller can
// then place the window itself.
bool FormStorage::RestoreGeometry(QWidget& window) const {
    const std::optional<QByteArray> geometry = registry_.ReadBinary(KeyPath(WindowName(window)), kGeometry);
    return geometry && window.restoreGeometry(*geometry);
}

void FormStorage::SaveProperties(const QObject& window, const QStringList& stored) {
    const QString name = WindowName(window);
    for (const QString& entry : stored) {
        const std::optional<StoredProperty> target = Resolve(window, entry);
        if (!target)
            continue;
        // A property the control does not have gives an invalid value, and the entry is skipped
        // without an error. A control name with "Password" in it, as in "edPassword_Text", sends
        // the value to the secret store.
        const QVariant value = target->control->property(target->property.constData());
        if (value.isValid())
            SaveValue(name, target->valueName, value);
    }
}

void FormStorage::RestoreProperties(QObject& window, const QStringList& stored) const {
    const QString name = WindowName(window);
    for (const QString& entry : stored) {
        const std::optional<StoredProperty> target = Resolve(window, entry);
        if (!target)
            continue;
        // The current value serves as the default, so its type decides how the stored value is
        // read: a check box gives a bool and the value is read with ReadBool. It also means that a
        // missing value compares equal below and nothing is set.
        const QVariant current = target->control->property(target->property.constData());
        if (!current.isValid())
            continue;
        const QVariant stored = ReadValue(name, target->valueName, current);
        if (stored != current)
            target->control->setProperty(target->property.constData(), stored);
    }
}
