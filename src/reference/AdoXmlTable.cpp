/*
 * Converts a table of typed columns and rows between memory and two stored forms, the XML of ADO
 * recordsets and a compact binary one. ReadFromBytes streams through the schema and then the rows,
 * turning attributes into values by their column's type, and ToBytes walks the same structure the
 * other way. ParseValue and FormatValue are the two halves of that conversion, so a change in one
 * needs its match in the other. ToBinary and ReadBinary likewise must name the same fields in the
 * same order, as the binary form carries no field names.
 */
#include "reference/AdoXmlTable.h"

#include "platform/SaveFileCommit.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstring>

namespace {

// Elements are recognised by these URIs on reading, so a file may use other prefixes; ToBytes
// binds them to the fixed prefixes s, dt, rs and z.
const QString kSchemaNs = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kTypeNs = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRowsetNs = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kRowNs = QStringLiteral("#RowsetSchema");

// The name is lowered first, so the "dateTime" that WriteDataType puts out is found as "datetime".
// An unlisted or empty name falls back to String, which keeps the text as it stands.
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

// Text that does not fit its type gives an invalid QVariant, the table's null, instead of failing
// the whole read.
QVariant ParseValue(AdoType type, const QString& text) {
    switch (type) {
    case AdoType::Int: {
        // Booleans share the Int kind, with true held as -1. "True" is thus read as -1 and later
        // written as "-1", which reads back as the same number.
        if (text.compare("true", Qt::CaseInsensitive) == 0)
            return -1;
        if (text.compare("false", Qt::CaseInsensitive) == 0)
            return 0;
        bool ok = false;
        // Text outside the range of int also clears ok: "3000000000" becomes null, not a wrapped
        // number.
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

// Expects a value that is not null, since a null Int would come out as "0"; ToBytes skips nulls
// before calling.
QString FormatValue(AdoType type, const QVariant& value) {
    switch (type) {
    case AdoType::Int:
        return QString::number(value.toInt());
    case AdoType::Float:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as "0.3",
        // not "0.30000000000000004". Digits beyond the fifteenth are lost in the XML, while the
        // binary form keeps the double bit for bit.
        return QString::number(value.toDouble(), 'g', 15);
    case AdoType::DateTime:
        // ParseValue keeps the date alone, so midnight is added to restore the full form: 17
        // September 1973 becomes "1973-09-17T00:00:00".
        return value.toDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00");
    case AdoType::String:
        return value.toString();
    }
    return {};
}

// The stream writer holds an empty element open until something else is written, so the attributes
// below still land on s:datatype. No other element may be started in between.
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
        // A Long column writes this fixed number whatever its MaxLength, and ReadFromBytes gives
        // such a column 255 without looking at the number.
        w.writeAttribute("dt:maxLength", QString::number(c.Long ? 536870910 : c.MaxLength));
        if (c.Long)
            w.writeAttribute("rs:long", "true");
        break;
    }
}

// The binary form of a table: counts and numbers in the machine's byte order
// (a copy is read only where it was written), text as UTF-8, each value
// behind a tag byte naming its kind.
enum class ValueTag : quint8 { Null, Int, Double, Text, NullText, Date, NullDate, Other };

class BinaryWriter {
public:
    // Copies the raw bytes of the value, so T must be a plain number type. Callers name T where
    // the width matters, because BinaryReader has to ask for exactly the same width.
    template <typename T> void Number(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // Counts take four bytes, so they must stay below 4294967296.
    void Count(qsizetype count) { Number<quint32>(static_cast<quint32>(count)); }
    // The count in front is of UTF-8 bytes, not characters: "é" is one character but is stored as
    // count 2 and two bytes.
    void Text(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        Count(utf8.size());
        bytes_.append(utf8);
    }
    // The tag follows the kind the QVariant really holds, not the column's type, so a value that
    // differs from its column comes back unchanged.
    void Value(const QVariant& value) {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            Tag(ValueTag::Null);
            return;
        case QMetaType::Int:
            Tag(ValueTag::Int);
            Number<qint32>(value.toInt());
            return;
        case QMetaType::Double:
            Tag(ValueTag::Double);
            Number<double>(value.toDouble());
            return;
        case QMetaType::QString: {
            const QString text = value.toString();
            // A null string and an empty one compare equal in Qt, so a tag of its own is needed to
            // bring back the null one as null.
            Tag(text.isNull() ? ValueTag::NullText : ValueTag::Text);
            if (!text.isNull())
                Text(text);
            return;
        }
        case QMetaType::QDate: {
            const QDate date = value.toDate();
            Tag(date.isValid() ? ValueTag::Date : ValueTag::NullDate);
            if (date.isValid())
                Number<qint64>(date.toJulianDay());
            return;
        }
        default: {
            // Kinds the files do not hold, kept whole all the same.
            QByteArray other;
            // The stream version is pinned here and in BinaryReader::Value, so both sides agree on
            // the encoding whichever Qt 6 library runs them. The size goes in front so that the
            // reader can take the block in one step.
            QDataStream stream(&other, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_6_0);
            stream << value;
            Tag(ValueTag::Other);
            Count(other.size());
            bytes_.append(other);
        }
        }
    }
    const QByteArray& Bytes() const { return bytes_; }

private:
    void Tag(ValueTag tag) { Number<quint8>(static_cast<quint8>(tag)); }
    QByteArray bytes_;
};

// Reads what BinaryWriter wrote; past the end or on an unknown tag it stops
// and Ok() turns false.
class BinaryReader {
public:
    // Keeps pointers into the bytes and copies nothing, so the caller's buffer must stay alive and
    // unchanged while the reader is in use.
    explicit BinaryReader(QByteArrayView bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == end_; }

    template <typename T> T Number() {
        // A failed read returns zero, which looks like real data; callers have to ask Ok() before
        // they rely on it.
        T value{};
        // Copied with memcpy because numbers are not aligned: a double behind its one-byte tag may
        // start at any address.
        if (const char* from = Take(sizeof value))
            std::memcpy(&value, from, sizeof value);
        return value;
    }
    qsizetype Count() { return Number<quint32>(); }
    // Equal texts (countries, continents, zones repeat on thousands of rows)
    // share one string: a table reads with a fraction of the allocations.
    QString Text() {
        const qsizetype size = Count();
        const char* from = Take(size);
        if (!from)
            return QString();
        const QByteArrayView bytes(from, size);
        // The lookup uses a view of the raw bytes, so a text seen before is returned without
        // decoding or allocating. Only the first occurrence is decoded and stored.
        const auto known = texts_.constFind(bytes);
        if (known != texts_.constEnd())
            return *known;
        const QString text = QString::fromUtf8(bytes);
        texts_.insert(bytes, text);
        return text;
    }
    QVariant Value() {
        // With no byte left, Number gives 0, which is the Null tag. The result then looks like a
        // stored null, and Ok() alone tells the two apart.
        switch (static_cast<ValueTag>(Number<quint8>())) {
        case ValueTag::Null:
            return {};
        case ValueTag::Int:
            return Number<qint32>();
        case ValueTag::Double:
            return Number<double>();
        case ValueTag::Text:
            return Text();
        case ValueTag::NullText:
            return QString();
        case ValueTag::Date:
            return QDate::fromJulianDay(Number<qint64>());
        case ValueTag::NullDate:
            return QDate();
        case ValueTag::Other: {
            const qsizetype size = Count();
            const char* from = Take(size);
            if (!from)
                return {};
            // fromRawData does not copy, which is enough here: the stream is finished with before
            // the caller's bytes can go away.
            QDataStream stream(QByteArray::fromRawData(from, size));
            stream.setVersion(QDataStream::Qt_6_0);
            QVariant value;
            stream >> value;
            // Combined with the earlier state, so a good stream cannot turn an earlier failure
            // back into success.
            ok_ = ok_ && stream.status() == QDataStream::Ok;
            return value;
        }
        }
        ok_ = false;
        return {};
    }

private:
    // The one place that moves the position, so every read is bounds-checked here. With 3 bytes
    // left, a request for 4 fails and moves nothing. The failure sticks: a later request for 1
    // byte is refused too, although it would fit.
    const char* Take(qsizetype size) {
        // Compares the size with what remains instead of adding it to the pointer, since a huge
        // count from damaged bytes would form an address beyond the buffer.
        if (!ok_ || size < 0 || end_ - at_ < size) {
            ok_ = false;
            return nullptr;
        }
        const char* from = at_;
        at_ += size;
        return from;
    }

    const char* at_;
    const char* end_;
    bool ok_ = true;
    // Views into the bytes being read, which outlive the reader.
    QHash<QByteArrayView, QString> texts_;
};

} // namespace

AdoXmlTable::AdoXmlTable(QList<AdoColumn> columns) : columns_(std::move(columns)) {}

// A linear search; where names differ in case alone, the first column wins.
int AdoXmlTable::ColumnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Row and column must exist. The value is not checked against the column's type; FormatValue
// converts it when the XML is written.
void AdoXmlTable::SetValue(int row, int column, const QVariant& value) {
    rows_[row][column] = value;
}

void AdoXmlTable::InsertRow(int row) {
    // A new row gets one invalid QVariant per column, because Value and ToBytes index rows by
    // column number without checking their length.
    rows_.insert(row, QList<QVariant>(columns_.size()));
}

int AdoXmlTable::AppendRow() {
    rows_.append(QList<QVariant>(columns_.size()));
    return static_cast<int>(rows_.size()) - 1;
}

// Layout: column count, then name, type, maximum length and long flag of each column, then the row
// count, and for each row its value count and tagged values.
QByteArray AdoXmlTable::ToBinary() const {
    BinaryWriter out;
    out.Count(columns_.size());
    for (const AdoColumn& column : columns_) {
        out.Text(column.Name);
        out.Number<qint32>(static_cast<qint32>(column.Type));
        out.Number<qint32>(column.MaxLength);
        out.Number<quint8>(column.Long ? 1 : 0);
    }
    out.Count(rows_.size());
    for (const QList<QVariant>& row : rows_) {
        // Repeats the column count for each row, which gives ReadBinary a check at every row start
        // that it is still in step.
        out.Count(row.size());
        for (const QVariant& value : row)
            out.Value(value);
    }
    return out.Bytes();
}

// The old contents go first, whatever the outcome. Empty input fails at the first count, while a
// table without columns or rows is eight zero bytes and reads as whole.
bool AdoXmlTable::ReadBinary(QByteArrayView bytes) {
    columns_.clear();
    rows_.clear();
    BinaryReader in(bytes);
    const qsizetype columns = in.Count();
    for (qsizetype i = 0; i < columns && in.Ok(); ++i) {
        AdoColumn column;
        column.Name = in.Text();
        column.Type = static_cast<AdoType>(in.Number<qint32>());
        column.MaxLength = in.Number<qint32>();
        column.Long = in.Number<quint8>() != 0;
        columns_.append(column);
    }
    const qsizetype rows = in.Count();
    if (in.Ok())
        rows_.reserve(rows);
    for (qsizetype r = 0; r < rows && in.Ok(); ++r) {
        const qsizetype values = in.Count();
        // Leaving here keeps rows_ shorter than the announced count, and that makes the test after
        // the loop fail: if row 3 of 5 is out of step, 2 rows are held and the table is refused.
        if (values != columns_.size())
            break;
        QList<QVariant> row(values);
        for (QVariant& value : row)
            value = in.Value();
        rows_.append(std::move(row));
    }
    // A table that ends early or carries bytes after its end is not the one written.
    const bool whole = in.Ok() && in.AtEnd() && rows_.size() == rows && columns_.size() == columns;
    if (!whole) {
        columns_.clear();
        rows_.clear();
    }
    return whole;
}

// A file that cannot be opened leaves the table as it was; once ReadFromBytes starts, the old
// contents are gone.
bool AdoXmlTable::Read(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    return ReadFromBytes(file.readAll(), error);
}

// A single forward pass without a document tree. Each row is sized and typed by the columns met so
// far, so the schema has to come before the data.
bool AdoXmlTable::ReadFromBytes(const QByteArray& xml, QString* error) {
    columns_.clear();
    rows_.clear();
    QXmlStreamReader r(xml);
    // Attribute names of rows can differ from the column names (rs:name).
    QList<QString> attributeNames;
    // Ties a datatype element to the AttributeType around it; -1 means outside of one, where a
    // datatype is ignored.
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
                // With name="c1" and rs:name="City" the column is called "City", while rows carry
                // the attribute c1. Both lists grow together, so one index serves for both.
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
                // A column without a datatype element never gets here and stays the String of
                // AdoColumn's defaults.
                c.Type = TypeFromName(a.value(kTypeNs, "type").toString());
                const int maxLength = a.value(kTypeNs, "maxLength").toInt();
                c.Long = a.value(kRowsetNs, "long").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                // A missing or unreadable maxLength arrives as 0 and becomes 255; "50" gives 50.
                // Other kinds keep the default, as the field has meaning for strings alone.
                if (c.Type == AdoType::String)
                    c.MaxLength = c.Long ? 255 : (maxLength > 0 ? maxLength : 255);
            } else if (ns == kRowsetNs && name == u"data") {
                inData = true;
            } else if (ns == kRowsetNs && (name == u"delete" || name == u"original")) {
                // A depth rather than a flag, so that leaving an inner element does not end the
                // skipping begun by an outer one.
                ++skipDepth;
            } else if (ns == kRowNs && name == u"row" && inData && skipDepth == 0) {
                // Starts with nulls, so a column whose attribute is absent simply stays null.
                QList<QVariant> row(columns_.size());
                const auto attrs = r.attributes();
                for (const auto& a : attrs) {
                    if (!a.namespaceUri().isEmpty())
                        continue;
                    // XML names are case-sensitive, so this match is exact, unlike ColumnIndex.
                    // Attributes the schema does not know are dropped.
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
    // Also reached when the input breaks off midway; the rows gathered by then are discarded, so a
    // caller never gets part of a table.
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

// Prefixes are written as part of the names and bound by the xmlns attributes, which must directly
// follow the root's start tag, before any child element closes it.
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
            // Nulls are left out altogether, as an absent attribute is how ReadFromBytes
            // recognises them. An empty string is written, and so stays distinct from null.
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
    // QSaveFile writes to a temporary file. Returning without a commit discards it, so a failed
    // write leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(ToBytes()) < 0) {
        if (error)
            *error = CannotWriteText(path, file.errorString());
        return false;
    }
    return CommitSaveFile(file, error);
}
