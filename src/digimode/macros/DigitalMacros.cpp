#include "digimode/macros/DigitalMacros.h"

#include "digimode/ModeCatalog.h"
#include "digimode/macros/MacroContestSide.h"
#include "digimode/macros/MacroTransmit.h"
#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/DigitalWindowHost.h"
#include "widgets/FormStorage.h"

#include <QInputDialog>

#include <algorithm>

namespace {
const QString kDigitalSection = QStringLiteral("MMvari1");
} // namespace

DigitalMacros::DigitalMacros(DigitalWindowFrame& window)
    : window_(window), bar_(new MacroButtonBar(&window.MacroPanel)), runner_(*this, *this) {
    window.MacroPlace().addWidget(bar_);
    bar_->Placement = &window.Host().Storage();
    bar_->LoadMacroButtons(false);
    connect(bar_, &MacroButtonBar::MacroClicked, this, [this](const QString& text) {
        window_.Transmit().StopAutoCQ();
        RunMacro(text);
    });
    FormStorage& storage = window.Host().Storage();
    const QString windowKey = FormStorage::WindowName(window);
    showDopMacrosPanel1.setObjectName(QStringLiteral("showDopMacrosPanel1"));
    showDopMacrosPanel1.setText(QStringLiteral("Show the panel of additional macros"));
    showDopMacrosPanel1.setCheckable(true);
    showDopMacrosPanel1.setChecked(storage.ReadValue(windowKey, QStringLiteral("showDopMacrosPanel1.Checked"), false).toBool());
    bar_->SetAdditionalRowsVisible(showDopMacrosPanel1.isChecked());
    window.View1.addAction(&showDopMacrosPanel1);
    connect(&showDopMacrosPanel1, &QAction::toggled, this, [this, &storage, windowKey](bool on) {
        bar_->SetAdditionalRowsVisible(on);
        storage.SaveValue(windowKey, QStringLiteral("showDopMacrosPanel1.Checked"), on);
    });
    AskSplitText = [this](const QString& defaultText) {
        bool ok = false;
        const QString text = QInputDialog::getText(&window_, QStringLiteral("Split"), QStringLiteral("UP...Khz"),
                                                   QLineEdit::Normal, defaultText, &ok);
        return ok ? text : defaultText;
    };
}

DigitalMacros::~DigitalMacros() = default;

void DigitalMacros::SetCqCalled(bool called) {
    window_.Recogniser().SetCqCalled(called);
}

void DigitalMacros::RunMacro(const QString& text) {
    runner_.RunMacro(text, MacroInterpreter::Options{.RigModeCw = RigModeCw()});
}

void DigitalMacros::ModeApplied(const QString& rigModeText) {
    // SSB and FM keep the buttons in use.
    if (rigModeText == QLatin1String("SSB") || rigModeText == QLatin1String("FM"))
        return;
    const bool cw = rigModeText == QLatin1String("CW");
    const QString wanted = cw ? MacroFile::MorseFile() : MacroFile::EngineFile();
    if (bar_->Macros().FileName() != wanted)
        bar_->LoadMacroButtons(cw);
}

bool DigitalMacros::RigModeCw() const {
    return RigModeText && RigModeText() == QLatin1String("CW");
}

QString DigitalMacros::ModeFamily() const {
    return ModeCatalog::FamilyOf(window_.Engine().ChannelMode(0));
}

// --- Fields ----------------------------------------------------------------------------

QString DigitalMacros::Text(MacroField field) const {
    FormStorage& storage = window_.Host().Storage();
    switch (field) {
    case MacroField::Mode: return MacroInterpreter::ModeText(ModeFamily(), window_.Engine().ChannelSpeed(0));
    case MacroField::TxPrefix: return storage.ReadValue(kDigitalSection, QStringLiteral("TxPrefix"), QStringLiteral(".")).toString();
    default: break;
    }
    if (contest_)
        if (std::optional<QString> value = contest_->Text(field))
            return *value;
    const MacroFieldProvider* entry = window_.Host().EntryFields();
    return entry ? entry->Text(field) : QString();
}

QTime DigitalMacros::LogTime() const {
    const MacroFieldProvider* entry = window_.Host().EntryFields();
    return entry ? entry->LogTime() : QDateTime::currentDateTimeUtc().time();
}

int DigitalMacros::DxLocalHour() const {
    const MacroFieldProvider* entry = window_.Host().EntryFields();
    return entry ? entry->DxLocalHour() : QDateTime::currentDateTimeUtc().time().hour();
}

bool DigitalMacros::ContestMode() const {
    return window_.Host().Storage().ReadValue(kDigitalSection, QStringLiteral("ContestMode"), false).toBool();
}

bool DigitalMacros::UseRst() const {
    if (contest_)
        return contest_->UseRst();
    const MacroFieldProvider* entry = window_.Host().EntryFields();
    return entry && entry->UseRst();
}

// --- Actions -----------------------------------------------------------------------------

void DigitalMacros::StopAutoCq() {
    if (transmit_)
        transmit_->StopAutoCq();
}

void DigitalMacros::SplitOff() {
    window_.Host().SplitOff();
}

void DigitalMacros::AskSplit() {
    QString answer = AskSplitText(QStringLiteral("1")).trimmed();
    answer.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double offset = answer.toDouble(&ok);
    window_.Host().SetSplit(ok ? offset : 0);
}

void DigitalMacros::SetQslQueued() {
    window_.Host().SetQslQueued();
}

void DigitalMacros::SetNet(bool on) {
    window_.Engine().SetbNET(on);
}

void DigitalMacros::ArmAutoCq(const QString& text) {
    window_.StatusBar.SetText(7, QStringLiteral("AutoCQ "));
    if (transmit_)
        transmit_->ArmAutoCq(text);
}

void DigitalMacros::ClearTxWindow() {
    if (transmit_)
        transmit_->ClearTxWindow();
}

void DigitalMacros::SetClearRxPending() {
    if (transmit_)
        transmit_->SetClearRxPending();
}

void DigitalMacros::SetSaveQsoPending() {
    if (transmit_)
        transmit_->SetSaveQsoPending();
}

void DigitalMacros::FocusContestCall() {
    if (contest_)
        contest_->FocusContestCall();
}

void DigitalMacros::UseContestTime(const QString& time) {
    if (contest_)
        contest_->UseContestTime(time);
}

void DigitalMacros::SetCwId(const QString& text) {
    if (transmit_)
        transmit_->SetCwId(text);
}

void DigitalMacros::ShiftRx(int hz) {
    FClickFreq = hz;
    if (hz <= 0)
        return;
    const int channel = std::max(0, window_.PageControl.currentIndex());
    window_.Engine().SetChannelRxCarrier(channel, hz);
}

bool DigitalMacros::CatActive() const {
    return window_.Host().CatActive();
}

void DigitalMacros::SendCat(const QByteArray& command) {
    window_.Host().SendRigCommand(command);
}

void DigitalMacros::InsertText(const QString& text) {
    if (transmit_)
        transmit_->InsertText(text);
}

void DigitalMacros::StartTransmission() {
    if (transmit_)
        transmit_->StartTransmission();
}
