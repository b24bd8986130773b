#include "logbook/formats/cabrillo/CabrilloWindow.h"

#include "core/FileHelpers.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogConfig.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/DatabaseError.h"
#include "logbook/formats/ContestRowFields.h"
#include "logbook/formats/EditedFileWatch.h"
#include "logbook/formats/cabrillo/CabrilloHeader.h"
#include "platform/DataFolder.h"
#include "platform/SaveFileCommit.h"
#include "widgets/BarProgress.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTemplateKey = QStringLiteral("TemplateFileName");
const QString kEnd = QStringLiteral("END-OF-LOG:");
const QString kOwnCall = QStringLiteral("CALLSIGN");

QString FieldText(const QWidget* field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* list = qobject_cast<const QComboBox*>(field))
        return list->currentText();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(field))
        return memo->toPlainText();
    return {};
}

void SetFieldText(QWidget* field, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* list = qobject_cast<QComboBox*>(field))
        list->setCurrentText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        memo->setPlainText(text);
}

} // namespace

CabrilloWindow::CabrilloWindow(Names names, FormStorage& storage, Hooks hooks, QWidget* parent)
    : QDialog(parent), names_(std::move(names)), storage_(storage), hooks_(std::move(hooks)),
      modeWatch_(std::make_unique<EditedFileWatch>()) {
    setObjectName(names_.Window);
    setWindowTitle(names_.Caption);
    TemplateFileName.setObjectName(kTemplateKey);
    LabelLines.setObjectName(QStringLiteral("LabelLines"));
    Memo1.setObjectName(QStringLiteral("Memo1"));
    Memo2.setObjectName(QStringLiteral("Memo2"));
    ProgressBar1.setObjectName(QStringLiteral("ProgressBar1"));
    for (auto [button, name] : {std::pair{&Test, "Test"}, std::pair{&BitBtn1, "BitBtn1"},
                                std::pair{&BitBtn2, "BitBtn2"}, std::pair{&SaveAs, "SaveAs"},
                                std::pair{&SpeedButton2, "SpeedButton2"}})
        button->setObjectName(QString::fromLatin1(name));
    SpeedButton2.setToolTip(QStringLiteral("Edit the CabrilloMode.dat file"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (QPlainTextEdit* memo : {&Memo1, &Memo2}) {
        memo->setFont(fixed);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    ProgressBar1.setValue(0);

    auto* headerBox = new QGroupBox(QStringLiteral("Header"), this);
    header_ = new QFormLayout(headerBox);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(headerBox);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(360);

    auto* checks = new QGridLayout;
    for (int i = 0; i < CabrilloTemplate::kFields; ++i) {
        CheckBoxes[i] = std::make_unique<QCheckBox>(CabrilloTemplate::FieldNames().at(i));
        CheckBoxes[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        checks->addWidget(CheckBoxes[i].get(), i / 6, i % 6);
        connect(CheckBoxes[i].get(), &QCheckBox::clicked, this, [this, i](bool checked) {
            LabelPanel.SetHandleVisible(i, checked);
            Changed();
        });
    }
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("TemplateFileNameBrowse"));
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(QStringLiteral("Template"), this));
    templateRow->addWidget(&TemplateFileName, 1);
    templateRow->addWidget(browse);
    templateRow->addWidget(&SaveAs);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&Test);
    buttons->addWidget(&BitBtn1);
    buttons->addWidget(&BitBtn2);
    buttons->addStretch(1);
    buttons->addWidget(new QLabel(QStringLiteral("CabrilloMode.dat"), this));
    buttons->addWidget(&SpeedButton2);

    auto* designer = new QVBoxLayout;
    designer->addLayout(templateRow);
    designer->addWidget(&LabelPanel);
    designer->addWidget(&LabelLines);
    designer->addLayout(checks);
    designer->addWidget(&Memo2, 1);
    designer->addLayout(buttons);
    designer->addWidget(&Memo1, 3);
    designer->addWidget(&ProgressBar1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(designer, 1);
    resize(1280, 760);

    connect(&LabelPanel, &CabrilloRuler::Moved, this, [this] { Changed(); });
    connect(&LabelPanel, &CabrilloRuler::Hovered, &LabelLines, &QLabel::setText);
    connect(&Memo2, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
    connect(&Test, &QPushButton::clicked, this, &CabrilloWindow::TestClick);
    connect(&BitBtn1, &QPushButton::clicked, this, &CabrilloWindow::BitBtn1Click);
    connect(&BitBtn2, &QPushButton::clicked, this, &CabrilloWindow::BitBtn2Click);
    connect(&SaveAs, &QPushButton::clicked, this, &CabrilloWindow::SaveAsExecute);
    connect(&SpeedButton2, &QPushButton::clicked, this, &CabrilloWindow::SpeedButton2Click);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path =
            hooks_.ChooseOpenFile ? hooks_.ChooseOpenFile(QFileInfo(TemplateFileName.text()).absolutePath(),
                                                          names_.TemplateFilter)
                                  : QString();
        if (path.isEmpty())
            return;
        TemplateFileName.setText(path);
        TemplateFileNameAfterDialog();
    });
    // A map edited in another program counts from its next save on.
    connect(modeWatch_.get(), &EditedFileWatch::Changed, this, &CabrilloWindow::ReadModeMap);
    ReadModeMap();
    TemplateFileName.setText(storage_.ReadValue(names_.Window, kTemplateKey, QString()).toString());
}

CabrilloWindow::~CabrilloWindow() = default;

void CabrilloWindow::hideEvent(QHideEvent* event) {
    // Saved as the window goes, while the main window's store surely exists.
    SaveFields();
    QDialog::hideEvent(event);
}

QString CabrilloWindow::ModeMapPath() {
    return DataFolder::Resolve(QStringLiteral("CabrilloMode.dat"));
}

void CabrilloWindow::ReadModeMap() {
    modes_ = NameValueMap::Load(ModeMapPath());
    modeWatch_->Watch(ModeMapPath());
}

QLineEdit& CabrilloWindow::AddLine(const QString& name, bool upperCase) {
    auto* line = new QLineEdit(this);
    line->setObjectName(name);
    if (upperCase)
        connect(line, &QLineEdit::textEdited, line, [line](const QString& text) {
            const int at = line->cursorPosition();
            line->setText(text.toUpper());
            line->setCursorPosition(at);
        });
    header_->addRow(name, line);
    fields_.insert(name, line);
    fieldOrder_ << name;
    return *line;
}

void CabrilloWindow::AddList(const QString& name, const QStringList& items, bool startEmpty) {
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    list->setEditable(true);
    list->addItems(items);
    if (startEmpty)
        list->setCurrentIndex(-1);
    header_->addRow(name, list);
    fields_.insert(name, list);
    fieldOrder_ << name;
}

void CabrilloWindow::AddMemo(const QString& name) {
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(name);
    memo->setMaximumHeight(70);
    header_->addRow(name, memo);
    fields_.insert(name, memo);
    fieldOrder_ << name;
}

QCheckBox& CabrilloWindow::AddCheck(const QString& name, const QString& caption) {
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(name);
    header_->addRow(check);
    storage_.RestoreProperties(*this, {name + QStringLiteral(".Checked")});
    return *check;
}

void CabrilloWindow::RestoreFields() {
    for (const QString& name : fieldOrder_)
        if (storage_.HasValue(names_.Window, name))
            SetFieldText(fields_.value(name), storage_.ReadValue(names_.Window, name, QString()).toString());
    storage_.RestoreGeometry(*this);
    if (TAdm* adm = Adm())
        FormTranslator::TranslateWindow(adm->Language, adm->ProgramDir, this);
}

void CabrilloWindow::SaveFields() {
    for (const QString& name : fieldOrder_)
        storage_.SaveValue(names_.Window, name, FieldText(fields_.value(name)));
    for (auto* check : findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
        storage_.SaveProperties(*this, {check->objectName() + QStringLiteral(".Checked")});
    storage_.SaveValue(names_.Window, kTemplateKey, TemplateFileName.text());
    storage_.SaveGeometry(*this);
}

QString CabrilloWindow::VersionText() const {
    return ProgramVersionText();
}

CabrilloHeaderFields CabrilloWindow::HeaderFields() const {
    CabrilloHeaderFields fields;
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        fields.Values.insert(it.key(), FieldText(it.value()));
    fields.Values.insert(kOwnCall, OwnCall());
    return fields;
}

QString CabrilloWindow::LogCall() const {
    const std::optional<LogConfig> log = hooks_.CurrentLog ? hooks_.CurrentLog() : std::nullopt;
    return log ? log->CallSign.trimmed().toUpper() : QString();
}

QString CabrilloWindow::OwnCall() const {
    const QString typed = FieldText(Field(kOwnCall));
    return typed.trimmed().isEmpty() ? LogCall() : typed;
}

void CabrilloWindow::ShowDesigner() {
    if (auto* call = qobject_cast<QLineEdit*>(Field(kOwnCall)))
        call->setPlaceholderText(LogCall());
    show();
    if (!QFileInfo(TemplateFileName.text()).isFile())
        TemplateFileName.setText(DataFolder::Resolve(names_.DefaultTemplate));
    LoadTemplate();
}

void CabrilloWindow::LoadTemplate() {
    const CabrilloTemplate layout = CabrilloTemplate::Load(TemplateFileName.text());
    LabelPanel.SetColumns(layout.Columns);
    for (int i = 0; i < CabrilloTemplate::kFields; ++i)
        CheckBoxes[i]->setChecked(layout.Columns[i].Visible);
    Memo2.setPlainText(layout.Notes.join(QLatin1Char('\n')));
    changed_ = false;
}

CabrilloTemplate CabrilloWindow::Layout() const {
    CabrilloTemplate layout;
    layout.Columns = LabelPanel.Columns();
    for (int i = 0; i < CabrilloTemplate::kFields; ++i)
        layout.Columns[i].Visible = CheckBoxes[i]->isChecked();
    layout.Notes = Memo2.toPlainText().split(QLatin1Char('\n'));
    if (Memo2.toPlainText().isEmpty())
        layout.Notes.clear();
    return layout;
}

bool CabrilloWindow::SaveTemplate() {
    QString error;
    if (!Layout().Save(TemplateFileName.text(), &error)) {
        Fail(error);
        return false;
    }
    changed_ = false;
    return true;
}

void CabrilloWindow::TemplateFileNameAfterDialog() {
    LoadTemplate();
}

void CabrilloWindow::SaveAsExecute() {
    const QString folder = QFileInfo(TemplateFileName.text()).absolutePath();
    const QString path = hooks_.ChooseSaveFile
                             ? hooks_.ChooseSaveFile(QDir(folder).filePath(names_.SaveAsName),
                                                     names_.SaveAsFilter, names_.SaveAsSuffix)
                             : QString();
    if (path.isEmpty())
        return;
    TemplateFileName.setText(path);
    SaveTemplate();
}

void CabrilloWindow::reject() {
    // Closing the window and Esc both end here.
    if (changed_ && hooks_.Ask && hooks_.Ask(QStringLiteral("The template is not saved, save?")))
        SaveTemplate();
    changed_ = false;
    QDialog::reject();
}

QString CabrilloWindow::BuildQsoLine(qint64 key) {
    const std::optional<LogConfig> log = hooks_.CurrentLog ? hooks_.CurrentLog() : std::nullopt;
    TAdm* adm = Adm();
    if (!log || !adm || key <= 0)
        return {};
    LogTableCursor cursor(adm->LogWorkQuery(), log->LogFileName.trimmed(),
                          {QStringLiteral("\"UnUsedIndex\" = ?"), {key}});
    QsoRecord qso;
    if (!cursor.Next(qso))
        return {};
    CabrilloExport::Result result;
    CabrilloExport(Layout(), modes_, OwnCall()).AddQso(qso, result);
    lastWarning_ = result.Warning();
    return result.Lines.isEmpty() ? QString() : result.Lines.constFirst();
}

std::optional<QStringList> CabrilloWindow::AsciiHeader() {
    refused_.clear();
    QStringList refused;
    const QStringList lines = CabrilloHeader::InAscii(BuildHeader(), &refused);
    if (!refused.isEmpty()) {
        QStringList reasons;
        for (const QString& line : refused)
            reasons << CharacterFault(line);
        refused_ = QStringLiteral("A Cabrillo file holds ASCII text only; these header lines cannot be written:\n") +
                   reasons.join(QLatin1Char('\n'));
    } else if (const QStringList faults = CabrilloHeader::Faults(lines); !faults.isEmpty()) {
        refused_ = faults.join(QLatin1Char('\n'));
    }
    if (refused_.isEmpty())
        return lines;
    Fail(refused_);
    return std::nullopt;
}

void CabrilloWindow::TestClick() {
    const std::optional<QStringList> header = AsciiHeader();
    if (!header)
        return;
    QStringList lines = *header;
    try {
        const QString line = BuildQsoLine(hooks_.CurrentKey ? hooks_.CurrentKey() : 0);
        if (!line.isEmpty())
            lines << line;
    } catch (const DatabaseError& error) {
        return Fail(error.Message());
    }
    lines << kEnd;
    lines_.clear();
    Memo1.setPlainText(lines.join(QLatin1Char('\n')));
}

void CabrilloWindow::GenerateLog() {
    const std::optional<LogConfig> log = hooks_.CurrentLog ? hooks_.CurrentLog() : std::nullopt;
    TAdm* adm = Adm();
    if (!log || !adm)
        return;
    Memo1.clear();
    lines_.clear();
    lastWarning_.clear();
    const std::optional<QStringList> header = AsciiHeader();
    if (!header)
        return;
    QStringList lines = *header;
    const CabrilloExport writer(Layout(), modes_, OwnCall());
    BarProgress progress(ProgressBar1, adm->Progress(), true);
    auto reset = qScopeGuard([this, adm] {
        ProgressBar1.setValue(0);
        adm->Progress().Progress(0, 0);
    });
    CabrilloExport::Result result;
    try {
        result = writer.Walk(adm->LogWorkQuery(), log->LogFileName.trimmed(), progress, &adm->AbortRequested);
    } catch (const DatabaseError& error) {
        return Fail(error.Message());
    }
    reset.dismiss();
    ProgressBar1.setValue(0);
    adm->Progress().Progress(0, 0);
    if (result.Cancelled)
        return;
    lines << result.Lines << kEnd;
    lines_ = lines;
    Memo1.setPlainText(lines.join(QLatin1Char('\n')));
    Memo1.document()->setModified(false);
    lastWarning_ = result.Warning();
    if (!lastWarning_.isEmpty() && hooks_.ShowWarning)
        hooks_.ShowWarning(lastWarning_);
    BitBtn2Click();
}

void CabrilloWindow::BitBtn2Click() {
    // The generated lines, unless the operator has edited them in the memo.
    const QStringList lines =
        !lines_.isEmpty() && !Memo1.document()->isModified() ? lines_ : Memo1.toPlainText().split(QLatin1Char('\n'));
    // A file of blank lines is no log: nothing is written, and the operator learns why.
    if (std::all_of(lines.cbegin(), lines.cend(), [](const QString& line) { return line.trimmed().isEmpty(); }))
        return Fail(QStringLiteral("There is nothing to save: the Cabrillo log is empty.\n") +
                    (refused_.isEmpty() ? QStringLiteral("Press \"Generate Cabrillo\" to build it from the log.")
                                        : QStringLiteral("It was not generated:\n") + refused_));
    const QString call = OwnCall().trimmed().remove(QLatin1Char('/'));
    const QString folder = Adm() ? Adm()->ProgramDir : DataFolder::Path();
    const QString path =
        hooks_.ChooseSaveFile ? hooks_.ChooseSaveFile(QDir(folder).filePath(call + QStringLiteral(".cbr")),
                                                      QStringLiteral("Cabrillo files (*.cbr);;All files (*)"),
                                                      QStringLiteral("cbr"))
                              : QString();
    if (path.isEmpty())
        return;
    QStringList outside;
    for (const QString& line : lines) {
        if (!IsPrintableAscii(line))
            outside << line;
    }
    if (!outside.isEmpty())
        return Fail(
            QStringLiteral("A Cabrillo file holds ASCII text only; these lines cannot be written:\n") +
            outside.join(QLatin1Char('\n')));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(CannotWriteText(path, file.errorString()));
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    file.write(bytes);
    QString error;
    if (!CommitSaveFile(file, &error))
        return Fail(error);
    if (hooks_.OpenFile)
        hooks_.OpenFile(path);
}

void CabrilloWindow::SpeedButton2Click() {
    if (!QFileInfo::exists(ModeMapPath()))
        DataFolder::CreatePrivateFile(ModeMapPath());
    modeWatch_->Watch(ModeMapPath());
    if (hooks_.OpenFile)
        hooks_.OpenFile(ModeMapPath());
}

void CabrilloWindow::Fail(const QString& message) {
    if (hooks_.ShowError)
        hooks_.ShowError(message);
}
