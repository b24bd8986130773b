#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Cuts the node's text into lines. CR LF, LF, LF CR and a lone CR each end
// one line; a line is given out as soon as its first line-end character
// arrives, and the second character of a pair, arriving later, ends no line
// of its own. Text after the last line end waits for the rest of its line, so
// however the stream is split the same lines come out. Each line is read as
// UTF-8 when it is valid UTF-8, else in the Windows code page; no other byte
// is dropped. A line that never ends is given out whole once it holds
// MaxPending bytes. A line a page takes (spot, announcement, WWV, WCY, talk)
// that follows a prompt on its line starts a line of its own.
class TelnetLineAssembler {
public:
    static constexpr qsizetype MaxPending = 64 * 1024;

    // Forgets what waits; lines starting with the own call and " de " are talk.
    void Start(const QString& ownCall);

    // The complete lines the bytes finish, without their line ends.
    QStringList Feed(QByteArrayView bytes);
    // The waiting text as a line of its own (nothing when none waits).
    QStringList Flush();
    // An answered question ("login: ") as a line of its own; the line end the
    // node may send after the answer ends that line, so the text after it
    // starts a line of its own. Nothing when no question waits.
    QStringList ClosePrompt();

    // The text still waiting for its line end.
    QString Pending() const;
    // The waiting text ends in ": ", the way a node asks for an answer without
    // ending the line, and is no spot glued to a prompt ("login: DX de W3LPL: ").
    bool PendingIsPrompt() const { return rest_.endsWith(": ") && GluedLineStart(rest_) == 0; }

    static QString DecodeLine(QByteArrayView bytes);

private:
    // Where a line a page takes, glued to the prompt before it, starts; 0 when none is.
    qsizetype GluedLineStart(QByteArrayView line) const;
    // The waiting text as a line (more when lines are glued to prompts).
    void TakeLine(QStringList& lines);
    // Line-end characters in a row: LFs count one line end each; without an
    // LF, CRs do. The first one ends the waiting line, the rest give empty lines.
    void LineEndChar(char ch, QStringList& lines);
    void EndOfLineEnds(QStringList& lines);

    QByteArray rest_;
    QByteArray talkStart_; // "UA3AAA de "
    bool inLineEnds_ = false;
    int crs_ = 0;
    int lfs_ = 0;
    int endsGiven_ = 0;
};
