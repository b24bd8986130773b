#include "digimode/macros/MacroFile.h"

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

QString MacroFile::StoredText(const QString& edited) {
    QString text = edited;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("<CR><LF>"));
}
