#include "digimode/macros/MacroInterpreter.h"

#include "digimode/macros/MacroFieldProvider.h"
#include "station/rig/RigCustomCommands.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

enum class Command { SplitOff, Split, Queued, NetOn, NetOff, AutoCq, ClearTx, ClearRx, SaveQso, Tx, QsoB4 };

// Recognised only in exactly this case.
constexpr std::array<std::pair<QLatin1StringView, Command>, 11> kCommands{{
    {QLatin1StringView("<SPLITOFF>"), Command::SplitOff},
    {QLatin1StringView("<SPLIT>"), Command::Split},
    {QLatin1StringView("<QUEUED>"), Command::Queued},
    {QLatin1StringView("<NETon>"), Command::NetOn},
    {QLatin1StringView("<NEToff>"), Command::NetOff},
    {QLatin1StringView("<AUTOCQ>"), Command::AutoCq},
    {QLatin1StringView("<CLEARTWINDOW>"), Command::ClearTx},
    {QLatin1StringView("<CLEARRWINDOW>"), Command::ClearRx},
    {QLatin1StringView("<SAVEQSO>"), Command::SaveQso},
    {QLatin1StringView("<TX>"), Command::Tx},
    {QLatin1StringView("<QSO_B4>"), Command::QsoB4},
}};

enum class Argument { Cw, SetFreq, CatHex, Cat };

// Also exact case; "<CATCMDHEX:" is tried before "<CATCMD:".
constexpr std::array<std::pair<QLatin1StringView, Argument>, 4> kArguments{{
    {QLatin1StringView("<CW:"), Argument::Cw},
    {QLatin1StringView("<SETFREQ:"), Argument::SetFreq},
    {QLatin1StringView("<CATCMDHEX:"), Argument::CatHex},
    {QLatin1StringView("<CATCMD:"), Argument::Cat},
}};

enum class Field {
    Call, Rsts, Rstr, Name, NameF, Qth, MyCall, MyName, MyQth, MyWwloc, Cr, Lf, Rx, Gal, Ga, Wx, Ver, Mode,
    Freq, QslVia, Date, Time, LocalTime, Az, Dist, NRr, LastQso, CTime,
    // Contest tokens, replaced only in contest mode.
    PrevCall, PrevNrs, Nr, Rst, TextFirst, Number, TextLast,
};

// In any case.
constexpr std::array<std::pair<QLatin1StringView, Field>, 35> kFields{{
    {QLatin1StringView("<CALL>"), Field::Call},
    {QLatin1StringView("<RSTS>"), Field::Rsts},
    {QLatin1StringView("<RSTR>"), Field::Rstr},
    {QLatin1StringView("<NAME>"), Field::Name},
    {QLatin1StringView("<NAMEF>"), Field::NameF},
    {QLatin1StringView("<QTH>"), Field::Qth},
    {QLatin1StringView("<MYCALL>"), Field::MyCall},
    {QLatin1StringView("<MYNAME>"), Field::MyName},
    {QLatin1StringView("<MYQTH>"), Field::MyQth},
    {QLatin1StringView("<MYWWLOC>"), Field::MyWwloc},
    {QLatin1StringView("<CR>"), Field::Cr},
    {QLatin1StringView("<LF>"), Field::Lf},
    {QLatin1StringView("<RX>"), Field::Rx},
    {QLatin1StringView("<GAL>"), Field::Gal},
    {QLatin1StringView("<GA>"), Field::Ga},
    {QLatin1StringView("<WX>"), Field::Wx},
    {QLatin1StringView("<VER>"), Field::Ver},
    {QLatin1StringView("<MODE>"), Field::Mode},
    {QLatin1StringView("<FREQ>"), Field::Freq},
    {QLatin1StringView("<QSLvia>"), Field::QslVia},
    {QLatin1StringView("<DATE>"), Field::Date},
    {QLatin1StringView("<TIME>"), Field::Time},
    {QLatin1StringView("<LOCALTIME>"), Field::LocalTime},
    {QLatin1StringView("<AZ>"), Field::Az},
    {QLatin1StringView("<DIST>"), Field::Dist},
    {QLatin1StringView("<NRr>"), Field::NRr},
    {QLatin1StringView("<LASTQSO>"), Field::LastQso},
    {QLatin1StringView("<CTIME>"), Field::CTime},
    {QLatin1StringView("<PREVCALL>"), Field::PrevCall},
    {QLatin1StringView("<PREVNRS>"), Field::PrevNrs},
    {QLatin1StringView("<NR>"), Field::Nr},
    {QLatin1StringView("<RST>"), Field::Rst},
    {QLatin1StringView("<TEXTFIRST>"), Field::TextFirst},
    {QLatin1StringView("<NUMBER>"), Field::Number},
    {QLatin1StringView("<TEXTLAST>"), Field::TextLast},
}};

