#include "reference/AdoXmlTable.h"

#include "platform/SaveFileCommit.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

const QString kSchemaNs = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kTypeNs = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRowsetNs = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kRowNs = QStringLiteral("#RowsetSchema");

AdoType TypeFromName(const QString& type) {
    const QString t = type.toLower();
    if (t == "int" || t == "i1" || t == "i2" || t == "i4" || t == "i8" || t == "ui1" || t == "ui2" ||
        t == "ui4" || t == "ui8" || t == "boolean")
        return AdoType::Int;
    if (t == "float" || t == "r4" || t == "r8" || t == "number" || t == "fixed.14.4")
        return AdoType::Float;
    if (t == "datetime" || t == "date" || t == "datetime.tz" || t == "time")
        return AdoType::DateTime;
    return AdoType::String;
}

QVariant ParseValue(AdoType type, const QString& text) {
    switch (type) {
    case AdoType::Int: {
        if (text.compare("true", Qt::CaseInsensitive) == 0)
            return -1;
        if (text.compare("false", Qt::CaseInsensitive) == 0)
            return 0;
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case AdoType::Float: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok); // always '.' as separator
        return ok ? QVariant(v) : QVariant();
    }
    case AdoType::DateTime: {
        // "1973-09-17T00:00:00", also plain "1973-09-17"; the time part is dropped.
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case AdoType::String:
        return text;
    }
    return {};
}

QString FormatValue(AdoType type, const QVariant& value) {
    switch (type) {
    case AdoType::Int:
        return QString::number(value.toInt());
    case AdoType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case AdoType::DateTime:
        return value.toDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00");
    case AdoType::String:
        return value.toString();
    }
    return {};
}

void WriteDataType(QXmlStreamWriter& w, const AdoColumn& c) {
    w.writeEmptyElement("s:datatype");
    switch (c.Type) {
    case AdoType::Int:
        w.writeAttribute("dt:type", "int");
        w.writeAttribute("dt:maxLength", "4");
        w.writeAttribute("rs:precision", "10");
        w.writeAttribute("rs:fixedlength", "true");
        break;
    case AdoType::Float:
        w.writeAttribute("dt:type", "float");
        w.writeAttribute("dt:maxLength", "8");
        w.writeAttribute("rs:precision", "15");
        w.writeAttribute("rs:fixedlength", "true");
        break;
    case AdoType::DateTime:
        w.writeAttribute("dt:type", "dateTime");
        w.writeAttribute("rs:dbtype", "variantdate");
        w.writeAttribute("dt:maxLength", "16");
        w.writeAttribute("rs:fixedlength", "true");
        break;
    case AdoType::String:
        w.writeAttribute("dt:type", "string");
        w.writeAttribute("dt:maxLength", QString::number(c.Long ? 536870910 : c.MaxLength));
        if (c.Long)
            w.writeAttribute("rs:long", "true");
        break;
    }
}

} // namespace

AdoXmlTable::AdoXmlTable(QList<AdoColumn> columns) : columns_(std::move(columns)) {}

int AdoXmlTable::ColumnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void AdoXmlTable::SetValue(int row, int column, const QVariant& value) {
    rows_[row][column] = value;
}

void AdoXmlTable::InsertRow(int row) {
    rows_.insert(row, QList<QVariant>(columns_.size()));
}

int AdoXmlTable::AppendRow() {
    rows_.append(QList<QVariant>(columns_.size()));
    return static_cast<int>(rows_.size()) - 1;
}

void AdoXmlTable::WriteTo(QDataStream& out) const {
    out << qint32(columns_.size());
    for (const AdoColumn& column : columns_)
        out << column.Name << qint32(column.Type) << qint32(column.MaxLength) << column.Long;
    out << rows_;
}

bool AdoXmlTable::ReadFrom(QDataStream& in) {
    columns_.clear();
    rows_.clear();
    qint32 count = 0;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        AdoColumn column;
        qint32 type = 0;
        qint32 maxLength = 0;
        in >> column.Name >> type >> maxLength >> column.Long;
        column.Type = static_cast<AdoType>(type);
        column.MaxLength = maxLength;
        columns_.append(column);
    }
    in >> rows_;
    const bool whole = in.status() == QDataStream::Ok &&
                       std::all_of(rows_.cbegin(), rows_.cend(), [this](const QList<QVariant>& row) {
                           return row.size() == columns_.size();
                       });
    if (!whole) {
        columns_.clear();
        rows_.clear();
    }
    return whole;
}

bool AdoXmlTable::Read(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    return ReadFromBytes(file.readAll(), error);
}

