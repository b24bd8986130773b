#pragma once

#include <QString>

#include <vector>

// The entry fields of the contest window that Enter acts in.
enum class ContestField { Callsign, RstReceived, Number, RstSent };

// What the window shows when a key is handled.
struct ContestEntryView {
    bool RunMode = true; // "CQ/Find" checked
    QString Call;        // text of Callsign
    QString Number;      // text of Number
    bool IsDupe = false;
    bool KeyerBusy = false;
};

// One thing the window does for a key, in order.
struct ContestStep {
    enum class Kind {
        SendMessage, // key the text of message Message
        SendText,    // key Text as it is
        SetRunMode,  // check "CQ/Find"
        SelectCall,  // select the whole call
        FocusNumber, // focus Number with its text selected
        ClearCall,   // empty the call, focus it, clear the match list
        Save,        // save the contact through the entry panel
    };
    Kind What;
    int Message = 0; // the key number of the text: 300 and 500 in search mode
    QString Text;

    bool operator==(const ContestStep&) const = default;
};

using ContestSteps = std::vector<ContestStep>;

// The contest window's keyboard flow without widgets: Enter in the entry
// fields, the function messages and the save, as steps for the window to
// carry out. It holds the exchange state (0 idle, 1 the exchange was sent for
// the call, 2 the call was edited after that) and, in search mode, whether
// the first Enter in Number sent the exchange.
class ContestEntryFlow {
public:
    int ExchangeState() const { return exchangeState_; }
    bool SearchExchangeSent() const { return searchExchangeSent_; }

    // Enter in a field; caretAtStart when the selection starts at position 0.
    ContestSteps Enter(ContestField field, bool caretAtStart, const ContestEntryView& view);
    // F1..F8; nothing while the keyer is busy.
    ContestSteps FunctionKey(int key, const ContestEntryView& view);
    // Shift+F1..F8 (messages 9..16) and Ctrl+F1..F8 (17..24): only that
    // message, whether the keyer is busy or not.
    static ContestSteps ShiftedKey(int message);
    // The save command: nothing without a received number.
    ContestSteps SaveQso(const ContestEntryView& view);

    // Every change of the call field.
    void CallChanged();

    // The call as typed, with what no call sign holds taken out: only
    // letters, digits and "/" stay (a ";" or a blank would break the reports).
    static QString TypedCall(const QString& text);
    // Why the call cannot be logged by the program's call rules; empty when it can.
    static QString CallFault(const QString& call);
    // The window was shown or the last contact was taken back.
    void Reset() { exchangeState_ = 0; }

private:
    static ContestStep Send(int message, const ContestEntryView& view);

    int exchangeState_ = 0;
    bool searchExchangeSent_ = false;
};
