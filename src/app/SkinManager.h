#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The skins: Qt style sheets in the folder "Skins" of the data folder, one
// file "<name>.qss" per skin. A skin names its two colours in its opening
// comment ("GlobalColor: #rrggbb", "EditTextColor: #rrggbb"); the window and
// the log grid take them when the skin is switched on.
class SkinManager {
public:
    static constexpr const char* DefaultSkin = "Opus (internal)";

    explicit SkinManager(QString folder);

    QString SkinFolder() const { return folder_; }
    QStringList SkinNames() const;
    QString SkinName() const { return name_; }
    // False (and the skin unchanged) when no such skin exists or it cannot be read.
    bool SetSkinName(const QString& name);
    bool Active() const { return active_; }
    // Applies the skin's style sheet to the application, or removes it.
    void SetActive(bool active);
    QString StyleSheet() const { return styleSheet_; }

    // The skin's window colour; the system window colour when it names none.
    QColor GlobalColor() const;
    // The skin's edit-text colour; fuchsia when it names none.
    QColor EditTextColor() const;

private:
    QString folder_;
    QString name_ = QString::fromLatin1(DefaultSkin);
    QString styleSheet_;
    bool active_ = false;
};