bool AdoXmlTable::ReadFromBytes(const QByteArray& xml, QString* error) {
    columns_.clear();
    rows_.clear();
    QXmlStreamReader r(xml);
    // Attribute names of rows can differ from the column names (rs:name).
    QList<QString> attributeNames;
    int currentColumn = -1;
    int skipDepth = 0; // inside rs:delete or rs:original rows are not current data
    bool inData = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto ns = r.namespaceUri();
            const auto name = r.name();
            if (ns == kSchemaNs && name == u"AttributeType") {
                AdoColumn c;
                c.Name = r.attributes().value(kRowsetNs, "name").toString();
                const QString attr = r.attributes().value("name").toString();
                if (c.Name.isEmpty())
                    c.Name = attr;
                columns_.append(c);
                attributeNames.append(attr);
                currentColumn = static_cast<int>(columns_.size()) - 1;
            } else if (ns == kSchemaNs && name == u"datatype" && currentColumn >= 0) {
                const auto a = r.attributes();
                AdoColumn& c = columns_[currentColumn];
                c.Type = TypeFromName(a.value(kTypeNs, "type").toString());
                const int maxLength = a.value(kTypeNs, "maxLength").toInt();
                c.Long = a.value(kRowsetNs, "long").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                if (c.Type == AdoType::String)
                    c.MaxLength = c.Long ? 255 : (maxLength > 0 ? maxLength : 255);
            } else if (ns == kRowsetNs && name == u"data") {
                inData = true;
            } else if (ns == kRowsetNs && (name == u"delete" || name == u"original")) {
                ++skipDepth;
            } else if (ns == kRowNs && name == u"row" && inData && skipDepth == 0) {
                QList<QVariant> row(columns_.size());
                const auto attrs = r.attributes();
                for (const auto& a : attrs) {
                    if (!a.namespaceUri().isEmpty())
                        continue;
                    const int i = static_cast<int>(attributeNames.indexOf(a.name().toString()));
                    if (i >= 0)
                        row[i] = ParseValue(columns_[i].Type, a.value().toString());
                }
                rows_.append(std::move(row));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (r.namespaceUri() == kSchemaNs && r.name() == u"AttributeType")
                currentColumn = -1;
            else if (r.namespaceUri() == kRowsetNs && (r.name() == u"delete" || r.name() == u"original"))
                --skipDepth;
            else if (r.namespaceUri() == kRowsetNs && r.name() == u"data")
                inData = false;
        }
    }
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("XML error at line %1: %2").arg(r.lineNumber()).arg(r.errorString());
        columns_.clear();
        rows_.clear();
        return false;
    }
    if (columns_.isEmpty()) {
        if (error)
            *error = QStringLiteral("No recordset schema in the file");
        return false;
    }
    return true;
}

QByteArray AdoXmlTable::ToBytes() const {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartElement("xml");
    w.writeAttribute("xmlns:s", kSchemaNs);
    w.writeAttribute("xmlns:dt", kTypeNs);
    w.writeAttribute("xmlns:rs", kRowsetNs);
    w.writeAttribute("xmlns:z", kRowNs);
    w.writeStartElement("s:Schema");
    w.writeAttribute("id", "RowsetSchema");
    w.writeStartElement("s:ElementType");
    w.writeAttribute("name", "row");
    w.writeAttribute("content", "eltOnly");
    w.writeAttribute("rs:updatable", "true");
    for (int i = 0; i < columns_.size(); ++i) {
        const AdoColumn& c = columns_[i];
        w.writeStartElement("s:AttributeType");
        w.writeAttribute("name", c.Name);
        w.writeAttribute("rs:number", QString::number(i + 1));
        w.writeAttribute("rs:nullable", "true");
        w.writeAttribute("rs:writeunknown", "true");
        WriteDataType(w, c);
        w.writeEndElement();
    }
    w.writeEmptyElement("s:extends");
    w.writeAttribute("type", "rs:rowbase");
    w.writeEndElement(); // ElementType
    w.writeEndElement(); // Schema
    w.writeStartElement("rs:data");
    for (const auto& row : rows_) {
        w.writeEmptyElement("z:row");
        for (int i = 0; i < columns_.size(); ++i) {
            const QVariant& v = row[i];
            if (!v.isValid() || v.isNull())
                continue;
            w.writeAttribute(columns_[i].Name, FormatValue(columns_[i].Type, v));
        }
    }
    w.writeEndElement(); // rs:data
    w.writeEndElement(); // xml
    w.writeEndDocument();
    return out;
}

bool AdoXmlTable::Write(const QString& path, QString* error) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ToBytes()) < 0) {
        if (error)
            *error = CannotWriteText(path, file.errorString());
        return false;
    }
    return CommitSaveFile(file, error);
}
