#include "contest/TfmContestRules.h"

#include "contest/ContestTour.h"
#include "contest/TfmAddPlugin.h"
#include "data/contest/ContestTableStore.h"
#include "data/sql/DatabaseError.h"
#include "widgets/FormStorage.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kRulesForm = QStringLiteral("TfmContestRules");

// The tour dialog: start date and time, length.
bool RunTourDialog(QWidget* parent, QDate& date, QTime& time, QTime& length) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TfmEditContestTour"));
    dialog.setWindowTitle(QStringLiteral("Tour"));
    auto* form = new QFormLayout(&dialog);
    auto* tourDate = new QDateEdit(date, &dialog);
    tourDate->setCalendarPopup(true);
    auto* tourTime = new QTimeEdit(time, &dialog);
    tourTime->setDisplayFormat(QStringLiteral("HH:mm"));
    auto* toutLength = new QTimeEdit(length, &dialog);
    toutLength->setDisplayFormat(QStringLiteral("HH:mm"));
    form->addRow(QStringLiteral("Start tour"), tourDate);
    form->addRow(QString(), tourTime);
    form->addRow(QStringLiteral("Length tour"), toutLength);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    date = tourDate->date();
    time = tourTime->time();
    length = toutLength->time();
    return true;
}

double TimeFraction(const QTime& time) {
    return QTime(0, 0).msecsTo(time) / 86400000.0;
}

} // namespace

TfmContestRules::TfmContestRules(const SqlExecutor& db, FormStorage& storage, const QString& pluginFolder,
                                 QWidget* parent)
    : QDialog(parent), db_(db), storage_(storage), pluginFolder_(pluginFolder) {
    setObjectName(kRulesForm);
    setWindowTitle(QStringLiteral("Contest Rules"));
    AskYesNo = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };
    EditTourDialog = [this](QDate& date, QTime& time, QTime& length) {
        return RunTourDialog(this, date, time, length);
    };
    ChoosePlugin = [this] {
        TfmAddPlugin chooser(pluginFolder_, this);
        if (chooser.NoPlugins()) {
            QMessageBox::information(this, chooser.windowTitle(), TfmAddPlugin::NoPluginsText());
            return QString();
        }
        return chooser.exec() == QDialog::Accepted ? chooser.ChosenFile() : QString();
    };
    BuildLayout();
    Reload(0);
    storage_.RestoreGeometry(*this);
}

