#include "digimode/handover/DigitalQsoPanel.h"

#include "core/EntryTextHelpers.h"
#include "digimode/handover/EntryPanelLink.h"
#include "widgets/EntryFieldHelpers.h"
#include "widgets/EventFilterRemoval.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QStringList kReports = {"599", "589", "579", "569", "559", "449", "339"};

} // namespace

DigitalQsoPanel::DigitalQsoPanel(EntryPanelLink& entry, QWidget* parent) : QWidget(parent), entry_(entry) {
    setObjectName(QStringLiteral("NewQSOPanel"));
    Callsing1.setObjectName(QStringLiteral("Callsing1"));
    Reportsent.setObjectName(QStringLiteral("Reportsent"));
    Reportrcvd.setObjectName(QStringLiteral("Reportrcvd"));
    edName.setObjectName(QStringLiteral("edName"));
    edQTH.setObjectName(QStringLiteral("edQTH"));
    cbAddCallsignList.setObjectName(QStringLiteral("cbAddCallsignList"));
    cbAddCallsignList.setToolTip(QStringLiteral("Automatically add to callsign list"));
    CallsignListBT.setObjectName(QStringLiteral("CallsignListBT"));
    CallsignListBT.setToolTip(QStringLiteral("Show Callsign list"));
    CallsignListBT.setText(QStringLiteral("List"));
    for (QComboBox* report : {&Reportsent, &Reportrcvd}) {
        report->setEditable(true);
        report->addItems(kReports);
        report->setCurrentText(QStringLiteral("599"));
        report->setMaximumWidth(70);
    }
    for (QToolButton* button : {&eSentUp, &UpDown1Up})
        button->setArrowType(Qt::UpArrow);
    for (QToolButton* button : {&eSentDown, &UpDown1Down})
        button->setArrowType(Qt::DownArrow);
    for (QWidget* field : {static_cast<QWidget*>(&Callsing1), static_cast<QWidget*>(&edName),
                           static_cast<QWidget*>(&edQTH)})
        field->installEventFilter(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->addWidget(&Callsing1, 2);
    row->addWidget(new QLabel(QStringLiteral("His")));
    row->addWidget(&Reportsent);
    auto* sentSteps = new QVBoxLayout;
    sentSteps->setSpacing(0);
    sentSteps->addWidget(&eSentUp);
    sentSteps->addWidget(&eSentDown);
    row->addLayout(sentSteps);
    row->addWidget(new QLabel(QStringLiteral("My")));
    row->addWidget(&Reportrcvd);
    auto* rcvdSteps = new QVBoxLayout;
    rcvdSteps->setSpacing(0);
    rcvdSteps->addWidget(&UpDown1Up);
    rcvdSteps->addWidget(&UpDown1Down);
    row->addLayout(rcvdSteps);
    row->addWidget(&edName, 2);
    row->addWidget(&edQTH, 2);
    row->addWidget(&cbAddCallsignList);
    row->addWidget(&CallsignListBT);

    using F = EntryPanelLink::Field;
    // Upper-cases in place: the caret stays where the user typed.
    connect(&Callsing1, &QLineEdit::textEdited, this, [this] { FixRussianLayoutDxEdit(Callsing1); });
    connect(&Callsing1, &QLineEdit::editingFinished, this, [this] { entry_.SetText(F::Calling, Callsing1.text()); });
    connect(&edName, &QLineEdit::editingFinished, this, [this] { entry_.SetText(F::Name, edName.text()); });
    connect(&edQTH, &QLineEdit::editingFinished, this, [this] { entry_.SetText(F::QTH, edQTH.text()); });
    connect(&Reportsent, &QComboBox::activated, this, [this] { CopyReport(Reportsent, true); });
    connect(&Reportrcvd, &QComboBox::activated, this, [this] { CopyReport(Reportrcvd, false); });
    connect(Reportsent.lineEdit(), &QLineEdit::editingFinished, this, [this] { CopyReport(Reportsent, true); });
    connect(Reportrcvd.lineEdit(), &QLineEdit::editingFinished, this, [this] { CopyReport(Reportrcvd, false); });
    connect(&eSentUp, &QToolButton::clicked, this, [this] { Step(Reportsent, true, true); });
    connect(&eSentDown, &QToolButton::clicked, this, [this] { Step(Reportsent, false, true); });
    connect(&UpDown1Up, &QToolButton::clicked, this, [this] { Step(Reportrcvd, true, false); });
    connect(&UpDown1Down, &QToolButton::clicked, this, [this] { Step(Reportrcvd, false, false); });
}

DigitalQsoPanel::~DigitalQsoPanel() {
    RemoveEventFilters(*this);
}

void DigitalQsoPanel::CopyReport(QComboBox& report, bool sent) {
    entry_.SetText(sent ? EntryPanelLink::Field::Reportsent : EntryPanelLink::Field::Reportrcvd,
                   report.currentText());
}

void DigitalQsoPanel::Step(QComboBox& report, bool up, bool sent) {
    report.setCurrentText(StepRst(report.currentText(), up ? RstDirection::Up : RstDirection::Down));
    CopyReport(report, sent);
}

void DigitalQsoPanel::CallingChanged(const QString& call) {
    if (Callsing1.text() != call)
        Callsing1.setText(call);
}

void DigitalQsoPanel::FillFromEntry() {
    using F = EntryPanelLink::Field;
    Callsing1.setText(entry_.Text(F::Calling));
    edName.setText(entry_.Text(F::Name));
    edQTH.setText(entry_.Text(F::QTH));
    Reportsent.setCurrentText(entry_.Text(F::Reportsent).left(3));
    Reportrcvd.setCurrentText(entry_.Text(F::Reportrcvd).left(3));
}

bool DigitalQsoPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            using F = EntryPanelLink::Field;
            if (watched == &Callsing1) {
                entry_.SetText(F::Calling, Callsing1.text());
                edName.setFocus();
            } else if (watched == &edName) {
                edQTH.setFocus();
            } else if (watched == &edQTH) {
                if (FocusTxWindow)
                    FocusTxWindow();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
