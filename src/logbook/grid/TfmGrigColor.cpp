/*
 * Lets the operator edit the colours and columns used to mark QSL states in the log. SetSettings
 * spreads a QslColorSettings over the widgets and Settings gathers it again. The check box decides
 * which of two groups of colour buttons can be edited. The result leaves through the Saved signal,
 * raised by the Save button and also on a close event. The colour buttons are kept in lists, so a
 * button's position ties it to its settings field: the labels, SetSettings and Settings must all
 * use the same order.
 */
#include "logbook/grid/TfmGrigColor.h"

#include "widgets/ColorButton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmGrigColor::TfmGrigColor(QWidget* parent) : QDialog(parent) {
    setObjectName("fmGrigColor");
    setWindowTitle("QSL CFM Log Color");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    chk1_ = new QCheckBox(QString::fromUtf8("The color sheme \u21161 enabled"), this);
    chk1_->setObjectName("chk1");
    grid->addWidget(chk1_, 0, 0, 1, 4);
    cbbAColumnQSL_ = new QComboBox(this);
    cbbAColumnQSL_->setObjectName("cbbAColumnQSL");
    cbbAColumnQSL_->addItems({"CallSign", "QSL", "QSODate", "QSOTime", "QSOBand", "QSOMode"});
    cbbAColumnQSLs_ = new QComboBox(this);
    cbbAColumnQSLs_->setObjectName("cbbAColumnQSLs");
    cbbAColumnQSLs_->addItems({"QSLs", "ALL"});
    grid->addWidget(new QLabel("Received colour in column", this), 1, 0);
    grid->addWidget(cbbAColumnQSL_, 1, 1);
    grid->addWidget(new QLabel("Sent colour in column", this), 1, 2);
    grid->addWidget(cbbAColumnQSLs_, 1, 3);

    const char* schemeOneLabels[] = {"QSL card, LoTW and eQSL", "QSL card",          "LoTW",         "eQSL",
                                     "QSL card and LoTW",       "QSL card and eQSL", "LoTW and eQSL"};
    // Names run from ColorComboBox2 to ColorComboBox8. Two buttons share a row, each taking a
    // label column and a button column: i = 3 gives row 2 + 1 = 3 and column 2, and i = 6 gives
    // row 5 and column 0.
    for (int i = 0; i < 7; ++i)
        schemeOneColors_ << AddColor(QString("ColorComboBox%1").arg(i + 2).toLatin1().constData(),
                                     schemeOneLabels[i], grid, 2 + i / 2, (i % 2) * 2);
    const char* olderLabels[] = {"CFM: QSL card or LotW", "CFM: (QSL card or LotW) +Sent", "CFM: eQSLcc"};
    // Continues below the first group: i = 0 and 1 share row 6 and i = 2 goes to row 7, with names
    // ColorComboBox13 to ColorComboBox15.
    for (int i = 0; i < 3; ++i)
        olderColors_ << AddColor(QString("ColorComboBox%1").arg(i + 13).toLatin1().constData(),
                                 olderLabels[i], grid, 6 + i / 2, (i % 2) * 2);
    sentColor_ = AddColor("ColorComboBox10", "QSL sent", grid, 8, 0);
    queuedColor_ = AddColor("ColorComboBox11", "QSL queued", grid, 8, 2);
    doNotSendColor_ = AddColor("ColorComboBox12", "Do not send QSL", grid, 9, 0);
    transparentColor_ = AddColor("TransparentColor", "Transparent colour", grid, 9, 2);

    btn1_ = new QPushButton("Save", this);
    btn1_->setObjectName("btn1");
    btn1_->setToolTip("Save");
    layout->addWidget(btn1_, 0, Qt::AlignRight);

    connect(chk1_, &QCheckBox::toggled, this, &TfmGrigColor::chk1Click);
    connect(btn1_, &QPushButton::clicked, this, &TfmGrigColor::btn1Click);
    // Must come last, as it writes to all the widgets made above. It gives the dialog the default
    // settings until the caller supplies others.
    SetSettings(QslColorSettings{});
}

