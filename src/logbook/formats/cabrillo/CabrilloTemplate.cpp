#include "logbook/formats/cabrillo/CabrilloTemplate.h"

#include "platform/IniDocument.h"

#include <QFileInfo>

namespace {

const QString kLabel = QStringLiteral("Label");
const QString kMemo = QStringLiteral("Memo");
const QString kBlank = QStringLiteral("{!}");
// The notes always have this many lines in the file, blank ones as one blank.
constexpr int kNoteLines = 6;

QString Numbered(const char* key, int index) {
    return QString::fromLatin1(key) + QString::number(index + 1);
}

} // namespace

const QStringList& CabrilloTemplate::FieldNames() {
    static const QStringList names{"FREQ",     "MODE",  "QSO_DATE", "TIME_ON", "OPERATOR", "RST_SENT",
                                   "STX",      "CALL",  "RST_RCVD", "SRX",     "NOTES"};
    return names;
}

CabrilloTemplate CabrilloTemplate::Defaults() {
    static constexpr std::array<int, kFields> kPositions{40, 88, 112, 200, 240, 352, 384, 440, 552, 584, 632};
    CabrilloTemplate layout;
    for (int i = 0; i < kFields; ++i)
        layout.Columns[i] = {i != NOTES, kPositions[i]};
    return layout;
}

CabrilloTemplate CabrilloTemplate::Load(const QString& path) {
    CabrilloTemplate layout = Defaults();
    if (!QFileInfo(path).isFile())
        return layout;
    const IniDocument ini = IniDocument::Load(path);
    for (int i = 0; i < kFields; ++i) {
        const std::optional<QString> visible = ini.Value(kLabel, Numbered("LabelVisible", i));
        const std::optional<QString> pos = ini.Value(kLabel, Numbered("LabelPos", i));
        bool number = false;
        const int left = pos ? pos->toInt(&number) : 0;
        layout.Columns[i].Visible = !visible || visible->isEmpty() || visible->toInt() != 0 ||
                                    visible->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        layout.Columns[i].Pos = number ? std::max(0, left) : (i + 1) * 32;
    }
    for (int line = 0; line < kNoteLines; ++line) {
        const std::optional<QString> text = ini.Value(kMemo, Numbered("Line", line));
        layout.Notes << (text ? QString(*text).replace(kBlank, QStringLiteral(" ")) : QString());
    }
    // Lines that held a single blank are empty notes.
    while (!layout.Notes.isEmpty() && layout.Notes.constLast().trimmed().isEmpty())
        layout.Notes.removeLast();
    return layout;
}

bool CabrilloTemplate::Save(const QString& path, QString* error) const {
    IniDocument ini = IniDocument::Load(path);
    for (int i = 0; i < kFields; ++i) {
        ini.SetValue(kLabel, Numbered("LabelVisible", i), Columns[i].Visible ? QStringLiteral("1") : QStringLiteral("0"));
        ini.SetValue(kLabel, Numbered("LabelPos", i), QString::number(Columns[i].Pos));
    }
    ini.RemoveSection(kMemo);
    const qsizetype lines = std::max<qsizetype>(kNoteLines, Notes.size());
    for (qsizetype line = 0; line < lines; ++line) {
        const QString text = line < Notes.size() && !Notes.at(line).isEmpty() ? Notes.at(line) : QStringLiteral(" ");
        ini.SetValue(kMemo, Numbered("Line", int(line)), QString(text).replace(QLatin1Char(' '), kBlank));
    }
    return ini.Save(path, {}, error);
}