// Tokens whose use sends the contest exchange, so its time is fixed now.
constexpr std::array<QLatin1StringView, 6> kExchangeTokens{
    QLatin1StringView("<CTIME>"),     QLatin1StringView("<NR>"),     QLatin1StringView("<RST>"),
    QLatin1StringView("<TEXTFIRST>"), QLatin1StringView("<NUMBER>"), QLatin1StringView("<TEXTLAST>")};

const QLatin1StringView kEarlierStart("!^");
const QLatin1StringView kEarlierEnd("^!");

QString WithoutTokens(QString text, std::initializer_list<QLatin1StringView> tokens) {
    for (const QLatin1StringView token : tokens)
        text.remove(token, Qt::CaseSensitive);
    return text;
}

class Scanner {
public:
    Scanner(const QString& text, const MacroFieldProvider& fields, const MacroInterpreter::Options& options,
            MacroRun& run)
        : text_(text), fields_(fields), options_(options), run_(run),
          contestTime_(fields.LogTime().toString(QStringLiteral("hhmm"))) {}

    void Scan() {
        QString out;
        out.reserve(text_.size() + 64);
        std::vector<QByteArray> plainCat;
        bool netOn = false;
        bool netOff = false;
        qsizetype at = 0;
        while (at < text_.size()) {
            const qsizetype open = text_.indexOf(QLatin1Char('<'), at);
            if (open < 0) {
                out += QStringView(text_).mid(at);
                break;
            }
            out += QStringView(text_).mid(at, open - at);
            at = open;
            if (const auto command = MatchCommand(at)) {
                at += command->first.size();
                switch (command->second) {
                case Command::SplitOff: run_.SplitOff = true; break;
                case Command::Split: run_.AskSplit = true; break;
                case Command::Queued: run_.QslQueued = true; break;
                case Command::NetOn: netOn = true; break;
                case Command::NetOff: netOff = true; break;
                case Command::AutoCq:
                    run_.AutoCq = true;
                    out += TxText();
                    break;
                case Command::ClearTx: run_.ClearTxWindow = true; break;
                case Command::ClearRx: run_.ClearRxWindow = true; break;
                case Command::SaveQso: run_.SaveQso = true; break;
                case Command::Tx: out += TxText(); break;
                case Command::QsoB4: out += QsoBefore(); break;
                }
                continue;
            }
            if (const auto argument = MatchArgument(at)) {
                const qsizetype start = at + argument->first.size();
                const qsizetype end = argument->second == Argument::Cw ? ScanCwText(start) : text_.indexOf('>', start);
                if (end < 0) {
                    // Unterminated: the opening stays as text.
                    out += argument->first;
                    at = start;
                    continue;
                }
                const QString value = text_.mid(start, end - start);
                at = end + 1;
                switch (argument->second) {
                case Argument::Cw:
                    if (!run_.CwIdText)
                        run_.CwIdText = MacroInterpreter::FoldBlanks(cwText_);
                    break;
                case Argument::SetFreq: {
                    bool ok = false;
                    const int hz = value.trimmed().toInt(&ok);
                    if (ok)
                        run_.RxFrequencies.push_back(hz);
                    break;
                }
                case Argument::CatHex: run_.CatCommands.push_back(RigCustomCommands::HexToBytes(value)); break;
                case Argument::Cat: plainCat.push_back(value.toLatin1()); break;
                }
                continue;
            }
            if (const qsizetype used = AppendField(at, out)) {
                at += used;
                continue;
            }
            out += QLatin1Char('<');
            ++at;
        }
        if (netOn || netOff)
            run_.Net = !netOff;
        run_.CatCommands.insert(run_.CatCommands.end(), plainCat.begin(), plainCat.end());
        run_.Text = MacroInterpreter::FoldBlanks(out);
    }

private:
    template <typename Table>
    static std::optional<typename Table::value_type> Match(const Table& table, QStringView at,
                                                           Qt::CaseSensitivity cs) {
        for (const auto& entry : table)
            if (at.startsWith(entry.first, cs))
                return entry;
        return std::nullopt;
    }

