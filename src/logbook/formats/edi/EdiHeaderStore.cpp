#include "logbook/formats/edi/EdiHeaderStore.h"

#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kRoot = QStringLiteral("ediformat");
const QString kHeader = QStringLiteral("REG1TEST");

} // namespace

EdiHeaderStore EdiHeaderStore::Defaults() {
    EdiHeaderStore store;
    for (const char* name : {"TName", "TDate", "PCall", "PWWLo", "PExch", "PAdr1", "PAdr2", "PSect", "PBand",
                             "PClub", "RName", "RCall", "RAdr1", "RAdr2", "RPoCo", "RCity", "RCoun", "RPhon",
                             "RHBBS", "MOpe1"})
        store.items_.append({QString::fromLatin1(name), QString()});
    const auto add = [&store](const char* name, const QString& text, int blanks) {
        store.items_.append({QString::fromLatin1(name), text + QString(blanks, QLatin1Char(' '))});
    };
    for (const char* name : {"MOpe2", "MOpe3", "MOpe4", "MOpe5"})
        add(name, QString(), 24);
    add("STXEq", QString(), 22);
    add("SPowe", QString(), 22);
    add("SRXEq", QString(), 18);
    add("SAnte", QString(), 14);
    add("SAntH", QString(), 18);
    add("CQSOs", QStringLiteral("0;0"), 21);
    add("CQSOP", QStringLiteral("0"), 23);
    add("CWWLs", QStringLiteral("0;0;0"), 19);
    add("CWWLB", QStringLiteral("0"), 0);
    add("CExcs", QStringLiteral("0;0;0"), 0);
    add("CExcB", QStringLiteral("0"), 0);
    add("CDXCs", QStringLiteral("0;0;0"), 19);
    add("CDXCB", QStringLiteral("0"), 0);
    add("CToSc", QStringLiteral("0"), 23);
    add("CODXC", QString(), 24);
    return store;
}

bool EdiHeaderStore::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    QList<Item> items;
    QString rootText;
    bool inHeader = false;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (!sawRoot) {
                sawRoot = xml.name() == kRoot;
                if (!sawRoot)
                    return false;
            } else if (!inHeader && xml.name() == kHeader) {
                inHeader = true;
            } else if (inHeader) {
                const QString name = xml.name().toString();
                items.append({name, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
            }
        } else if (xml.isEndElement() && xml.name() == kHeader) {
            inHeader = false;
        } else if (xml.isCharacters() && !inHeader && sawRoot && !xml.isWhitespace()) {
            rootText += xml.text();
        }
    }
    if (xml.hasError())
        return false;
    items_ = items;
    rootText_ = rootText.trimmed();
    return true;
}

bool EdiHeaderStore::Save(const QString& path, QString* error) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = CannotWriteText(path, file.errorString());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    if (!rootText_.isEmpty())
        xml.writeCharacters(rootText_);
    xml.writeStartElement(kHeader);
    for (const Item& item : items_)
        xml.writeTextElement(item.Name, item.Value);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError()) {
        file.cancelWriting();
        if (error)
            *error = CannotWriteText(path, file.errorString());
        return false;
    }
    return CommitSaveFile(file, error);
}

QString EdiHeaderStore::Value(const QString& name) const {
    for (const Item& item : items_)
        if (item.Name == name)
            return item.Value;
    return {};
}

void EdiHeaderStore::SetValue(const QString& name, const QString& value) {
    for (Item& item : items_)
        if (item.Name == name) {
            item.Value = value;
            return;
        }
    items_.append({name, value});
}