void TfmContestRules::BuildLayout() {
    auto* main = new QHBoxLayout(this);
    main->addWidget(&DBGridEh1, 1);
    auto* right = new QVBoxLayout;
    main->addLayout(right, 3);
    right->addWidget(&PageControl);

    auto* rules = new QWidget(&PageControl);
    auto* rulesForm = new QFormLayout(rules);
    for (const auto& [column, label, width] :
         {std::tuple{"CONTEST", "Contest", 100}, std::tuple{"WEBSITE", "www", 60},
          std::tuple{"E_MAIL", "Email", 40}}) {
        auto* edit = new QLineEdit(rules);
        edit->setMaxLength(width);
        edits_.insert(QString::fromLatin1(column), edit);
        rulesForm->addRow(QString::fromLatin1(label), edit);
    }
    rulesForm->addRow(&DBMemo1);
    PageControl.addTab(rules, QStringLiteral("Rules"));

    auto* exchange = new QWidget(&PageControl);
    auto* grid = new QGridLayout(exchange);
    auto* send = new QGroupBox(QStringLiteral("To send"), exchange);
    auto* sendColumn = new QVBoxLayout(send);
    const QStringList kinds{"RS+QSO number", "RS+QSO number+ Text2", "RS+Text2", "RS+Text1+number+Text2"};
    for (int i = 0; i < kinds.size(); ++i) {
        auto* button = new QRadioButton(kinds[i], send);
        DBRadioGroup1.addButton(button, i + 1);
        sendColumn->addWidget(button);
    }
    grid->addWidget(send, 0, 0);
    auto* autoSet = new QGroupBox(QStringLiteral("Auto set"), exchange);
    auto* autoColumn = new QVBoxLayout(autoSet);
    const QStringList rounds{"None", "CQ zone", "ITU zone", "DXCC prefix"};
    for (int i = 0; i < rounds.size(); ++i) {
        auto* button = new QRadioButton(rounds[i], autoSet);
        DBRadioGroup2.addButton(button, i);
        autoColumn->addWidget(button);
    }
    grid->addWidget(autoSet, 0, 1);

    const auto box = [this, exchange](const QString& column, const QString& caption) {
        auto* check = new QCheckBox(caption, exchange);
        boxes_.insert(column, check);
        return check;
    };
    auto* change = new QGroupBox(QStringLiteral("To change over time of"), exchange);
    auto* changeRow = new QHBoxLayout(change);
    changeRow->addWidget(&dxDBSpinEdit1);
    changeRow->addWidget(new QLabel(QStringLiteral("min"), change));
    changeRow->addWidget(box(QStringLiteral("TIME_B"), QStringLiteral("Band")));
    changeRow->addWidget(box(QStringLiteral("TIME_M"), QStringLiteral("Mode")));
    grid->addWidget(change, 1, 0, 1, 2);
    auto* dupes = new QGroupBox(QStringLiteral("Allow dupes"), exchange);
    auto* dupeGrid = new QGridLayout(dupes);
    dupeGrid->addWidget(box(QStringLiteral("REPEAT_2"), QStringLiteral("With different mode")), 0, 0);
    dupeGrid->addWidget(box(QStringLiteral("REPEAT_1"), QStringLiteral("On different band")), 1, 0);
    dupeGrid->addWidget(box(QStringLiteral("REPEAT_3"), QStringLiteral("On other day")), 2, 0);
    boxes_[QStringLiteral("REPEAT_3")]->setEnabled(false);
    CheckBox5.setText(QStringLiteral("By time"));
    DBCheckBox3.setText(QStringLiteral("With beginning of every hour"));
    DBCheckBox13.setText(QStringLiteral("Over time interval"));
    DBCheckBox14.setText(QStringLiteral("Tours:"));
    boxes_.insert(QStringLiteral("TIME_R"), &DBCheckBox3);
    boxes_.insert(QStringLiteral("TIME_R1"), &DBCheckBox13);
    boxes_.insert(QStringLiteral("TIME_R2"), &DBCheckBox14);
    dxDBSpinEdit2.setMaximum(59);
    dxDBSpinEdit1.setMaximum(100000);
    dxDBSpinEdit3.setMaximum(100000);
    dupeGrid->addWidget(&CheckBox5, 0, 1);
    dupeGrid->addWidget(&DBCheckBox3, 1, 1);
    dupeGrid->addWidget(&dxDBSpinEdit2, 1, 2);
    dupeGrid->addWidget(&DBCheckBox13, 2, 1);
    dupeGrid->addWidget(&dxDBSpinEdit3, 2, 2);
    dupeGrid->addWidget(&DBCheckBox14, 3, 1);
    SrcList.setColumnCount(2);
    SrcList.setHeaderLabels({QStringLiteral("Start tour"), QStringLiteral("End tour")});
    SrcList.setRootIsDecorated(false);
    SrcList.setSortingEnabled(true);
    SrcList.sortByColumn(0, Qt::AscendingOrder);
    dupeGrid->addWidget(&SrcList, 4, 1, 1, 2);
    AddTour.setText(QStringLiteral("New tour"));
    EditTour.setText(QStringLiteral("Edit"));
    DeleteTour.setText(QStringLiteral("Delete"));
    auto* tourButtons = new QHBoxLayout;
    for (QPushButton* button : {&AddTour, &EditTour, &DeleteTour})
        tourButtons->addWidget(button);
    dupeGrid->addLayout(tourButtons, 5, 1, 1, 2);
    grid->addWidget(dupes, 2, 0, 1, 2);
    auto* statistic = new QGroupBox(QStringLiteral("Statistic"), exchange);
    auto* statisticRow = new QHBoxLayout(statistic);
    auto* plugin = new QLineEdit(statistic);
    plugin->setMaxLength(50);
    edits_.insert(QStringLiteral("Statistic"), plugin);
    statisticRow->addWidget(plugin);
    auto* choose = new QPushButton(QStringLiteral("..."), statistic);
    statisticRow->addWidget(choose);
    grid->addWidget(statistic, 3, 0, 1, 2);
    PageControl.addTab(exchange, QStringLiteral("Exchange"));

    auto* buttons = new QHBoxLayout;
    SaveButton.setText(QStringLiteral("Save"));
    SaveButton.setDefault(true);
    CancelButton.setText(QStringLiteral("Cancel"));
    InsertButton.setText(QStringLiteral("Insert"));
    DeleteButton.setText(QStringLiteral("Delete"));
    CloseButton.setText(QStringLiteral("&Close"));
    for (QPushButton* button : {&SaveButton, &CancelButton, &InsertButton, &DeleteButton, &CloseButton})
        buttons->addWidget(button);
    right->addLayout(buttons);

    for (auto it = edits_.begin(); it != edits_.end(); ++it) {
        const QString column = it.key();
        connect(it.value(), &QLineEdit::textEdited, this,
                [this, column](const QString& text) { Edited(column, text); });
    }
    connect(&DBMemo1, &QPlainTextEdit::textChanged, this,
            [this] { Edited(QStringLiteral("CONDITION"), DBMemo1.toPlainText()); });
    for (const QString& column : {QStringLiteral("TIME_B"), QStringLiteral("TIME_M"),
                                  QStringLiteral("REPEAT_1"), QStringLiteral("REPEAT_2")})
        connect(boxes_[column], &QCheckBox::clicked, this,
                [this, column](bool on) { Edited(column, on ? -1 : 0); });
    connect(&DBRadioGroup1, &QButtonGroup::idClicked, this,
            [this](int id) { Edited(QStringLiteral("CHKNUM_TX1"), id); });
    connect(&DBRadioGroup2, &QButtonGroup::idClicked, this,
            [this](int id) { Edited(QStringLiteral("ROUNDS"), id); });
    for (QSpinBox* spin : {&dxDBSpinEdit1, &dxDBSpinEdit2, &dxDBSpinEdit3})
        connect(spin, &QSpinBox::valueChanged, this, [this](int value) {
            if (showing_)
                return;
            Edited(QStringLiteral("TIME_1"), value);
            ShowRow();
        });
    connect(&CheckBox5, &QCheckBox::clicked, this, [this] { TimeRuleClick(0); });
    connect(&DBCheckBox3, &QCheckBox::clicked, this, [this] { TimeRuleClick(1); });
    connect(&DBCheckBox13, &QCheckBox::clicked, this, [this] { TimeRuleClick(2); });
    connect(&DBCheckBox14, &QCheckBox::clicked, this, [this] { TimeRuleClick(3); });
    connect(&AddTour, &QPushButton::clicked, this, &TfmContestRules::AddTourClick);
    connect(&EditTour, &QPushButton::clicked, this, &TfmContestRules::EditTourClick);
    connect(&SrcList, &QTreeWidget::itemDoubleClicked, this, &TfmContestRules::EditTourClick);
    connect(&DeleteTour, &QPushButton::clicked, this, &TfmContestRules::DeleteTourClick);
    connect(choose, &QPushButton::clicked, this, [this, plugin] {
        const QString file = ChoosePlugin ? ChoosePlugin() : QString();
        if (file.isEmpty())
            return;
        plugin->setText(file);
        Edited(QStringLiteral("Statistic"), file);
    });
    connect(&SaveButton, &QPushButton::clicked, this, &TfmContestRules::Post);
    connect(&CancelButton, &QPushButton::clicked, this, &TfmContestRules::CancelEdit);
    connect(&InsertButton, &QPushButton::clicked, this, &TfmContestRules::InsertRulesClick);
    connect(&DeleteButton, &QPushButton::clicked, this, &TfmContestRules::DeleteRulesClick);
    connect(&CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(&DBGridEh1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_ || row < 0 || row >= rows_.size())
            return;
        Post();
        row_ = rows_.at(row);
        ShowRow();
    });
}