    std::optional<std::pair<QLatin1StringView, Command>> MatchCommand(qsizetype at) const {
        return Match(kCommands, QStringView(text_).mid(at), Qt::CaseSensitive);
    }

    std::optional<std::pair<QLatin1StringView, Argument>> MatchArgument(qsizetype at) const {
        return Match(kArguments, QStringView(text_).mid(at), Qt::CaseSensitive);
    }

    // The field token at `at` appended as its value; the token's length, or
    // 0 when no field token that is replaced starts there.
    qsizetype AppendField(qsizetype at, QString& out) const {
        const auto field = Match(kFields, QStringView(text_).mid(at), Qt::CaseInsensitive);
        if (!field)
            return 0;
        const std::optional<QString> value = FieldValue(field->second);
        if (!value)
            return 0;
        out += *value;
        return field->first.size();
    }

    // The Morse text after "<CW:" up to its ">", with field tokens filled in
    // (an identification may name the own call); the index of the ">", or -1.
    qsizetype ScanCwText(qsizetype at) {
        cwText_.clear();
        while (at < text_.size()) {
            const QChar c = text_[at];
            if (c == QLatin1Char('>'))
                return at;
            if (c == QLatin1Char('<')) {
                if (const qsizetype used = AppendField(at, cwText_)) {
                    at += used;
                    continue;
                }
            }
            cwText_ += c;
            ++at;
        }
        return -1;
    }

    QString Value(MacroField field) const { return fields_.Text(field); }

    QString TxText() {
        run_.Transmit = true;
        const QString prefix = Value(MacroField::TxPrefix).trimmed();
        if (options_.RigModeCw || prefix.isEmpty())
            return {};
        return prefix + QStringLiteral(" \r\n");
    }

    QString CallText() const { return QLatin1Char(' ') + Value(MacroField::Calling).trimmed(); }

    QString QsoBefore() {
        run_.FocusContestCall = true;
        const QString caption = Value(MacroField::CallStatusCaption);
        const qsizetype start = caption.indexOf(kEarlierStart);
        if (start < 0)
            return {};
        const qsizetype from = start + kEarlierStart.size();
        const qsizetype end = caption.indexOf(kEarlierEnd, from);
        return CallText() + QStringLiteral(" SRI QSO B4 ") + caption.mid(from, end < 0 ? -1 : end - from);
    }

    QString Greeting(bool longForm) const {
        const int hour = fields_.DxLocalHour();
        if (hour <= 12)
            return longForm ? QStringLiteral("Good morning") : QStringLiteral("GM");
        if (hour <= 16)
            return longForm ? QStringLiteral("Good afternoon") : QStringLiteral("GA");
        return longForm ? QStringLiteral("Good evening") : QStringLiteral("GE");
    }

    static QString OrWhenBlank(const QString& value, const QString& fallback) {
        return value.trimmed().isEmpty() ? fallback : value;
    }