// Uses two neighbouring grid cells, the label at column and the button at column + 1, so callers
// must leave the second one free. The dialog owns both widgets.
ColorButton* TfmGrigColor::AddColor(const char* name, const QString& label, QGridLayout* grid, int row,
                                    int column) {
    auto* button = new ColorButton(this);
    button->setObjectName(name);
    grid->addWidget(new QLabel(label, this), row, column);
    grid->addWidget(button, row, column + 1);
    return button;
}

void TfmGrigColor::SetSettings(const QslColorSettings& s) {
    chk1_->setChecked(s.NewScheme);
    transparentColor_->SetColorRef(s.TransparentColor);
    // In the order of schemeOneLabels: index 0 is the colour for all three confirmations, 1 to 3
    // for a single one and 4 to 6 for the pairs.
    const int schemeOne[] = {s.CardLotwEqslColor, s.CardColor,     s.LotwColor,    s.EqslColor,
                             s.CardLotwColor,     s.CardEqslColor, s.LotwEqslColor};
    for (int i = 0; i < schemeOneColors_.size(); ++i)
        schemeOneColors_[i]->SetColorRef(schemeOne[i]);
    olderColors_[0]->SetColorRef(s.ConfirmedColor);
    olderColors_[1]->SetColorRef(s.ConfirmedSentColor);
    olderColors_[2]->SetColorRef(s.EqslCallColor);
    sentColor_->SetColorRef(s.SentColor);
    queuedColor_->SetColorRef(s.QueuedColor);
    doNotSendColor_->SetColorRef(s.DoNotSendColor);
    // These boxes are not editable, so a name that is not among their entries leaves the current
    // selection unchanged.
    cbbAColumnQSL_->setCurrentText(s.ReceivedColumn);
    cbbAColumnQSLs_->setCurrentText(s.SentColumn);
    // Called directly because toggled is raised only when the tick changes: setting an unticked
    // box to false would otherwise leave the buttons' enabled state untouched.
    chk1Click();
}

// The reverse of SetSettings, with the same indexes. Colours of the disabled group are read as
// well, so switching schemes does not lose them.
QslColorSettings TfmGrigColor::Settings() const {
    QslColorSettings s;
    s.NewScheme = chk1_->isChecked();
    s.TransparentColor = transparentColor_->ColorRef();
    s.ReceivedColumn = cbbAColumnQSL_->currentText();
    s.SentColumn = cbbAColumnQSLs_->currentText();
    s.CardLotwEqslColor = schemeOneColors_[0]->ColorRef();
    s.CardColor = schemeOneColors_[1]->ColorRef();
    s.LotwColor = schemeOneColors_[2]->ColorRef();
    s.EqslColor = schemeOneColors_[3]->ColorRef();
    s.CardLotwColor = schemeOneColors_[4]->ColorRef();
    s.CardEqslColor = schemeOneColors_[5]->ColorRef();
    s.LotwEqslColor = schemeOneColors_[6]->ColorRef();
    s.ConfirmedColor = olderColors_[0]->ColorRef();
    s.ConfirmedSentColor = olderColors_[1]->ColorRef();
    s.EqslCallColor = olderColors_[2]->ColorRef();
    s.SentColor = sentColor_->ColorRef();
    s.QueuedColor = queuedColor_->ColorRef();
    s.DoNotSendColor = doNotSendColor_->ColorRef();
    return s;
}

// The two groups exclude each other, and the column choices go with the first scheme. The sent,
// queued, do-not-send and transparent colours stay editable under both.
void TfmGrigColor::chk1Click() {
    const bool schemeOne = chk1_->isChecked();
    cbbAColumnQSL_->setEnabled(schemeOne);
    cbbAColumnQSLs_->setEnabled(schemeOne);
    for (ColorButton* button : schemeOneColors_)
        button->setEnabled(schemeOne);
    for (ColorButton* button : olderColors_)
        button->setEnabled(!schemeOne);
}

// Only raises the signal; the dialog stays open, so the operator can save, look at the result and
// go on changing colours.
void TfmGrigColor::btn1Click() {
    emit Saved(Settings());
}

// Closing counts as saving, not as cancelling. Pressing Save and then closing raises Saved twice,
// so a receiver has to cope with a repeat of the same settings.
void TfmGrigColor::closeEvent(QCloseEvent* event) {
    btn1Click();
    QDialog::closeEvent(event);
}