void TfmContestRules::Reload(qint64 select) {
    try {
        rows_ = ContestTableStore(db_).ReadAll();
    } catch (const DatabaseError& error) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(error.what()));
        rows_.clear();
    }
    showing_ = true;
    DBGridEh1.clear();
    int current = rows_.isEmpty() ? -1 : 0;
    for (int i = 0; i < rows_.size(); ++i) {
        DBGridEh1.addItem(rows_[i].Name());
        if (rows_[i].Id == select)
            current = i;
    }
    DBGridEh1.setCurrentRow(current);
    showing_ = false;
    row_ = current >= 0 ? rows_.at(current) : ContestDefinition{};
    pending_ = false;
    ShowRow();
}

void TfmContestRules::SelectContest(const QString& name) {
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Name() == name)
            DBGridEh1.setCurrentRow(i);
    }
}

void TfmContestRules::ShowRow() {
    showing_ = true;
    for (auto it = edits_.begin(); it != edits_.end(); ++it)
        it.value()->setText(row_.Text(it.key()));
    DBMemo1.setPlainText(row_.Text(QStringLiteral("CONDITION")));
    for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
        it.value()->setChecked(row_.Flag(it.key()));
    if (QAbstractButton* button = DBRadioGroup1.button(row_.Number(QStringLiteral("CHKNUM_TX1"))))
        button->setChecked(true);
    if (QAbstractButton* button = DBRadioGroup2.button(row_.Number(QStringLiteral("ROUNDS"))))
        button->setChecked(true);
    for (QSpinBox* spin : {&dxDBSpinEdit1, &dxDBSpinEdit2, &dxDBSpinEdit3})
        spin->setValue(row_.Number(QStringLiteral("TIME_1")));
    showing_ = false;
    ShowTours();
}

