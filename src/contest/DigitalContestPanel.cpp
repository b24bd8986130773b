#include "contest/DigitalContestPanel.h"

#include "contest/ContestLogging.h"
#include "contest/ContestTour.h"
#include "contest/ContestWindowState.h"
#include "contest/TfmMMVariContestSetup.h"
#include "data/contest/ContestTableStore.h"
#include "data/sql/DatabaseError.h"
#include "digimode/handover/EntryPanelLink.h"
#include "widgets/EntryFieldHelpers.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTime>
#include <QVBoxLayout>

namespace {

const QString kPanelSection = QStringLiteral("MMvari1");
const char* const kButtonCaptions[14] = {"CQ",   "Call", "Exch", "TU",  "His#", "My#", "Agn", "?",
                                         "QRZ",  "B4",   "NR?",  "73",  "CL?",  "Test"};

QString Clock(int ms) {
    return QTime(0, 0).addMSecs(qMax(0, ms)).toString(QStringLiteral("hh:mm:ss"));
}

void Paint(QLineEdit& field, bool enabled) {
    field.setEnabled(enabled);
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : field.palette().color(QPalette::Button));
    field.setPalette(palette);
}

} // namespace

DigitalContestPanel::DigitalContestPanel(EntryPanelLink& entry, FormStorage& storage, const SqlExecutor& db,
                                         QStringList& statusCache, QWidget* parent)
    : QWidget(parent), entry_(entry), storage_(storage), db_(db), cache_(statusCache), serial_(storage) {
    setObjectName(QStringLiteral("ContestPanel"));
    judge_.SetTourSource([this] {
        return contest_.Id == 0 ? ContestTour()
                                : ContestTour::UpdateContestTour(ContestWindowState::TimeRules(contest_),
                                                                 QDateTime::currentDateTimeUtc());
    });
    Build();
    Wire();
    ContestTimer.setInterval(5000);
    ContestTimer.start();
    tourClock_.setInterval(1000);
    tourClock_.start();
}

DigitalContestPanel::~DigitalContestPanel() {
    RemoveEventFilters(*this);
}

void DigitalContestPanel::Build() {
    Callsing.setObjectName(QStringLiteral("Callsing"));
    Number.setObjectName(QStringLiteral("Number"));
    AutoincEdit.setObjectName(QStringLiteral("AutoincEdit"));
    ContestNumberText.setObjectName(QStringLiteral("ContestNumberText"));
    SaveLogNumberText.setObjectName(QStringLiteral("SaveLogNumberText"));
    ContestCond.setObjectName(QStringLiteral("ContestCond"));
    RSTEdit.setObjectName(QStringLiteral("RSTEdit"));
    UseRST.setObjectName(QStringLiteral("UseRST"));
    TextFirst.setObjectName(QStringLiteral("TextFirst"));
    TextLast.setObjectName(QStringLiteral("TextLast"));
    SpeedButton2.setToolTip(QStringLiteral("Erase QSO"));
    SpeedButton3.setToolTip(QStringLiteral("Save QSO"));
    ContestRulesBt.setToolTip(QStringLiteral("Contest Rules"));
    ContestNumberText.setReadOnly(true);
    SaveLogNumberText.setReadOnly(true);
    SaveLogNumberText.setMaxLength(15);
    RSTEdit.setEditable(true);
    RSTEdit.addItems({"599", "589", "579", "569", "559", "549", "539"});
    RSTEdit.setCurrentText(QStringLiteral("599"));
    ContestCond.setMaxVisibleItems(20);
    Callsing.installEventFilter(this);
    Number.installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(new QLabel(QStringLiteral("Callsign")));
    entryRow->addWidget(&Callsing, 2);
    entryRow->addWidget(new QLabel(QStringLiteral("Received number")));
    entryRow->addWidget(&Number, 2);
    layout->addLayout(entryRow);
    // The call and number keep a row of their own, wide enough for a whole call.
    auto* contestRow = new QHBoxLayout;
    contestRow->addWidget(&SpeedButton2);
    contestRow->addWidget(&SpeedButton3);
    contestRow->addWidget(&ContestCond, 2);
    contestRow->addWidget(&ContestRulesBt);
    layout->addLayout(contestRow);

    auto* buttons = new QGridLayout;
    for (int i = 0; i < 14; ++i) {
        QPushButton& button = RzBitBtn[size_t(i)];
        button.setObjectName(QStringLiteral("RzBitBtn%1").arg(i + 1));
        button.setProperty("Tag", i + 1);
        button.setText(QLatin1String(kButtonCaptions[i]));
        button.installEventFilter(this);
        buttons->addWidget(&button, i / 7, i % 7);
    }
    layout->addLayout(buttons);

    auto* exchange = new QHBoxLayout;
    exchange->addWidget(new QLabel(QStringLiteral(" Transmits: <NR>:")));
    exchange->addWidget(&ContestNumberText, 3);
    exchange->addWidget(&SpeedButton1);
    exchange->addWidget(new QLabel(QStringLiteral("Save to log:")));
    exchange->addWidget(&SaveLogNumberText, 2);
    exchange->addWidget(&SaveToLogButton);
    layout->addLayout(exchange);

    auto* parts = new QHBoxLayout;
    parts->addWidget(&RSTEdit);
    parts->addWidget(&UseRST);
    parts->addWidget(new QLabel(QStringLiteral("<TEXTFIRST>")));
    parts->addWidget(&TextFirst);
    parts->addWidget(new QLabel(QStringLiteral("<NUMBER>")));
    parts->addWidget(&AutoincEdit);
    parts->addWidget(new QLabel(QStringLiteral("<TEXTLAST>")));
    parts->addWidget(&TextLast);
    parts->addStretch(1);
    layout->addLayout(parts);
    auto* clocks = new QHBoxLayout;
    clocks->addWidget(new QLabel(QStringLiteral("<AUTONUMBER>:")));
    clocks->addWidget(&Label15);
    auto* times = new QGroupBox(QStringLiteral("To change in a time"));
    auto* timesLayout = new QHBoxLayout(times);
    timesLayout->addWidget(new QLabel(QStringLiteral("Mode.")));
    timesLayout->addWidget(&ModeTime);
    timesLayout->addWidget(new QLabel(QStringLiteral("Band.")));
    timesLayout->addWidget(&BandTime);
    clocks->addWidget(times, 1);
    layout->addLayout(clocks);
}

