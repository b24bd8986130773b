#pragma once

#include <QString>
#include <QStringList>
#include <QList>

// Where each line from a cluster node goes: the node window, talk,
// announcements, forecasts and the spot parser; and what the node is answered
// while the operator logs in. Every prompt kind is answered once per
// connection and only while logging in, which ends at the first spot line or
// node prompt: text a station sends later ("password:" in a talk line) is
// never answered.
class TelnetLineRouter {
public:
    struct Login {
        QString OwnCall; // the current log's call: lines to it are talk
        QString Name;    // sent when the node asks for the call
        QString Password;
    };

    // One line of the node window with the colour of its first 80 characters.
    struct NodeLine {
        enum class Tint { Text, Band, NoFrequency };
        QString Text;
        Tint Kind = Tint::Text;
        qint32 BandColor = 0; // COLORREF of the spot's band; 0 keeps the text colour
    };

    struct Batch {
        QList<NodeLine> Node;
        QStringList Talk;
        QStringList Announcements;
        QStringList Forecast;
        QStringList SpotLines; // for the spot parser, in order
        QStringList Answers;   // commands for the node, in order

        // The lines of a later read after these.
        void Append(const Batch& later);
    };

    void Start(const Login& login);
    bool LoggingIn() const { return loggingIn_; }

    Batch Route(const QStringList& lines);
    // Text still waiting for its line end that asks for an answer ("login: ").
    QStringList AnswerPrompt(const QString& pending);

    // The band (MHz text) of a spot line's frequency; empty when the line names none.
    static QString SpotBand(const QString& line);
    // A CW Skimmer click report as a spot line; empty when it names no call.
    static QString SkimmerClickSpot(const QString& line);

private:
    void Answer(const QString& upper, QStringList& answers);
    bool IsNodePrompt(const QString& upper) const;

    Login login_;
    bool loggingIn_ = true;
    bool answeredEnter_ = false;
    bool answeredName_ = false;
    bool answeredPassword_ = false;
    bool answeredSkimmer_ = false;
};
