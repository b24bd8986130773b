/*
 * Builds the station fields of a log and moves their values between the widgets and a LogConfig.
 * Fill shows a config, Check names the first field that blocks storing, and WriteTo copies the
 * fields back and expects Check to have passed. Locator and position follow each other through
 * GridExit and PositionExit, which run only after the operator typed in one of those fields. The
 * log-set choices come from LogSetFile and are kept in sets_, from which SelectLogSet rebuilds the
 * combo box. Once EditLogSets has run, a file watcher signals later changes of that file, and the
 * owner of the widget decides when to call ReloadLogSets.
 */
#include "logbook/LogDetailsFields.h"

#include "core/MaidenheadLocator.h"
#include "logbook/LogSetFile.h"
#include "reference/UpperCaseValidator.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLineEdit* NewEdit(QWidget* owner, const char* name, int maxLength, bool upperCase = false) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    if (upperCase)
        edit->setValidator(new UpperCaseValidator(edit));
    return edit;
}

QFormLayout* NewGroup(QVBoxLayout& layout, QWidget* owner, const QString& title) {
    auto* group = new QGroupBox(title, owner);
    auto* form = new QFormLayout(group);
    layout.addWidget(group);
    return form;
}

// " 15 " gives 15; blank text, letters or a number too large for a short give 1.
qint16 ZoneOrOne(const QString& text) {
    bool ok = false;
    const short zone = text.trimmed().toShort(&ok);
    return ok ? zone : qint16(1);
}

// Used both as row labels and in the messages of Check, so a message names the field exactly as
// the form shows it.
const QString kDescription = QStringLiteral("Description");
const QString kLogSet = QStringLiteral("Log set");

QString MustBeFilled(const QString& field) {
    return QStringLiteral("Field \"%1\" must be filled").arg(field);
}

} // namespace

LogDetailsFields::LogDetailsFields(Use use, QWidget* parent) : QWidget(parent), use_(use) {
    const bool newLog = use == Use::NewLog;
    // Only the configuration shows the description in upper case. WriteTo relies on this when it
    // decides whether the stored spelling still holds.
    eDescription = NewEdit(this, "eDescription", 100, !newLog);
    cbSet = new QComboBox(this);
    cbSet->setObjectName(QStringLiteral("cbSet"));
    cbSet->setEditable(false);
    cbSet->setToolTip(
        QStringLiteral("Logs with the same log set share their statistics and previous contacts"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Edit the list of log sets"));
    ECall = NewEdit(this, "ECall", 20, true);
    eName = NewEdit(this, "eName", 30);
    eQTH = NewEdit(this, "eQTH", 20);
    eGrid = NewEdit(this, "eGrid", 6, true);
    eLat = NewEdit(this, "eLat", 20);
    eLat->setToolTip(QStringLiteral("Degrees, south negative"));
    eLong = NewEdit(this, "eLong", 20);
    eLong->setToolTip(QStringLiteral("Degrees, west positive, east negative"));
    eITU = NewEdit(this, "eITU", 3);
    eCQ = NewEdit(this, "eCQ", 3);
    eQSLinfoDefault = NewEdit(this, "eQSLinfoDefault", 50);

    auto* setRow = new QHBoxLayout;
    setRow->addWidget(cbSet, 1);
    setRow->addWidget(SpeedButton1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QFormLayout* log = newLog ? new QFormLayout : NewGroup(*layout, this, QStringLiteral("Log"));
    if (newLog)
        layout->addLayout(log);
    log->addRow(kLogSet, setRow);
    log->addRow(kDescription, eDescription);
    QFormLayout* station = NewGroup(*layout, this, QStringLiteral("Station details "));
    station->addRow(QStringLiteral("Callsign"), ECall);
    station->addRow(QStringLiteral("Name"), eName);
    station->addRow(QStringLiteral("QTH"), eQTH);
    QFormLayout* location =
        NewGroup(*layout, this,
                 newLog ? QStringLiteral(" Location details ") : QStringLiteral("Location information "));
    location->addRow(newLog ? QStringLiteral("Grid loc.") : QStringLiteral("Grid"), eGrid);
    location->addRow(QStringLiteral("Latitude"), eLat);
    location->addRow(QStringLiteral("Longitude"), eLong);
    location->addRow(QStringLiteral("ITU zone"), eITU);
    location->addRow(QStringLiteral("CQ zone"), eCQ);
    QFormLayout* qsl = NewGroup(*layout, this, QStringLiteral("QSL info (default)"));
    qsl->addRow(eQSLinfoDefault);

    // textEdited fires for typing but not for setText, so Fill raises no Edited. For the same
    // reason GridExit and PositionExit emit Edited themselves after they set other fields.
    for (QLineEdit* edit : {eDescription, ECall, eName, eQTH, eGrid, eLat, eLong, eITU, eCQ, eQSLinfoDefault})
        connect(edit, &QLineEdit::textEdited, this, &LogDetailsFields::Edited);
    // activated is likewise raised by the operator's choice only; rebuilding the list in
    // SelectLogSet stays silent.
    connect(cbSet, &QComboBox::activated, this, &LogDetailsFields::Edited);
    // Only a field the operator changed moves the others: tabbing through keeps
    // a position typed more exactly than its locator.
    for (QLineEdit* edit : {eGrid, eLat, eLong}) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { typedIn_.insert(edit); });
        // editingFinished comes on Return and again when the focus leaves. Removing the mark on
        // the first one makes the second do nothing until the field is typed in again.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (!typedIn_.remove(edit))
                return;
            if (edit == eGrid)
                GridExit();
            else
                PositionExit();
        });
    }

    OpenTextFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

