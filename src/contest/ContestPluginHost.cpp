#include "contest/ContestPluginHost.h"

#include "contest/ContestLogging.h"
#include "core/QsoRecord.h"
#include "platform/PluginFolderFile.h"

#include <QDir>

#include <cstring>

namespace {

const QDate kEpoch(1899, 12, 30);

template <class F> F Resolve(QLibrary& library, const char* name) {
    return reinterpret_cast<F>(library.resolve(name));
}

} // namespace

ContestPluginHost::ContestPluginHost(QString pluginFolder)
    : folder_(std::move(pluginFolder)), context_(std::make_unique<ContestPluginContext>()) {
    std::memset(context_.get(), 0, sizeof(ContestPluginContext));
    context_->AbiVersion = CONTEST_PLUGIN_ABI_VERSION;
    context_->Size = sizeof(ContestPluginContext);
}

ContestPluginHost::~ContestPluginHost() {
    UnloadContestPlugin();
}

void ContestPluginHost::CopyText(char* field, std::size_t size, const QString& text) {
    QByteArray bytes = text.toUtf8();
    qsizetype length = std::min<qsizetype>(bytes.size(), qsizetype(size) - 1);
    // Never end inside a character: step back over continuation bytes.
    if (length < bytes.size()) {
        while (length > 0 && (quint8(bytes[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, bytes.constData(), std::size_t(length));
    field[length] = '\0';
}

double ContestPluginHost::DayNumber(const QDate& date) {
    return date.isValid() ? double(kEpoch.daysTo(date)) : 0.0;
}

QString ContestPluginHost::PluginPath(const QString& fileName) const {
    return PluginFolderFile(folder_, fileName);
}

bool ContestPluginHost::LoadContestPlugin(const QString& fileName, const ContestPluginDatabases& databases,
                                          bool logOpen) {
    info_.ScoreChecksDupes = 0;
    if (!logOpen || IsLoaded())
        return IsLoaded();
    const QString path = PluginPath(fileName);
    if (path.isEmpty()) {
        if (!fileName.isEmpty())
            qCWarning(lcContest) << "contest plug-in refused or missing:" << fileName;
        return false;
    }
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        qCWarning(lcContest) << "contest plug-in not loaded:" << library->errorString();
        return false;
    }
    const auto getInfo = Resolve<ContestPluginGetInfo>(*library, "_GetInfo");
    if (!getInfo) {
        qCWarning(lcContest) << "contest plug-in without _GetInfo:" << path;
        library->unload();
        return false;
    }
    info_ = {};
    info_.AbiVersion = CONTEST_PLUGIN_ABI_VERSION;
    getInfo(&info_);
    info_.Name[CONTEST_PLUGIN_TEXT - 1] = '\0';
    name_ = QString::fromUtf8(info_.Name);
    path_ = path;
    const auto run = Resolve<ContestPluginRun>(*library, "_Run");
    release_ = Resolve<ContestPluginRelease>(*library, "_Release");
    getScore_ = Resolve<ContestPluginGetScore>(*library, "_GetScore");
    grabNumber_ = Resolve<ContestPluginGrabNumber>(*library, "_GrabNumber");
    addQso_ = Resolve<ContestPluginAddQso>(*library, "_AddQSO");
    library_ = std::move(library);
    CopyText(context_->LogDatabase, databases.LogDatabase);
    CopyText(context_->AwardsDatabase, databases.AwardsDatabase);
    CopyText(context_->Database, databases.Database);
    CopyText(context_->LogFileName, databases.LogFileName);
    runResult_ = run ? run(nullptr, context_.get()) : 0;
    qCInfo(lcContest) << "contest plug-in loaded:" << name_ << path_;
    return true;
}

void ContestPluginHost::UnloadContestPlugin() {
    if (library_) {
        if (release_)
            release_();
        library_->unload();
        library_.reset();
    }
    release_ = nullptr;
    getScore_ = nullptr;
    grabNumber_ = nullptr;
    addQso_ = nullptr;
    name_.clear();
    path_.clear();
    runResult_ = 0;
    info_.ScoreChecksDupes = 0;
}

int ContestPluginHost::PluginGetScore() {
    return library_ && getScore_ ? getScore_(context_.get()) : 0;
}

QString ContestPluginHost::PluginGrabNumber() {
    if (!library_ || !grabNumber_)
        return {};
    char number[CONTEST_PLUGIN_TEXT] = {};
    grabNumber_(context_.get(), number);
    number[CONTEST_PLUGIN_TEXT - 1] = '\0';
    return QString::fromUtf8(number);
}

int ContestPluginHost::PluginAddQSO() {
    return library_ && addQso_ ? addQso_(context_.get()) : 0;
}

void ContestPluginHost::FillAnalysedCall(const ContestCallContext& call) {
    ContestPluginContext& c = *context_;
    CopyText(c.CallSign, call.Call);
    CopyText(c.DXCCPrefix, call.DxccPrefix);
    CopyText(c.DigiBand, call.Band);
    CopyText(c.QSOMode, call.Mode);
    CopyText(c.Continent, call.Continent);
    CopyText(c.MainPrefix, call.MainPrefix);
    CopyText(c.CQZone, call.CQZone);
    CopyText(c.ITUZone, call.ITUZone);
    if (!call.Grid.isEmpty())
        CopyText(c.Grid, call.Grid);
    c.QSODate = DayNumber(call.QsoDate);
    if (call.QsoTime.isValid())
        c.QSOTime = (call.QsoTime.time().hour() * 60 + call.QsoTime.time().minute()) / 1440.0;
}

void ContestPluginHost::FillSavedQso(const QsoRecord& record) {
    ContestPluginContext& c = *context_;
    CopyText(c.CallSign, record.CallSign);
    c.QSODate = DayNumber(record.QSODate);
    const QTime time = QTime::fromString(record.QSOTime + QStringLiteral(":00"), QStringLiteral("hh:mm:ss"));
    if (time.isValid())
        c.QSOTime = (time.hour() * 60 + time.minute()) / 1440.0;
    CopyText(c.DigiBand, QString::number(record.DigiBand, 'g', 10));
    CopyText(c.QSOMode, record.QSOMode);
    CopyText(c.Continent, record.Continent.toUpper());
    CopyText(c.QSOReportRecived, record.QSOReportRecived);
    CopyText(c.State, record.State);
    CopyText(c.Grid, record.Grid);
    CopyText(c.IOTA, record.IOTA);
    CopyText(c.MainPrefix, record.MainPrefix);
    CopyText(c.DXCCPrefix, record.DXCCPrefix);
    CopyText(c.CQZone, record.CQZone);
    CopyText(c.ITUZone, record.ITUZone);
    CopyText(c.Call, record.Call);
    CopyText(c.WPX, record.WPX);
}

void ContestPluginHost::FillOwnStation(const ContestPluginOwnStation& own) {
    ContestPluginContext& c = *context_;
    CopyText(c.MyCall, own.MyCall);
    CopyText(c.MyContinent, own.MyContinent.toUpper());
    CopyText(c.MyPrefix, own.MyPrefix);
    CopyText(c.MyDXCCPrefix, own.MyDXCCPrefix);
    CopyText(c.MyCQZone, own.MyCQZone);
    CopyText(c.MyITUZone, own.MyITUZone);
    CopyText(c.MyGrid, own.MyGrid);
}

QList<ContestPluginListing> ContestPluginHost::ListPlugins(const QString& pluginFolder) {
    QList<ContestPluginListing> found;
    ContestPluginHost probe(pluginFolder);
    const QStringList files = QDir(pluginFolder).entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString path = probe.PluginPath(file);
        if (path.isEmpty())
            continue;
        QLibrary library(path);
        if (!library.load())
            continue;
        if (const auto getInfo = Resolve<ContestPluginGetInfo>(library, "_GetInfo")) {
            ContestPluginInfo info{};
            info.AbiVersion = CONTEST_PLUGIN_ABI_VERSION;
            getInfo(&info);
            info.Name[CONTEST_PLUGIN_TEXT - 1] = '\0';
            found.append({QString::fromUtf8(info.Name), file});
        }
        library.unload();
    }
    return found;
}