void DigitalContestPanel::Wire() {
    connect(&Callsing, &QLineEdit::textEdited, this, [this] {
        // Upper-cases in place: the caret stays where the user typed.
        FixRussianLayoutDxEdit(Callsing);
        entry_.HandOverCall(Callsing.text());
    });
    connect(&Callsing, &QLineEdit::textChanged, this, [this] { UpdateContestNumber(false); });
    connect(&Callsing, &QLineEdit::editingFinished, this, &DigitalContestPanel::CallsingExit);
    connect(&Number, &QLineEdit::textEdited, this, [this] {
        if (const QString upper = Number.text().toUpper(); upper != Number.text()) {
            const int caret = Number.cursorPosition();
            Number.setText(upper);
            Number.setCursorPosition(caret);
        }
        entry_.SetText(EntryPanelLink::Field::Reportrcvd, Number.text());
    });
    connect(&SpeedButton2, &QPushButton::clicked, this, [this] {
        entry_.EmptyQso();
        UpdateContestNumber(false);
    });
    connect(&SpeedButton3, &QPushButton::clicked, this, [this] { entry_.SaveQso(); });
    for (QPushButton& button : RzBitBtn)
        connect(&button, &QPushButton::clicked, this, [this, &button] {
            if (StopAutoCQ)
                StopAutoCQ();
            if (RunMacro)
                RunMacro(button.property("Tag").toInt());
        });
    connect(&AutoincEdit, &QLineEdit::textEdited, this,
            [this] { serial_.StoreTyped(AutoincEdit.text(), Mode(), entry_.BandText()); });
    for (QLineEdit* field : {&AutoincEdit, &TextFirst, &TextLast})
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            if (field != &AutoincEdit)
                StoreRow();
            UpdateContestNumber(false);
        });
    connect(&RSTEdit, &QComboBox::currentTextChanged, this, [this] { UpdateContestNumber(false); });
    connect(&UseRST, &QCheckBox::clicked, this, [this] {
        StoreRow();
        UpdateContestNumber(false);
    });
    connect(&SpeedButton1, &QPushButton::clicked, this,
            [this] { EditTemplateColumn(QStringLiteral("ContestNumberText"), QStringLiteral("Number")); });
    connect(&SaveToLogButton, &QPushButton::clicked, this,
            [this] { EditTemplateColumn(QStringLiteral("SaveContestNumberText"), QStringLiteral("Save to log")); });
    connect(&ContestCond, &QComboBox::activated, this, [this] { ChooseContest(ContestCond.currentText()); });
    connect(&ContestRulesBt, &QPushButton::clicked, this, [this] {
        if (UnloadPlugin)
            UnloadPlugin();
        if (OpenRules)
            OpenRules(ContestCond.currentText());
        const QString name = ContestCond.currentText();
        ReloadContests(name);
        entry_.EmptyQso();
        cache_.clear();
    });
    connect(&ContestTimer, &QTimer::timeout, this, &DigitalContestPanel::ContestTimerTimer);
    connect(&tourClock_, &QTimer::timeout, this, [this] {
        if (contest_.Id == 0)
            return;
        const ContestTimeRules rules = ContestWindowState::TimeRules(contest_);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Label15.setText(ContestTour::UpdateContestTour(rules, now).CountdownLabel(rules, now));
    });
}

