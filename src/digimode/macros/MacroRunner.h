#pragma once

#include "digimode/macros/MacroInterpreter.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <variant>

class MacroFieldProvider;
class MacroTarget;

// Runs macros of the digital window: the interpreter's result is carried out
// on the target in order. Each rig command is followed by a 70 ms pause for
// the rig, kept by a timer; the text goes into the TX window and the
// transmission starts after the last pause, and a macro run meanwhile waits
// its turn.
class MacroRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int CatPauseMs = 70;

    MacroRunner(const MacroFieldProvider& fields, MacroTarget& target, QObject* parent = nullptr);

    // TfmMMvari.RunMacro.
    void RunMacro(const QString& text, const MacroInterpreter::Options& options);
    // Rig commands or text still waiting.
    bool Busy() const { return !queue_.empty() || pause_.isActive(); }

signals:
    // The macro's text is in the TX window (and the transmission started when asked).
    void MacroDone();

private:
    using Step = std::variant<QByteArray, std::function<void()>>;
    void Next();

    const MacroFieldProvider& fields_;
    MacroTarget& target_;
    std::deque<Step> queue_;
    QTimer pause_;
    bool running_ = false;
};
