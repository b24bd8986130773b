#include "logbook/formats/edi/TfmEDIformat.h"

#include "data/TAdm.h"
#include "data/log/LogConfig.h"
#include "data/sql/DatabaseError.h"
#include "logbook/formats/EditedFileWatch.h"
#include "platform/DataFolder.h"
#include "widgets/BarProgress.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>

namespace {

const QString kEdiWindow = QStringLiteral("TfmEDIformat");

QString HeaderPath() {
    return DataFolder::Resolve(QStringLiteral("EDI/EDI.xml"));
}

QString ModesPath() {
    return DataFolder::Resolve(QStringLiteral("EDI/EDIMode.txt"));
}

} // namespace

TfmEDIformat::TfmEDIformat(FormStorage& storage, int language, Hooks hooks, QWidget* parent)
    : QDialog(parent), storage_(storage), hooks_(std::move(hooks)), modeWatch_(std::make_unique<EditedFileWatch>()),
      helpWatch_(std::make_unique<EditedFileWatch>()) {
    setObjectName(kEdiWindow);
    setWindowTitle(QStringLiteral("EDI format"));
    SrcList.setObjectName(QStringLiteral("SrcList"));
    sMemo1.setObjectName(QStringLiteral("sMemo1"));
    sEdit1.setObjectName(QStringLiteral("sEdit1"));
    sGauge1.setObjectName(QStringLiteral("sGauge1"));
    for (auto [button, name] : {std::pair{&SaveBt, "SaveBt"}, std::pair{&GenerateReportBt, "GenerateReportBt"},
                                std::pair{&Button1, "Button1"}, std::pair{&SpeedButton1, "SpeedButton1"}})
        button->setObjectName(QString::fromLatin1(name));
    SpeedButton1.setToolTip(QStringLiteral("Edit the help file"));
    SrcList.setColumnCount(2);
    SrcList.setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Value")});
    SrcList.setRootIsDecorated(false);
    SrcList.header()->setStretchLastSection(true);
    sMemo1.setReadOnly(true);
    sGauge1.setValue(0);

    auto* layout = new QGridLayout(this);
    layout->addWidget(&SrcList, 0, 0, 4, 1);
    layout->addWidget(&sMemo1, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Value"), this), 1, 1);
    layout->addWidget(&sEdit1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&SaveBt);
    buttons->addWidget(&Button1);
    buttons->addWidget(&SpeedButton1);
    buttons->addStretch(1);
    buttons->addWidget(&GenerateReportBt);
    layout->addLayout(buttons, 2, 1, 1, 2);
    layout->addWidget(&sGauge1, 4, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    resize(820, 520);

    connect(&SrcList, &QTreeWidget::currentItemChanged, this, &TfmEDIformat::SrcListChange);
    connect(&sEdit1, &QLineEdit::textEdited, this, &TfmEDIformat::sEdit1Change);
    connect(&SaveBt, &QPushButton::clicked, this, &TfmEDIformat::SaveBtClick);
    connect(&Button1, &QPushButton::clicked, this, &TfmEDIformat::Button1Click);
    connect(&SpeedButton1, &QPushButton::clicked, this, &TfmEDIformat::SpeedButton1Click);
    connect(&GenerateReportBt, &QPushButton::clicked, this, &TfmEDIformat::GenerateReportBtClick);
    connect(modeWatch_.get(), &EditedFileWatch::Changed, this, &TfmEDIformat::ReadModes);
    connect(helpWatch_.get(), &EditedFileWatch::Changed, this, &TfmEDIformat::ReadHelp);

    storage_.RestoreGeometry(*this);
    if (TAdm* adm = Adm())
        FormTranslator::TranslateWindow(adm->Language, adm->ProgramDir, this);
    helpFile_ = HelpFileName(language);
    ReadHelp();
    if (!DataFolder::MakePrivatePath(Folder()))
        Fail(QStringLiteral("Cannot create ") + Folder());
    ReadModes();
    LoadBtClick();
}

TfmEDIformat::~TfmEDIformat() = default;

void TfmEDIformat::hideEvent(QHideEvent* event) {
    // Saved as the window goes, while the main window's store surely exists.
    storage_.SaveGeometry(*this);
    QDialog::hideEvent(event);
}

QString TfmEDIformat::HelpFileName(int language) {
    static const QStringList names{QStringLiteral("ediformat_english.txt"),  QStringLiteral("ediformat.txt"),
                                   QStringLiteral("ediformat_spanish.txt"),  QStringLiteral("ediformat_czech.txt"),
                                   QStringLiteral("ediformat_polski.txt"),   QStringLiteral("ediformat_ukraine.txt"),
                                   QStringLiteral("ediformat_hungarian.txt")};
    const QString english = DataFolder::Resolve(QStringLiteral("EDI/") + names.constFirst());
    if (language < 0 || language >= names.size())
        return english;
    const QString chosen = DataFolder::Resolve(QStringLiteral("EDI/") + names.at(language));
    return QFileInfo::exists(chosen) ? chosen : english;
}

QString TfmEDIformat::Folder() const {
    return DataFolder::Resolve(QStringLiteral("EDI"));
}

void TfmEDIformat::ReadModes() {
    modes_ = NameValueMap::Load(ModesPath());
    modeWatch_->Watch(ModesPath());
}

void TfmEDIformat::ReadHelp() {
    help_ = NameValueMap::Load(helpFile_);
    helpWatch_->Watch(helpFile_);
    SrcListChange();
}

void TfmEDIformat::LoadBtClick() {
    header_.Load(HeaderPath());
    filling_ = true;
    SrcList.clear();
    for (const EdiHeaderStore::Item& item : header_.Items())
        SrcList.addTopLevelItem(new QTreeWidgetItem(QStringList{item.Name, item.Value}));
    filling_ = false;
    if (SrcList.topLevelItemCount() > 0)
        SrcList.setCurrentItem(SrcList.topLevelItem(0));
}

void TfmEDIformat::SrcListChange() {
    const QTreeWidgetItem* item = SrcList.currentItem();
    if (!item || filling_)
        return;
    const QString name = item->text(0);
    sMemo1.setPlainText(name + QLatin1Char('=') + help_.Value(name));
    setWindowTitle(name);
    sEdit1.setText(item->text(1));
}

void TfmEDIformat::sEdit1Change(const QString& value) {
    QTreeWidgetItem* item = SrcList.currentItem();
    if (!item)
        return;
    item->setText(1, value);
    header_.SetValue(item->text(0), value);
}

bool TfmEDIformat::SaveBtClick() {
    QString error;
    if (header_.Save(HeaderPath(), &error))
        return true;
    Fail(error);
    return false;
}

void TfmEDIformat::Button1Click() {
    if (hooks_.Ask && !hooks_.Ask(QStringLiteral("Restote default?")))
        return;
    header_ = EdiHeaderStore::Defaults();
    if (SaveBtClick())
        LoadBtClick();
}

void TfmEDIformat::SpeedButton1Click() {
    if (!QFileInfo::exists(helpFile_))
        DataFolder::CreatePrivateFile(helpFile_);
    helpWatch_->Watch(helpFile_);
    if (hooks_.OpenFile)
        hooks_.OpenFile(helpFile_);
}

void TfmEDIformat::GenerateReportBtClick() {
    const std::optional<LogConfig> log = hooks_.CurrentLog ? hooks_.CurrentLog() : std::nullopt;
    TAdm* adm = Adm();
    if (!log || !adm || !SaveBtClick())
        return;
    const QDate today = hooks_.Today ? hooks_.Today() : QDate::currentDate();
    const QString folder = EdiReport::ReportFolder(DataFolder::Path(), today);
    BarProgress progress(sGauge1, adm->Progress(), true);
    const auto reset = qScopeGuard([this, adm] {
        sGauge1.setValue(0);
        adm->Progress().Progress(0, 0);
    });
    try {
        lastResult_ = EdiReport(header_, modes_, log->CallSign.trimmed())
                          .Write(adm->LogWorkQuery(), log->LogFileName.trimmed(), folder, progress,
                                 &adm->AbortRequested);
    } catch (const DatabaseError& error) {
        return Fail(error.Message());
    }
    if (!lastResult_.Error.isEmpty())
        Fail(lastResult_.Error);
    if (!lastResult_.SkippedRows.isEmpty() && hooks_.ShowWarning)
        hooks_.ShowWarning(QStringLiteral("QSO left out of the reports:\n") +
                           lastResult_.SkippedRows.join(QLatin1Char('\n')));
    if (lastResult_.Files.isEmpty())
        return;
    if (hooks_.ShowMessage) {
        QStringList names;
        for (const QString& file : lastResult_.Files)
            names << QFileInfo(file).fileName();
        hooks_.ShowMessage(QStringLiteral("%1 EDI report(s) written to %2:\n%3")
                               .arg(lastResult_.Files.size())
                               .arg(QDir::toNativeSeparators(folder), names.join(QLatin1Char('\n'))));
    }
    if (hooks_.OpenFile)
        hooks_.OpenFile(folder);
}

void TfmEDIformat::Fail(const QString& message) {
    if (hooks_.ShowError)
        hooks_.ShowError(message);
}
