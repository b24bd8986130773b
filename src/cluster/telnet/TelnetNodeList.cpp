#include "cluster/telnet/TelnetNodeList.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

QString TelnetNode::DisplayText() const {
    return Call + QStringLiteral(" -> ") + Host + QStringLiteral(" : ") + Port;
}

namespace TelnetNodeList {

std::vector<TelnetNode> Parse(const QStringList& lines) {
    QStringList sorted = lines;
    for (QString& line : sorted)
        line.remove(QLatin1Char('"'));
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    std::vector<TelnetNode> nodes;
    for (const QString& line : sorted) {
        const QStringList fields = line.split(QLatin1Char(','), Qt::SkipEmptyParts);
        TelnetNode node{fields.value(0).trimmed().left(12), fields.value(1).trimmed().left(50),
                        fields.value(2).trimmed().left(20)};
        if (!node.Host.isEmpty())
            nodes.push_back(node);
    }
    return nodes;
}

std::vector<TelnetNode> Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Parse(TextCodec::Decode(file.readAll()).text.split(QRegularExpression(QStringLiteral("\r?\n"))));
}

std::optional<TelnetNode> FindByHost(const std::vector<TelnetNode>& nodes, const QString& host) {
    const auto found =
        std::find_if(nodes.begin(), nodes.end(), [&host](const TelnetNode& node) { return node.Host == host; });
    if (found == nodes.end())
        return std::nullopt;
    return *found;
}

quint16 PortOf(const TelnetNode& node) {
    bool ok = false;
    const uint port = node.Port.toUInt(&ok);
    return ok && port > 0 && port < 65536 ? quint16(port) : quint16(23);
}

} // namespace TelnetNodeList