void TfmContestRules::Edited(const QString& column, const QVariant& value) {
    if (showing_ || row_.Id == 0)
        return;
    row_.Values.insert(column, value);
    pending_ = true;
}

void TfmContestRules::Post() {
    if (!pending_ || row_.Id == 0)
        return;
    try {
        ContestTableStore(db_).Save(row_);
    } catch (const DatabaseError& error) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(error.what()));
        return;
    }
    pending_ = false;
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Id == row_.Id) {
            rows_[i] = row_;
            if (QListWidgetItem* item = DBGridEh1.item(i))
                item->setText(row_.Name());
        }
    }
}

void TfmContestRules::CancelEdit() {
    for (const ContestDefinition& row : rows_) {
        if (row.Id == row_.Id)
            row_ = row;
    }
    pending_ = false;
    ShowRow();
}

void TfmContestRules::InsertRulesClick() {
    Post();
    if (!AskYesNo(QStringLiteral("Add new rules?")))
        return;
    ContestDefinition row;
    try {
        row = ContestTableStore(db_).Insert();
    } catch (const DatabaseError& error) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(error.what()));
        return;
    }
    PageControl.setCurrentIndex(0);
    Reload(row.Id);
}

void TfmContestRules::DeleteRulesClick() {
    Post();
    if (row_.Id == 0 || !AskYesNo(QStringLiteral("Delete rules?")) ||
        !AskYesNo(QStringLiteral("Delete rules?")))
        return;
    try {
        ContestTableStore(db_).Delete(row_.Id);
    } catch (const DatabaseError& error) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(error.what()));
        return;
    }
    Reload(0);
}

void TfmContestRules::TimeRuleClick(int tag) {
    if (row_.Id == 0)
        return;
    row_.SetFlag(QStringLiteral("TIME_R"), tag == 1);
    row_.SetFlag(QStringLiteral("TIME_R1"), tag == 2);
    row_.SetFlag(QStringLiteral("TIME_R2"), tag == 3);
    pending_ = true;
    ShowRow();
}

void TfmContestRules::ShowTours() {
    const bool r = row_.Flag(QStringLiteral("TIME_R"));
    const bool r1 = row_.Flag(QStringLiteral("TIME_R1"));
    const bool r2 = row_.Flag(QStringLiteral("TIME_R2"));
    CheckBox5.setChecked(r || r1 || r2);
    dxDBSpinEdit2.setEnabled(r);
    dxDBSpinEdit3.setEnabled(r1);
    for (QPushButton* button : {&AddTour, &DeleteTour, &EditTour})
        button->setEnabled(r2);
    SrcList.clear();
    if (!r2)
        return;
    int bad = 0;
    for (const TTour& tour : ContestTourList::ReadTours(row_.Text(QStringLiteral("TIME_R2TOUR")), &bad)) {
        auto* item = new QTreeWidgetItem(&SrcList, {tour.StartText, tour.EndText});
        item->setData(0, Qt::UserRole, tour.Start);
        item->setData(1, Qt::UserRole, tour.End);
    }
    if (bad > 0)
        StoreTours();
}

