#include "contest/ContestEntryFlow.h"

#include "core/CallsignRules.h"

#include "contest/ContestMacro.h"

namespace {

using Kind = ContestStep::Kind;

void Append(ContestSteps& steps, const ContestSteps& more) {
    steps.insert(steps.end(), more.begin(), more.end());
}

} // namespace

ContestStep ContestEntryFlow::Send(int message, const ContestEntryView& view) {
    return {Kind::SendMessage, ContestMacro::MacroNumber(message, view.RunMode), {}};
}

ContestSteps ContestEntryFlow::Enter(ContestField field, bool caretAtStart, const ContestEntryView& view) {
    ContestSteps steps;
    if (field == ContestField::Callsign) {
        if (view.RunMode) {
            if (view.IsDupe)
                return FunctionKey(6, view);
            if (view.Call.isEmpty()) {
                exchangeState_ = 0;
                Append(steps, FunctionKey(1, view));
            }
            if (!caretAtStart) {
                if (exchangeState_ != 2)
                    exchangeState_ = 1;
                Append(steps, FunctionKey(5, view));
            }
        } else {
            Append(steps, FunctionKey(caretAtStart ? 7 : 4, view));
        }
    } else if (field == ContestField::Number) {
        if (view.RunMode) {
            Append(steps, FunctionKey(caretAtStart ? 5 : 3, view));
        } else if (caretAtStart) {
            Append(steps, FunctionKey(4, view));
        } else if (searchExchangeSent_) {
            Append(steps, SaveQso(view));
            searchExchangeSent_ = false;
        } else {
            searchExchangeSent_ = true;
            Append(steps, FunctionKey(5, view));
        }
    } else {
        steps.push_back({Kind::FocusNumber, 0, {}});
    }
    return steps;
}

ContestSteps ContestEntryFlow::FunctionKey(int key, const ContestEntryView& view) {
    if (view.KeyerBusy)
        return {};
    const bool hasCall = !view.Call.isEmpty();
    switch (key) {
    case 1: {
        ContestEntryView run = view;
        run.RunMode = true;
        return {{Kind::SetRunMode, 0, {}}, Send(1, run), {Kind::SelectCall, 0, {}}};
    }
    case 3: {
        ContestSteps steps;
        if (exchangeState_ == 2)
            steps.push_back({Kind::SendText, 0, view.Call + QStringLiteral(" TU")});
        else
            steps.push_back(Send(3, view));
        exchangeState_ = 0;
        Append(steps, SaveQso(view));
        return steps;
    }
    case 4:
        if (!hasCall)
            return {};
        if (view.RunMode)
            return {Send(4, view)};
        return {Send(4, view), {Kind::FocusNumber, 0, {}}};
    case 5:
        if (!hasCall)
            return {};
        if (view.RunMode)
            return {Send(5, view), {Kind::FocusNumber, 0, {}}};
        return {Send(5, view)};
    case 6:
        if (hasCall)
            return {Send(6, view), {Kind::ClearCall, 0, {}}};
        return {{Kind::ClearCall, 0, {}}};
    case 2:
    case 7:
    case 8:
        return {Send(key, view)};
    default:
        return {};
    }
}

ContestSteps ContestEntryFlow::ShiftedKey(int message) {
    return {{Kind::SendMessage, message, {}}};
}

ContestSteps ContestEntryFlow::SaveQso(const ContestEntryView& view) {
    searchExchangeSent_ = false;
    if (view.Number.trimmed().isEmpty())
        return {};
    exchangeState_ = 0;
    return {{Kind::Save, 0, {}}};
}

void ContestEntryFlow::CallChanged() {
    searchExchangeSent_ = false;
    if (exchangeState_ == 1)
        exchangeState_ = 2;
}

QString ContestEntryFlow::TypedCall(const QString& text) {
    QString call;
    call.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('/'))
            call += c;
    }
    return call;
}

QString ContestEntryFlow::CallFault(const QString& call) {
    if (TypedCall(call) != call || !IsValidCallsign(call))
        return QStringLiteral("\"%1\" is no call sign: the contact is not saved.").arg(call);
    return {};
}