bool DigitalContestPanel::ContestMode() const {
    return storage_.ReadValue(kPanelSection, QStringLiteral("ContestMode"), false).toBool();
}

QString DigitalContestPanel::Mode() const {
    return ChannelMode ? ChannelMode() : QString();
}

void DigitalContestPanel::ReloadContests(const QString& choose) {
    try {
        contests_ = ContestTableStore(db_).ReadAll();
    } catch (const DatabaseError& error) {
        qCWarning(lcContest) << "contest rules not read:" << error.what();
        contests_.clear();
    }
    ContestCond.clear();
    for (const ContestDefinition& row : contests_)
        ContestCond.addItem(row.Name());
    ChooseContest(choose);
}

void DigitalContestPanel::ChooseContest(const QString& name) {
    contest_ = ContestWindowState::NamedOrFirst(contests_, name);
    ContestCond.setCurrentText(contest_.Name());
    TextFirst.setText(contest_.Text(QStringLiteral("CHKNUM_TX3")));
    TextLast.setText(contest_.Text(QStringLiteral("CHKNUM_TX2")));
    UseRST.setChecked(contest_.Flag(QStringLiteral("UseRST")));
    judge_.SetRules(ContestWindowState::RepeatRules(contest_));
    ApplyExchangeKind();
    ReloadPlugin();
}

void DigitalContestPanel::ReloadPlugin() {
    if (UnloadPlugin)
        UnloadPlugin();
    if (ContestMode() && contest_.Id != 0 && LoadPlugin)
        LoadPlugin(contest_.Text(QStringLiteral("Statistic")));
}

void DigitalContestPanel::StoreRow() {
    if (contest_.Id == 0)
        return;
    contest_.SetText(QStringLiteral("CHKNUM_TX3"), TextFirst.text());
    contest_.SetText(QStringLiteral("CHKNUM_TX2"), TextLast.text());
    contest_.SetFlag(QStringLiteral("UseRST"), UseRST.isChecked());
    try {
        ContestTableStore(db_).Save(contest_);
    } catch (const DatabaseError& error) {
        qCWarning(lcContest) << "contest row not stored:" << error.what();
    }
    for (ContestDefinition& row : contests_)
        if (row.Id == contest_.Id)
            row = contest_;
}

void DigitalContestPanel::EditTemplateColumn(const QString& column, const QString& label) {
    static const QStringList help = {
        "<NAME>     name of the other station", "<QTH>      QTH of the other station", "----------------",
        "<MYNAME>   your name", "<MYQTH>    your QTH", "<MYWWLOC>  your WW locator", "----------------",
        "<RST>      RST to send", "<TEXTFIRST>TEXT to send", "<NUMBER>   Auto inc Number to send",
        "<TEXTLAST> TEXT to send", "<AUTONUMBER> NR to send", "<CTIME>    Time for the contest (HHMM format)",
        "----------------"};
    if (EditTemplate && contest_.Id != 0) {
        if (const auto text = EditTemplate(label, help, contest_.Text(column))) {
            QString plain = *text;
            plain.remove(QLatin1Char('\r'));
            plain.remove(QLatin1Char('\n'));
            contest_.SetText(column, plain);
            StoreRow();
        }
    }
    UpdateContestNumber(false);
}

void DigitalContestPanel::ResetCountdowns() {
    bool bandOk = false;
    bool modeOk = false;
    const int band = storage_.ReadValue(kPanelSection, QStringLiteral("BandTimerinterval"), 0).toInt(&bandOk);
    const int mode = storage_.ReadValue(kPanelSection, QStringLiteral("ModeTimerinterval"), 0).toInt(&modeOk);
    if (bandOk && modeOk) {
        FBandTimeLeft = band * 60000;
        FModeTimeLeft = mode * 60000;
    }
}

void DigitalContestPanel::UpdateContestNumber(bool advance) {
    if (advance) {
        cache_.clear();
        ResetCountdowns();
    }
    const QString shown = serial_.Update(advance, ContestMode(), AutoincEdit.isEnabled(), Mode(), entry_.BandText());
    AutoincEdit.setText(shown);
    if (advance) {
        const QSignalBlocker blockCall(Callsing);
        Callsing.clear();
        Number.clear();
    }
    DigitalContestExchange::Parts parts;
    parts.Kind = contest_.Number(QStringLiteral("CHKNUM_TX1"));
    parts.Number = shown;
    parts.TextFirst = TextFirst.text();
    parts.TextLast = TextLast.text();
    parts.UseRst = UseRST.isChecked();
    parts.Rst = RSTEdit.currentText();
    DigitalContestExchange::Station station;
    station.Name = entry_.Text(EntryPanelLink::Field::Name);
    station.Qth = entry_.Text(EntryPanelLink::Field::QTH);
    station.MyCall = entry_.OwnCall();
    station.MyName = entry_.OwnName();
    station.MyQth = entry_.OwnQth();
    station.MyGrid = entry_.OwnGrid();
    ContestNumberText.setText(
        DigitalContestExchange::Fill(contest_.Text(QStringLiteral("ContestNumberText")), parts, station));
    SaveLogNumberText.setText(
        DigitalContestExchange::Fill(contest_.Text(QStringLiteral("SaveContestNumberText")), parts, station));
}