double LogDetailsFields::TruncateTwoDecimals(double value) {
    // The tiny nudge keeps 0.29 (28.999... hundredths in binary) at 0.29.
    const double hundredths = value * 100.0;
    // The nudge has the sign of the value, so it moves both signs away from zero before the cut:
    // -35.1299 becomes about -3512.99, is cut to -3512 and gives -35.12.
    return std::trunc(hundredths + (hundredths < 0 ? -1e-7 : 1e-7)) / 100.0;
}

QString LogDetailsFields::ShortestText(double value) {
    // Negative zero compares equal to 0.0, so this catches it. It arises when GridExit negates a
    // zero longitude or when a small negative value such as -0.004 is cut to two decimals.
    if (value == 0.0)
        value = 0.0; // no "-0"
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QLabel* LogDetailsFields::NewProblemLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::darkRed);
    label->setPalette(colours);
    // Its line stays reserved, so the fields do not jump under the mouse.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
    return label;
}

std::optional<double> LogDetailsFields::PositionValue(const QString& text) {
    bool ok = false;
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void LogDetailsFields::GridExit() {
    const auto centre = MaidenheadLocator::Centre(eGrid->text());
    // An unreadable or half-typed locator leaves the position as it was, and no Edited is sent
    // from here.
    if (!centre)
        return;
    eLat->setText(ShortestText(TruncateTwoDecimals(centre->Latitude)));
    // The locator code counts east as positive, the field west: a centre at 24.9583 east is shown
    // as -24.95.
    eLong->setText(ShortestText(TruncateTwoDecimals(-centre->Longitude)));
    emit Edited();
}

void LogDetailsFields::PositionExit() {
    for (QLineEdit* edit : {eLat, eLong})
        edit->setText(edit->text().replace(QLatin1Char(','), QLatin1Char('.')));
    const std::optional<double> latitude = PositionValue(eLat->text());
    const std::optional<double> longitude = PositionValue(eLong->text());
    // The locator is replaced only when both values can be read. While one of them is blank or no
    // number, the old locator stays. The longitude changes its sign again on the way to the
    // locator code.
    if (latitude && longitude)
        eGrid->setText(MaidenheadLocator::FromPosition({*latitude, -*longitude}, 6));
    emit Edited();
}

// Tests in a fixed order and stops at the first problem; its Field lets the caller lead the
// operator to the right widget. A log set is demanded only for a new log, so an existing log
// without one can still be stored.
std::optional<LogDetailsFields::Problem> LogDetailsFields::Check() const {
    if (eDescription->text().trimmed().isEmpty())
        return Problem{MustBeFilled(kDescription), eDescription};
    if (use_ == Use::NewLog && cbSet->currentText().trimmed().isEmpty())
        return Problem{MustBeFilled(kLogSet), cbSet};
    const std::pair<QLineEdit*, const char*> positions[] = {{eLat, "Latitude"}, {eLong, "Longitude"}};
    for (const auto& [edit, name] : positions) {
        // A blank position is allowed and WriteTo stores it as 0; only text that cannot be read as
        // a number is refused.
        if (!edit->text().trimmed().isEmpty() && !PositionValue(edit->text()))
            return Problem{QStringLiteral("Field \"%1\" must be a number").arg(QLatin1String(name)), edit};
    }
    return std::nullopt;
}

void LogDetailsFields::Fill(const LogConfig& config) {
    // Kept so that WriteTo can tell an untouched description from a changed one.
    filledName_ = config.LogName;
    eDescription->setText(config.LogName);
    ECall->setText(config.CallSign);
    eName->setText(config.Name);
    eQTH->setText(config.QTH);
    eGrid->setText(config.Grid);
    eLat->setText(ShortestText(config.Latitude));
    eLong->setText(ShortestText(config.Longitude));
    eITU->setText(QString::number(config.ITUZone));
    eCQ->setText(QString::number(config.CQZone));
    eQSLinfoDefault->setText(config.QSLInfo);
    // The choices come from the last ReloadLogSets. Before the first one, the log's own set is the
    // only entry.
    SelectLogSet(config.LogSet);
}

void LogDetailsFields::WriteTo(LogConfig& config) const {
    // A description shown in upper case but not changed keeps the case it was stored in.
    const QString description = eDescription->text().trimmed();
    // With "My Log" stored and "MY LOG" shown, an unchanged field writes "My Log" back. Once it
    // reads "MY LOG 2" the comparison fails and the text is stored as shown.
    config.LogName = description == filledName_.trimmed().toUpper() ? filledName_.trimmed() : description;
    config.CallSign = ECall->text().trimmed().toUpper();
    config.Name = eName->text().trimmed();
    config.QTH = eQTH->text().trimmed();
    config.Grid = eGrid->text().trimmed().toUpper();
    // After Check has passed, only a blank field can still fall back to 0 here. The longitude is
    // stored as shown, west positive, without a change of sign.
    config.Latitude = PositionValue(eLat->text()).value_or(0.0);
    config.Longitude = PositionValue(eLong->text()).value_or(0.0);
    config.ITUZone = ZoneOrOne(eITU->text());
    config.CQZone = ZoneOrOne(eCQ->text());
    config.LogSet = cbSet->currentText().trimmed();
    config.QSLInfo = eQSLinfoDefault->text().trimmed();
}

void LogDetailsFields::SelectLogSet(const QString& name) {
    // A set the file no longer lists stays offered for the log that has it,
    // so storing the log does not lose it.
    QStringList items = sets_;
    // The comparison respects case, as does findText below, so "Contest" and "contest" are two
    // different sets.
    if (!name.isEmpty() && !items.contains(name))
        items.append(name);
    // The configuration sorts its choices by name; the new-log window keeps the order of the file.
    if (use_ == Use::Configuration)
        items.sort(Qt::CaseInsensitive);
    cbSet->clear();
    cbSet->addItems(items);
    const int index = cbSet->findText(name);
    // An empty or unlisted name falls back to the first entry, and -1 leaves the box without a
    // choice when there are no entries.
    cbSet->setCurrentIndex(index >= 0 ? index : (items.isEmpty() ? -1 : 0));
}

bool LogDetailsFields::ReloadLogSets(const QString& keep, QString* error) {
    const std::optional<QStringList> sets = LogSetFile::Read(error);
    sets_ = sets.value_or(QStringList());
    // Called with an empty name so that only sets from the file are offered. Unlike in Fill, a
    // keep that the file does not list is not added.
    SelectLogSet(QString());
    const int index = keep.isEmpty() ? -1 : cbSet->findText(keep);
    if (index >= 0)
        cbSet->setCurrentIndex(index);
    return sets.has_value();
}

// The watcher is made on first use and belongs to this widget. Later calls only make sure that the
// path is still being watched.
void LogDetailsFields::WatchLogSetFile() {
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
            // Editors that save by replacing the file end the watch: take it up again.
            if (QFileInfo::exists(path) && !watcher_->files().contains(path))
                watcher_->addPath(path);
            emit LogSetFileChanged();
        });
    }
    const QString path = LogSetFile::Path();
    if (!watcher_->files().contains(path))
        watcher_->addPath(path);
}

// The order matters: QFileSystemWatcher cannot watch a path that does not exist, so the file is
// created first, and the watch starts before the editor opens so that the first save is noticed.
bool LogDetailsFields::EditLogSets(QString* error) {
    if (!LogSetFile::EnsureExists(error))
        return false;
    WatchLogSetFile();
    if (OpenTextFile(LogSetFile::Path()))
        return true;
    if (error)
        *error = QStringLiteral("Cannot open \"%1\" in a text editor").arg(LogSetFile::Path());
    return false;
}