    std::optional<QString> FieldValue(Field field) const {
        switch (field) {
        case Field::Call: return CallText();
        case Field::Rsts: return Value(MacroField::ReportSent);
        case Field::Rstr:
        case Field::NRr: return Value(MacroField::ReportReceived);
        case Field::Name: return OrWhenBlank(Value(MacroField::Name), QStringLiteral("OM"));
        case Field::NameF: return OrWhenBlank(Value(MacroField::Name), QStringLiteral("friend"));
        case Field::Qth: return OrWhenBlank(Value(MacroField::Qth), Value(MacroField::Territory));
        case Field::MyCall: return QLatin1Char(' ') + Value(MacroField::MyCall);
        case Field::MyName: return Value(MacroField::MyName);
        case Field::MyQth: return Value(MacroField::MyQth);
        case Field::MyWwloc: return Value(MacroField::MyGrid);
        case Field::Cr: return QStringLiteral(" \r");
        case Field::Lf: return QStringLiteral("\n");
        case Field::Rx: return QStringLiteral(" (RX&C)");
        case Field::Gal: return Greeting(true);
        case Field::Ga: return Greeting(false);
        case Field::Wx: return Value(MacroField::Weather);
        case Field::Ver: return QStringLiteral("VORNIK log v.") + Value(MacroField::Version).trimmed();
        case Field::Mode: return Value(MacroField::Mode);
        case Field::Freq: return Value(MacroField::Band);
        case Field::QslVia: return Value(MacroField::QslVia);
        case Field::Date: return Value(MacroField::Date);
        case Field::Time: return fields_.LogTime().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('z');
        case Field::LocalTime: return Value(MacroField::LocalTime);
        case Field::Az: return Value(MacroField::Azimuth);
        case Field::Dist: return Value(MacroField::Distance);
        case Field::LastQso: return Value(MacroField::LastQso);
        case Field::CTime: return contestTime_;
        default: break;
        }
        if (!fields_.ContestMode())
            return std::nullopt;
        switch (field) {
        case Field::PrevCall: return Value(MacroField::PrevCall);
        case Field::PrevNrs: return Value(MacroField::PrevNrs);
        case Field::Nr:
            return Value(MacroField::ContestNumber)
                .replace(QLatin1StringView("<CTIME>"), contestTime_, Qt::CaseInsensitive);
        case Field::Rst: return fields_.UseRst() ? Value(MacroField::Rst) : QString();
        case Field::TextFirst: return Value(MacroField::TextFirst);
        case Field::Number: return Value(MacroField::Number);
        case Field::TextLast: return Value(MacroField::TextLast);
        default: return std::nullopt;
        }
    }

    const QString& text_;
    const MacroFieldProvider& fields_;
    const MacroInterpreter::Options& options_;
    MacroRun& run_;
    const QString contestTime_;
    QString cwText_;
};

} // namespace

MacroRun MacroInterpreter::Run(const QString& text, const MacroFieldProvider& fields, const Options& options) {
    MacroRun run;
    const QString called = WithoutTokens(text, {QLatin1StringView("<SPLITOFF>"), QLatin1StringView("<SPLIT>")});
    run.CqCalled = called.contains(QLatin1StringView(" CQ ")) || called.contains(QLatin1StringView(" CQDX "));
    if (text.contains(QLatin1StringView("<AUTOCQ>")))
        run.AutoCqText = WithoutTokens(called, {QLatin1StringView("<QUEUED>"), QLatin1StringView("<NETon>"),
                                                QLatin1StringView("<NEToff>")});
    if (fields.ContestMode()) {
        for (const QLatin1StringView token : kExchangeTokens)
            if (text.contains(token)) {
                run.ContestTime = fields.LogTime().toString(QStringLiteral("hhmm"));
                break;
            }
    }
    Scanner(text, fields, options, run).Scan();
    return run;
}

QString MacroInterpreter::ModeText(const QString& family, double speed) {
    if (family == QLatin1StringView("RTTY"))
        return family;
    return family + QStringLiteral("%1").arg(static_cast<qlonglong>(std::llround(speed)), 2, 10, QLatin1Char('0'));
}

QString MacroInterpreter::LastQsoText(const QDate& date, const QString& bandName, const QString& mode,
                                      bool qslReceived, bool lotwReceived, bool eqslReceived) {
    QString text = QStringLiteral("Last QSO ") + date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') +
                   bandName + QLatin1Char(' ') + mode;
    if (qslReceived)
        text += QStringLiteral(" ,TNX for QSL");
    else if (lotwReceived)
        text += QStringLiteral(" ,TNX for QSL via LoTW");
    else if (eqslReceived)
        text += QStringLiteral(" ,TNX for QSL via eQSLcc");
    return text;
}

QString MacroInterpreter::FoldBlanks(const QString& text) {
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') && folded.endsWith(QLatin1Char(' ')))
            continue;
        folded += c;
    }
    return folded;
}
