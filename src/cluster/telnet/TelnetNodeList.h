#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One cluster node of nodelist.dat.
struct TelnetNode {
    QString Call;
    QString Host;
    QString Port;

    // "Call -> Host : Port", as the node field shows it.
    QString DisplayText() const;
    bool operator==(const TelnetNode&) const = default;
};

// The node list: one node a line, "call,host,port". Double quotes are removed
// and a run of commas is one separator, so no field is empty; lines are taken
// sorted without regard to case. A line without a host is no node.
namespace TelnetNodeList {

std::vector<TelnetNode> Parse(const QStringList& lines);
// A missing or unreadable file gives no nodes.
std::vector<TelnetNode> Load(const QString& path);
std::optional<TelnetNode> FindByHost(const std::vector<TelnetNode>& nodes, const QString& host);
quint16 PortOf(const TelnetNode& node); // 23 when the port is no number

} // namespace TelnetNodeList
