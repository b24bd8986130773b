#include "digimode/cw/DigitalCw.h"

#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/DigitalWindowHost.h"
#include "widgets/FormStorage.h"

#include <QMessageBox>

DigitalCw::DigitalCw(DigitalWindowFrame& window) : window_(window), keyer_(window.Host().Keyer()) {
    if (!keyer_)
        return;
    controls_ = new CwSpeedControls(window.Host().Storage(), *keyer_, &window.ToolBar1);
    controls_->LoadStoredValues();
    window.ToolBar1.addWidget(controls_);
    window.Configure1.addAction(&controls_->IfCwType1);
    window.addAction(&controls_->SpeedUP);
    window.addAction(&controls_->SpeedDown);
    // Status panel 8 holds the speed in the rig mode CW only.
    connect(controls_, &CwSpeedControls::SpeedShown, this, [this](const QString& text) {
        window_.StatusBar.SetText(8, RigModeCw() ? text : QString());
    });
    connect(&window, &DigitalWindowFrame::ModeApplied, this, [this] { ShowCwSpeed(RigModeCw()); });
}

bool DigitalCw::RigModeCw() const {
    return window_.RigModeText() == QLatin1String("CW");
}

DigitalCw::~DigitalCw() = default;

void DigitalCw::SetTxText(CwTxText& tx) {
    if (!keyer_)
        return;
    keying_ = std::make_unique<DigitalCwKeying>(*keyer_, tx);
    keying_->ContestMode = [this] { return ContestMode(); };
    keying_->UseCwType = [this] { return controls_->UseCwType(); };
    keying_->SoundOn = [this] { return controls_->SoundOn(); };
    keying_->KeyLine = [this](bool down) { window_.Host().SetKeyLine(down); };
    connect(keying_.get(), &DigitalCwKeying::PttRequested, this,
            [this](bool on) { window_.Host().SetStationPtt(on); });
    connect(keying_.get(), &DigitalCwKeying::Message, this,
            [this](const QString& text) { QMessageBox::information(&window_, window_.windowTitle(), text); });
    connect(keying_.get(), &DigitalCwKeying::VazCw, this, [this](int code) {
        window_.Host().SendOutsideMessage("VAZ_CW " + QByteArray::number(code));
    });
    connect(keying_.get(), &DigitalCwKeying::EntryModeRequested, this,
            [this] { window_.Host().SetEntryMode(QStringLiteral("CW")); });
    // Each keyed character shows in receive window 0 as transmitted text does.
    connect(keying_.get(), &DigitalCwKeying::CharSent, this,
            [this](QChar c) { window_.RxChar(0, QString(c), c.unicode()); });
}

bool DigitalCw::ContestMode() const {
    return window_.Host().Storage().ReadValue(QStringLiteral("MMvari1"), QStringLiteral("ContestMode"), false).toBool();
}

bool DigitalCw::CwKeyerReady() {
    if (!keying_)
        return false;
    controls_->ShowCwSpeed();
    return keying_->CwKeyerReady();
}

void DigitalCw::StartCwSending() {
    if (keying_)
        keying_->StartCwSending();
}

bool DigitalCw::IsTransmitting() const {
    return keying_ && keying_->IsTransmitting();
}

void DigitalCw::ShowCwSpeed(bool rigModeCw) {
    if (!controls_)
        return;
    if (rigModeCw)
        controls_->ShowCwSpeed();
    else
        window_.StatusBar.SetText(8, QString());
}
