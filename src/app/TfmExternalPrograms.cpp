/*
 * Keeps the paths of external programs, their settings file and folders, and one auto-start flag,
 * in a dialog that reads and writes them through FormStorage. One static table drives everything:
 * the constructor builds a row per entry, loading and storing walk the rows and the table by the
 * same index, and browsing takes its caption and filter from the entry. Values are stripped of
 * quotes both when read and when written. Closing the dialog by any route stores what the fields
 * show, while the cancel button only reloads the fields.
 */
#include "app/TfmExternalPrograms.h"

#include "app/CwSkimmerCommands.h"
#include "widgets/FormStorage.h"
#include "widgets/SaveCancelBar.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values are filed under the main window's name, not this dialog's. Reading and storing must
// use the same name, or saved paths are no longer found.
const QString kSettingsWindow = QStringLiteral("TfmEditNewQso");
const QString kAutoStart = QStringLiteral("AutoStartProgrammExecute");

// Trims first so that outer blanks don't hide a quote, and again at the end for blanks that stood
// inside the quotes: ' "/usr/bin/wsjtx " ' becomes /usr/bin/wsjtx. Quotes in the middle stay, and
// a text of nothing but quotes ends up empty.
QString WithoutQuotes(QString path) {
    path = path.trimmed();
    while (path.startsWith(QLatin1Char('"')) || path.startsWith(QLatin1Char('\'')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('"')) || path.endsWith(QLatin1Char('\'')))
        path.chop(1);
    return path.trimmed();
}

QString Under(QStandardPaths::StandardLocation location, const QString& name) {
    return QDir(QStandardPaths::writableLocation(location)).filePath(name);
}

} // namespace

// The order is the order of the rows, and edits_ is matched to it by index. An entry marked false
// gets a hidden row that is still loaded and stored. An empty filter means that a folder is chosen
// instead of a file.
const QList<TfmExternalPrograms::PathSetting>& TfmExternalPrograms::PathSettings() {
    // Programs that talk DDE or reach into other windows have no link here.
    static const QList<PathSetting> settings{
        {QStringLiteral("TrueTTyPath"), QStringLiteral("TrueTTY"), QStringLiteral("TrueTTy.Exe (TrueTTy.Exe)")},
        {QStringLiteral("DigitalMasterPath"), QStringLiteral("Digital Master"),
         QStringLiteral("Digital Master.exe (Digital*Master.exe)"), false},
        {QStringLiteral("Jt65hfPath"), QStringLiteral("Jt65-hf"), QStringLiteral("jt65-hf.exe (*jt65-hf*.exe)"), false},
        {QStringLiteral("MMTTYPath"), QStringLiteral("MMTTY"), QStringLiteral("MMTTY.exe (MMTTY.exe)"), false},
        {QStringLiteral("ROSPath"), QStringLiteral("ROS"), QStringLiteral("ROS.exe (*.exe)")},
        {QStringLiteral("WsjtxPath"), QStringLiteral("WSJT-X"), QStringLiteral("wsjtx (wsjtx wsjtx.exe)")},
        {QStringLiteral("Wsjt6Path"), QStringLiteral("WSJT 6,7,9"),
         QStringLiteral("WSJT6.EXE (WSJT6.EXE);;WSJT7.EXE (WSJT7.EXE);;WSJT9.EXE (WSJT9.EXE)")},
        {QStringLiteral("CwSkimmerPath"), QStringLiteral("CwSkimmer"),
         QStringLiteral("CwSkimmer.EXE (CwSkimmer.EXE)")},
        {QStringLiteral("WsjtxSettingsFile"), QStringLiteral("WSJT-X settings file"),
         QStringLiteral("WSJT-X.ini (*.ini)")},
        {QStringLiteral("WsjtxDataFolder"), QStringLiteral("WSJT-X log folder"), QString()},
        {QStringLiteral("WsjtxTempFolder"), QStringLiteral("WSJT-X status folder"), QString()},
    };
    return settings;
}

// A key without an entry, such as TrueTTyPath or Wsjt6Path, yields an empty string, so its field
// has no suggestion.
QString TfmExternalPrograms::DefaultPath(const QString& key) {
    // WSJT-X as Debian installs it and the folders it writes to.
    static const QHash<QString, QString> defaults{
        {QStringLiteral("DigitalMasterPath"),
         QStringLiteral("C:\\Program Files\\Amateur Radio\\Ham Radio Deluxe\\Digital Master.exe")},
        {QStringLiteral("CwSkimmerPath"), CwSkimmerCommands::DefaultProgramPath()},
        {QStringLiteral("MMTTYPath"), QStringLiteral("C:\\Program Files\\MMTTY\\MMTTY.EXE")},
        {QStringLiteral("ROSPath"), QStringLiteral("C:\\Program Files\\ROS\\ROS.EXE")},
        {QStringLiteral("WsjtxPath"), QStringLiteral("/usr/bin/wsjtx")},
        {QStringLiteral("WsjtxSettingsFile"), Under(QStandardPaths::GenericConfigLocation, QStringLiteral("WSJT-X.ini"))},
        {QStringLiteral("WsjtxDataFolder"), Under(QStandardPaths::GenericDataLocation, QStringLiteral("WSJT-X"))},
        {QStringLiteral("WsjtxTempFolder"), Under(QStandardPaths::TempLocation, QStringLiteral("WSJT-X"))},
    };
    return defaults.value(key);
}

