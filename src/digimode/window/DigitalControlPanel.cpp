#include "digimode/window/DigitalControlPanel.h"

#include "digimode/window/ModeController.h"
#include "widgets/EventFilterRemoval.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {

QHBoxLayout* RowOf(QGroupBox& group) {
    auto* row = new QHBoxLayout(&group);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    return row;
}

void AddButtons(std::array<QToolButton, 4>& buttons, QButtonGroup& group, QHBoxLayout* row, const char* name,
                const std::array<const char*, 4>& captions, const std::array<int, 4>& tags) {
    for (int i = 0; i < 4; ++i) {
        QToolButton& button = buttons[i];
        button.setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
        button.setText(QString::fromLatin1(captions[i]));
        button.setCheckable(true);
        group.addButton(&button, tags[i]);
        row->addWidget(&button);
    }
    group.setExclusive(true);
    buttons[3].setChecked(true);
}

} // namespace

DigitalControlPanel::DigitalControlPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel5"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);

    AFCGoupBox.setObjectName(QStringLiteral("AFCGoupBox"));
    AFCWidth.setObjectName(QStringLiteral("AFCWidth"));
    AFCWidth.setToolTip(QStringLiteral("AFC width"));
    AFCWidth.setRange(10, 1000);
    AFCWidth.setSingleStep(10);
    AFCWidth.setValue(50);
    AFCWidth.setSuffix(QStringLiteral("Hz"));
    AFCLevel.setObjectName(QStringLiteral("AFCLevel"));
    AFCLevel.setToolTip(QStringLiteral("AFC level"));
    AFCLevel.setRange(10, 100);
    AFCLevel.setSingleStep(2);
    AFCLevel.setValue(10);
    AFCLevel.setSuffix(QStringLiteral("db"));
    QHBoxLayout* afc = RowOf(AFCGoupBox);
    afc->addWidget(&AFCWidth);
    afc->addWidget(&AFCLevel);

    CBSpeed.setObjectName(QStringLiteral("CBSpeed"));
    CBSpeed.setEditable(true);
    // A typed speed goes to the engine; the list offers the modes' speeds only.
    CBSpeed.setInsertPolicy(QComboBox::NoInsert);
    CBSpeed.addItems(ModeController::Speeds());
    CBSpeed.setEditText(QStringLiteral("0"));
    RowOf(SpeedGroup)->addWidget(&CBSpeed);

    AddButtons(BtnBPF, BpfButtons, RowOf(BpfGroup), "BtnBPF", {"0", "1", "2", "3"}, {0, 1, 2, 3});
    BtnBPF[0].setToolTip(QStringLiteral("Widest band-pass filter"));
    BtnBPF[3].setToolTip(QStringLiteral("Narrowest band-pass filter"));

    ATCbtn.setObjectName(QStringLiteral("ATCbtn"));
    ATCbtn.setText(QStringLiteral("ATC"));
    ATCbtn.setCheckable(true);
    LTiming.setObjectName(QStringLiteral("LTiming"));
    LTiming.setReadOnly(true);
    LTiming.setMaximumWidth(60);
    QHBoxLayout* timing = RowOf(TimingGroup);
    timing->addWidget(&ATCbtn);
    timing->addWidget(&LTiming);

    ModeGroup.setObjectName(QStringLiteral("ModeGroup"));
    Mode3.setObjectName(QStringLiteral("Mode3"));
    Mode3.setMinimumWidth(60);
    RowOf(ModeGroup)->addWidget(&Mode3);
    ModeGroup.installEventFilter(this);

    AddButtons(KFbtn, CustomFilterButtons, RowOf(CustomFilterGroup), "KFbtn", {"1", "2", "3", "Off"},
               {0, 1, 2, 3});
    KFbtn[0].setToolTip(QStringLiteral("Custom filter with low ripple"));
    KFbtn[1].setToolTip(QStringLiteral("Steep custom filter"));
    KFbtn[2].setToolTip(QStringLiteral("Flat custom filter"));
    KFbtn[3].setToolTip(QStringLiteral("No custom filter"));

    RxSpinEdit1.setObjectName(QStringLiteral("RxSpinEdit1"));
    RxSpinEdit1.setRange(1, 20);
    RxSpinEdit1.setValue(15);
    RowOf(FilterOrderGroup)->addWidget(&RxSpinEdit1);

    GroupBox8.setObjectName(QStringLiteral("GroupBox8"));
    AddButtons(FreqWith, FreqWidthButtons, RowOf(GroupBox8), "FreqWith", {"500", "1k", "2k", "3k"},
               {500, 1000, 2000, 3000});

    for (QGroupBox* group : {&AFCGoupBox, &SpeedGroup, &BpfGroup, &TimingGroup, &ModeGroup, &CustomFilterGroup,
                             &FilterOrderGroup, &GroupBox8})
        row->addWidget(group);
    row->addStretch(1);
}

DigitalControlPanel::~DigitalControlPanel() {
    RemoveEventFilters(*this);
}

bool DigitalControlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &ModeGroup && event->type() == QEvent::MouseButtonPress)
        emit ModeGroupClicked();
    return QWidget::eventFilter(watched, event);
}