void DigitalContestPanel::SetReceivedNumber(const QString& number) {
    Number.setText(UseRST.isChecked() ? QStringLiteral("599 ") + number : number);
    entry_.SetText(EntryPanelLink::Field::Reportrcvd, Number.text());
}

QString DigitalContestPanel::NormalizeReceivedNumber(const QString& text) const {
    return DigitalContestExchange::NormalizeReceivedNumber(text, UseRST.isChecked(), RSTEdit.currentText());
}

void DigitalContestPanel::LockEntryPanel(bool lock) {
    entry_.LockEntryPanel(lock);
    if (!lock && UnloadPlugin)
        UnloadPlugin();
}

void DigitalContestPanel::ApplyExchangeKind() {
    const int kind = contest_.Number(QStringLiteral("CHKNUM_TX1"));
    if (kind >= 1 && kind <= 4) {
        Paint(AutoincEdit, kind != 3);
        Paint(TextFirst, kind == 4);
        Paint(TextLast, kind != 1);
    }
    UpdateContestNumber(false);
}

void DigitalContestPanel::PutCallsign(const QString& call) {
    Callsing.setText(call);
    CallsingExit();
}

void DigitalContestPanel::CallsingExit() {
    if (CheckCall && !Callsing.text().trimmed().isEmpty())
        CheckCall(Callsing.text().trimmed().toUpper());
}

void DigitalContestPanel::CallChecked(const QString& call, const CallCheckResult& result) {
    if (!result.Found) {
        if (entry_.Text(EntryPanelLink::Field::Calling).isEmpty())
            Callsing.setText(call);
        if (entry_.Text(EntryPanelLink::Field::Calling) != Callsing.text())
            entry_.HandOverCall(Callsing.text());
    }
    if (Callsing.text() == call) {
        QPalette palette = Callsing.palette();
        palette.setColor(QPalette::Base, result.HasPreviousContact() ? QColor(0, 255, 0) : QColor(Qt::white));
        Callsing.setPalette(palette);
    }
}

void DigitalContestPanel::UseContestTime(const QString& time) {
    for (QLineEdit* text : {&ContestNumberText, &SaveLogNumberText})
        text->setText(text->text().replace(QLatin1StringView("<CTIME>"), time, Qt::CaseInsensitive));
    entry_.SetText(EntryPanelLink::Field::Reportsent, SaveLogNumberText.text());
}

void DigitalContestPanel::QsoSaved() {
    if (ContestMode())
        UpdateContestNumber(true);
}

void DigitalContestPanel::ContestTimerTimer() {
    const int step = ContestTimer.interval();
    FBandTimeLeft = qMax(0, FBandTimeLeft - step);
    FModeTimeLeft = qMax(0, FModeTimeLeft - step);
    BandTime.setText(Clock(FBandTimeLeft));
    ModeTime.setText(Clock(FModeTimeLeft));
}

void DigitalContestPanel::Contestsetup1Click() {
    {
        TfmMMVariContestSetup dialog(storage_, this);
        if (dialog.exec() == QDialog::Accepted) {
            dialog.StoreMode();
            const bool shown = ContestMode();
            if (ShowPanel)
                ShowPanel(shown);
            UpdateContestNumber(false);
            LockEntryPanel(shown);
            dialog.StoreCounters();
            UpdateContestNumber(false);
            dialog.StoreRest();
        }
    }
    ReloadPlugin();
}

bool DigitalContestPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == &Callsing) {
                CallsingExit();
                Number.setFocus();
                Number.selectAll();
                return true;
            }
            if (watched == &Number) {
                Number.setText(NormalizeReceivedNumber(Number.text()));
                entry_.SetText(EntryPanelLink::Field::Reportrcvd, Number.text());
                Callsing.setFocus();
                Callsing.selectAll();
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the right button alone: with a shift key held the click does nothing.
        if (mouse->button() == Qt::RightButton && mouse->modifiers() == Qt::NoModifier && EditMacro) {
            for (QPushButton& button : RzBitBtn)
                if (watched == &button) {
                    EditMacro(button.property("Tag").toInt());
                    return true;
                }
        }
    }
    return QWidget::eventFilter(watched, event);
}