QString TfmExternalPrograms::StoredPath(const FormStorage& settings, const QString& key) {
    return WithoutQuotes(settings.ReadValue(kSettingsWindow, key, DefaultPath(key)).toString());
}

// Reads as switched on when nothing has been stored yet.
bool TfmExternalPrograms::AutoStart(const FormStorage& settings) {
    return settings.ReadValue(kSettingsWindow, kAutoStart, true).toBool();
}

// The settings are held by reference and used up to the last store in done(), so they must outlive
// the dialog.
TfmExternalPrograms::TfmExternalPrograms(FormStorage& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("TfmExternalPrograms"));
    setWindowTitle(QStringLiteral("Path from external programs"));
    if (parent)
        setPalette(parent->palette());
    auto* layout = new QVBoxLayout(this);
    const SaveCancelBar bar = AddSaveCancelBar(*this, *layout);
    ToolButton1 = bar.Save;
    ToolButton2 = bar.Cancel;
    auto* form = new QFormLayout;
    for (const PathSetting& setting : PathSettings()) {
        auto* row = new QWidget(this);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* edit = new QLineEdit(row);
        // The key doubles as the object name, by which Edit() finds the field again.
        edit->setObjectName(setting.Key);
        edit->setMinimumWidth(360);
        auto* browse = new QToolButton(row);
        browse->setText(QStringLiteral("..."));
        rowLayout->addWidget(edit);
        rowLayout->addWidget(browse);
        connect(browse, &QToolButton::clicked, this, [this, setting] { Browse(setting); });
        form->addRow(setting.Label, row);
        // Works only on a row that is already in the form, so it follows addRow.
        form->setRowVisible(row, setting.Shown);
        edits_ << edit;
    }
    AutoStartProgrammExecute = new QCheckBox(QStringLiteral("Auto start programm"), this);
    AutoStartProgrammExecute->setObjectName(kAutoStart);
    form->addRow(AutoStartProgrammExecute);
    layout->addLayout(form);
    connect(ToolButton1, &QToolButton::clicked, this, &TfmExternalPrograms::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfmExternalPrograms::ToolButton2Click);
    // The first filling of the fields is the same as a cancel, and needs all fields and the
    // checkbox to exist.
    ToolButton2Click();
}

QLineEdit* TfmExternalPrograms::Edit(const QString& key) const {
    for (QLineEdit* edit : edits_)
        if (edit->objectName() == key)
            return edit;
    return nullptr;
}

// accept() ends in done(), which stores the same values once more.
void TfmExternalPrograms::ToolButton1Click() {
    Store();
    accept();
}

// Drops unsaved edits by reading the stored values again; the window stays open.
void TfmExternalPrograms::ToolButton2Click() {
    for (qsizetype i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(StoredPath(settings_, PathSettings()[i].Key));
    AutoStartProgrammExecute->setChecked(AutoStart(settings_));
}

void TfmExternalPrograms::done(int result) {
    // However the window closes, it keeps what it shows.
    Store();
    QDialog::done(result);
}

// Writes every path, those of hidden rows included. The checkbox is saved in the pass for
// TrueTTyPath, so once per call; without that key in the table it would not be saved at all.
void TfmExternalPrograms::Store() {
    for (qsizetype i = 0; i < edits_.size(); ++i) {
        const QString& key = PathSettings()[i].Key;
        settings_.SaveValue(kSettingsWindow, key, WithoutQuotes(edits_[i]->text()));
        if (key == QLatin1String("TrueTTyPath"))
            settings_.SaveValue(kSettingsWindow, kAutoStart, AutoStartProgrammExecute->isChecked());
    }
}

// Only changes the field; the choice reaches the settings with the next Store(). The field is used
// without a null check because each button passes an entry of the table that also created the
// fields.
void TfmExternalPrograms::Browse(const PathSetting& setting) {
    QLineEdit* edit = Edit(setting.Key);
    const QString current = edit->text();
    QString chosen;
    if (setting.Filter.isEmpty()) {
        chosen = QFileDialog::getExistingDirectory(this, setting.Label, current);
    } else {
        // The file dialog opens in the folder of the current file, for example /usr/bin for
        // /usr/bin/wsjtx.
        const QString start = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
        chosen = QFileDialog::getOpenFileName(this, setting.Label, start,
                                              setting.Filter + QStringLiteral(";;All files (*)"));
    }
    // A cancelled dialog returns an empty string, and the field then keeps its path.
    if (!chosen.isEmpty())
        edit->setText(QDir::toNativeSeparators(chosen));
}