void TfmContestRules::StoreTours() {
    if (!row_.Flag(QStringLiteral("TIME_R2")))
        return;
    QList<TTour> tours;
    for (int i = 0; i < SrcList.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = SrcList.topLevelItem(i);
        tours.append(
            {item->data(0, Qt::UserRole).toDouble(), item->data(1, Qt::UserRole).toDouble(), {}, {}});
    }
    row_.SetText(QStringLiteral("TIME_R2TOUR"), ContestTourList::WriteTours(tours));
    pending_ = true;
}

void TfmContestRules::RememberTour(double start, double end) {
    storage_.SaveValue(kRulesForm, QStringLiteral("StartTourD"), start);
    storage_.SaveValue(kRulesForm, QStringLiteral("EndTourD"), end);
}

void TfmContestRules::AddTourClick() {
    const double start = storage_.ReadValue(kRulesForm, QStringLiteral("StartTourD"), 0.0).toDouble();
    const double end = storage_.ReadValue(kRulesForm, QStringLiteral("EndTourD"), 0.0).toDouble();
    const QDateTime from = ContestTour::FromDayNumber(start);
    QDate date = start == 0 ? QDate::currentDate() : from.date();
    QTime time = start == 0 ? QTime(0, 0) : from.time();
    QTime length = QTime(0, 0).addMSecs(qint64((end - start) * 86400000.0 + 0.5));
    if (!EditTourDialog(date, time, length) || !date.isValid() || TimeFraction(length) <= 0)
        return;
    const double newStart = ContestTourList::DayNumber(QDateTime(date, time, Qt::UTC));
    const double newEnd = newStart + TimeFraction(length);
    row_.SetText(QStringLiteral("TIME_R2TOUR"),
                 row_.Text(QStringLiteral("TIME_R2TOUR")) + ContestTourList::TourLine(newStart, newEnd));
    pending_ = true;
    RememberTour(newStart, newEnd);
    ShowTours();
}

void TfmContestRules::EditTourClick() {
    QTreeWidgetItem* item = SrcList.currentItem();
    if (!item)
        return;
    const double start = item->data(0, Qt::UserRole).toDouble();
    const double end = item->data(1, Qt::UserRole).toDouble();
    const QDateTime from = ContestTour::FromDayNumber(start);
    QDate date = from.date();
    QTime time = from.time();
    QTime length = QTime(0, 0).addMSecs(qint64((end - start) * 86400000.0 + 0.5));
    if (!EditTourDialog(date, time, length) || !date.isValid() || TimeFraction(length) <= 0)
        return;
    const double newStart = ContestTourList::DayNumber(QDateTime(date, time, Qt::UTC));
    const double newEnd = newStart + TimeFraction(length);
    const QString pattern = QStringLiteral("dd MM yyyy hh:mm");
    item->setText(0, ContestTour::FromDayNumber(newStart).toString(pattern));
    item->setText(1, ContestTour::FromDayNumber(newEnd).toString(pattern));
    item->setData(0, Qt::UserRole, newStart);
    item->setData(1, Qt::UserRole, newEnd);
    RememberTour(newStart, newEnd);
    StoreTours();
}

void TfmContestRules::DeleteTourClick() {
    QTreeWidgetItem* item = SrcList.currentItem();
    if (!item || !AskYesNo(QStringLiteral("Remove ?")))
        return;
    const std::unique_ptr<QTreeWidgetItem> removed(
        SrcList.takeTopLevelItem(SrcList.indexOfTopLevelItem(item)));
    StoreTours();
}

void TfmContestRules::done(int result) {
    Post();
    storage_.SaveGeometry(*this);
    QDialog::done(result);
}
