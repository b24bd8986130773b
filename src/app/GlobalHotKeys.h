#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QObject>

#include <map>

// System-wide hot keys: keys grabbed on the X11 root window, so they reach the
// log from any program. Where the display has no such grabs (Wayland, the
// offscreen platform) Register refuses and the keys stay the window's shortcuts.
class GlobalHotKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalHotKeys(QObject* parent = nullptr);
    ~GlobalHotKeys() override;

    static bool Available();
    // False when the display has no grabs, the key has no X11 key, or another program holds it.
    bool Register(int id, QKeyCombination key);
    void Unregister(int id);
    bool IsRegistered(int id) const { return grabs_.count(id) != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Activated(int id);

private:
    struct Grab {
        unsigned KeyCode = 0;
        unsigned Modifiers = 0;
    };
    void Ungrab(const Grab& grab) const;
    std::map<int, Grab> grabs_;
};
