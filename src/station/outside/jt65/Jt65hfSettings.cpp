#include "station/outside/jt65/Jt65hfSettings.h"

#include "platform/ProcessHelpers.h"
#include "station/outside/jt65/Jt65CallTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <optional>

namespace {

struct Variant {
    const char* ProgramName; // upper case
    const char* SettingsFolder;
    bool Comfort; // the ADIF log is logPath itself; else adiPath's jt65hf_log.adi
};

constexpr Variant kVariants[] = {
    {"JT65-HF-COMFORT-3.EXE", "JT65-HF-Comfort-3", true},
    {"JT65-HF-COMFORT.EXE", "JT65-HF-Comfort-MORVAX", true},
    {"JT65-HF.EXE", "JT65-HF", false},
    {"SG-JT65-HF.EXE", "JT65-HF", false},
};

std::optional<Variant> VariantOf(const QString& programPath) {
    const QString name = QFileInfo(programPath).fileName().toUpper();
    for (const Variant& variant : kVariants) {
        if (name == QLatin1String(variant.ProgramName))
            return variant;
    }
    return std::nullopt;
}

// A folder the program wrote in its own (Windows) form keeps its separator.
QString JoinPath(const QString& folder, const QString& name) {
    const bool windows = folder.contains(u'\\');
    return folder + (windows ? u'\\' : u'/') + name;
}

QXmlStreamAttributes Form1Attributes(QFile& file) {
    QXmlStreamReader xml(&file);
    bool inApplication = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("TApplication"))
            inApplication = true;
        else if (inApplication && xml.name() == QLatin1String("Form1"))
            return xml.attributes();
    }
    return {};
}

QString ExtensionMessage(int language) {
    const bool russian = language == 1;
    return (russian ? QStringLiteral("Файл должен иметь расширение   ")
                    : QStringLiteral("The file must have the extension of the file name to the  ")) +
           QStringLiteral("\".adi\",\n") +
           (russian ? QStringLiteral("для примера: ") : QStringLiteral("for example: ")) +
           QStringLiteral("\"JT65-HF-Comfort-3.adi\".\n\n") +
           (russian ? QStringLiteral("Смотри программу ") : QStringLiteral("See programm ")) +
           QStringLiteral(
               "\"JT65-HF-Comfort-3\",\nSetup ->LogSetup -> Logfile (Path and Filename + extension)");
}

} // namespace

QString Jt65hfAppDataFolder(const QString& programPath) {
    const QString path = QDir::fromNativeSeparators(programPath);
    const qsizetype drive = path.indexOf(QLatin1String("/drive_c/"), 0, Qt::CaseInsensitive);
    if (drive >= 0) {
        const QString users =
            path.left(drive) + QStringLiteral("/drive_c/users/") + qEnvironmentVariable("USER");
        for (const char* local : {"/AppData/Local", "/Local Settings/Application Data"}) {
            if (QFileInfo(users + QLatin1String(local)).isDir())
                return users + QLatin1String(local);
        }
    }
    return GetSpecialFolder(SpecialFolder::LocalAppData);
}

Jt65hfSettingsRead ReadJt65hfSettings(const QString& programPath, const QString& appDataFolder,
                                      int language) {
    Jt65hfSettingsRead read;
    if (!QFileInfo::exists(programPath)) {
        read.Error = QStringLiteral("I can not find the file: ") + programPath;
        return read;
    }
    const std::optional<Variant> variant = VariantOf(programPath);
    const QString settingsPath = variant ? appDataFolder + u'/' + QLatin1String(variant->SettingsFolder) +
                                               QStringLiteral("/station1.xml")
                                         : QString();
    QFile file(settingsPath);
    if (settingsPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        read.Error =
            (language == 1
                 ? QStringLiteral("Не могу  найти файл конфигурации программы JT65-HF: ")
                 : QStringLiteral("I can not find the configuration file of the program JT65-HF: ")) +
            u'\n' + settingsPath;
        return read;
    }
    const QXmlStreamAttributes form = Form1Attributes(file);
    Jt65hfSettings& settings = read.Settings;
    settings.LogPath =
        JoinPath(form.value(QLatin1String("csvPath")).toString(), QStringLiteral("JT65hf-log.csv"));
    if (variant->Comfort) {
        const QString logPath = form.value(QLatin1String("logPath")).toString();
        if (logPath.toUpper().endsWith(QLatin1String(".ADI")))
            settings.LogAdifPath = logPath;
        else
            read.Error = ExtensionMessage(language);
    } else {
        settings.LogAdifPath =
            JoinPath(form.value(QLatin1String("adiPath")).toString(), QStringLiteral("jt65hf_log.adi"));
    }
    settings.Call = Jt65StationCall(form.value(QLatin1String("call")).toString(),
                                    form.value(QLatin1String("pfx")).toString(),
                                    form.value(QLatin1String("sfx")).toString());
    return read;
}
