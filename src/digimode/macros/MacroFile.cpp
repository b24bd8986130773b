#include "digimode/macros/MacroFile.h"

#include "data/DataLogging.h"
#include "platform/IniDocument.h"

#include <QRegularExpression>

namespace {
const QString kMacrosSection = QStringLiteral("Macros");

QString Key(const char* name, int number) {
    return QLatin1StringView(name) + QString::number(number);
}
} // namespace

MacroFile::MacroFile(const QString& fileName) : fileName_(fileName) {
    ini_.SetFilename(fileName);
}

MacroButton MacroFile::Read(int number, const QString& labelDefault) const {
    MacroButton button;
    button.Label = ini_.ReadString(kMacrosSection, Key("Label", number), labelDefault);
    button.Text = ReadText(number);
    button.Color = ini_.ReadInteger(kMacrosSection, Key("BTColor", number), WindowColour);
    button.FontColor = ini_.ReadInteger(kMacrosSection, Key("BTFColor", number), 0);
    return button;
}

std::vector<MacroButton> MacroFile::ReadRange(int first, int last) const {
    const QString path = ini_.ProfilePath();
    IniDocument doc = IniDocument::Load(path);
    bool changed = false;
    // A missing or empty key is written back with its default, as TIni does.
    const auto value = [&](const QString& key, const QString& defaultValue) {
        const std::optional<QString> stored = doc.Value(kMacrosSection, key);
        if (stored && !stored->isEmpty())
            return *stored;
        doc.SetValue(kMacrosSection, key, defaultValue);
        changed = true;
        return defaultValue;
    };
    const auto integer = [&](const QString& key, int defaultValue) {
        bool ok = false;
        const int number = value(key, QString::number(defaultValue)).toInt(&ok);
        return ok ? number : defaultValue;
    };
    std::vector<MacroButton> buttons;
    for (int number = first; number <= last; ++number) {
        MacroButton button;
        button.Label = value(Key("Label", number), QString());
        button.Text = value(Key("Text", number), QString());
        button.Color = integer(Key("BTColor", number), WindowColour);
        button.FontColor = integer(Key("BTFColor", number), 0);
        buttons.push_back(button);
    }
    QString error;
    if (changed && !doc.Save(path, {}, &error))
        qCWarning(lcData).noquote() << error;
    return buttons;
}

QString MacroFile::ReadText(int number) const {
    return ini_.ReadString(kMacrosSection, Key("Text", number), QString());
}

bool MacroFile::Write(int number, const MacroButton& button) const {
    if (button.Text.size() > MaxText)
        return false;
    return ini_.WriteString(kMacrosSection, Key("Text", number), button.Text) &&
           ini_.WriteString(kMacrosSection, Key("Label", number), button.Label) &&
           ini_.WriteInteger(kMacrosSection, Key("BTFColor", number), button.FontColor) &&
           ini_.WriteInteger(kMacrosSection, Key("BTColor", number), button.Color);
}

QString MacroFile::EditorText(const QString& stored) {
    static const QRegularExpression lineEnd(QStringLiteral("<CR><LF>|<CR>|<LF>"),
                                            QRegularExpression::CaseInsensitiveOption);
    return QString(stored).replace(lineEnd, QStringLiteral("\n"));
}

QString MacroFile::TooLongText(qsizetype storedLength) {
    if (storedLength <= MaxText)
        return {};
    return QStringLiteral("The macro is %1 characters long as stored; at most %2 can be saved.")
        .arg(storedLength)
        .arg(MaxText);
}

QString MacroFile::StoredText(const QString& edited) {
    QString text = edited;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("<CR><LF>"));
}
