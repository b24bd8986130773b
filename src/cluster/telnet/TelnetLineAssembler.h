#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Cuts the node's text into lines. Text after the last line end waits for the
// rest of its line, so however the stream is split the same lines come out.
// Each line is read as UTF-8 when it is valid UTF-8, else in the Windows code
// page; no byte is dropped. A line that never ends is given out whole once it
// holds MaxPending bytes. A spot that follows a prompt on its line starts a
// line of its own.
class TelnetLineAssembler {
public:
    static constexpr qsizetype MaxPending = 64 * 1024;

    // The complete lines the bytes finish, without their line ends.
    QStringList Feed(QByteArrayView bytes);
    // The waiting text as a line of its own (nothing when none waits).
    QStringList Flush();
    // An answered question ("login: ") as a line of its own; the line end the
    // node may send after the answer ends that line, so the text after it
    // starts a line of its own. Nothing when no question waits.
    QStringList ClosePrompt();
    void Clear() {
        rest_.clear();
        promptClosed_ = false;
    }

    // The text still waiting for its line end.
    QString Pending() const;
    // The waiting text ends in ": ", the way a node asks for an answer without
    // ending the line, and is no spot glued to a prompt ("login: DX de W3LPL: ").
    bool PendingIsPrompt() const { return rest_.endsWith(": ") && GluedSpotStart(rest_) == 0; }

    static QString DecodeLine(QByteArrayView bytes);

private:
    // Where a spot line glued to the prompt before it starts; 0 when none is.
    static qsizetype GluedSpotStart(QByteArrayView line);
    void TakeLines(QByteArrayView text, QStringList& lines) const;

    QByteArray rest_;
    bool promptClosed_ = false;
};
