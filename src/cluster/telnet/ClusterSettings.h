#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class FormStorage;
class SecretStore;
class TIni;

// The address of the web cluster page: the page "DxSpots.aspx" of the web
// cluster host, asked for a number of spots of one kind.
namespace WebClusterAddress {

struct SpotKind {
    QString Text;
    int RangeCode;
};
const std::array<SpotKind, 7>& SpotKinds();

// On the web cluster's host, or on the page of a typed http or https address.
QString Build(int count, int rangeCode, const QString& typed = {});

// The count and the kind's row read back from an address; a part that is
// missing or holds other characters than digits is left out, and a bad count
// leaves the kind out too.
struct Parts {
    std::optional<int> Count;
    std::optional<int> KindRow;
};
Parts Parse(const QString& address);

} // namespace WebClusterAddress

// What the operator sets up for the DX cluster, read and written under the
// names of ClusterSettingsKeys: the login (its password in the secret store
// only), the mode groups and their switches, the spot age, the web cluster
// address and the band flags of the band table.
struct ClusterSettings {
    QString TelnetLogin;
    QString TelnetPassword;
    QString CWMode;
    QString PhoneMode;
    QString OtherMode;
    bool WWW_DX_CW = true;
    bool WWW_DX_Phone = true;
    bool WWW_DX_Other = true;
    // Caption colours of the three switches (COLORREF), kept beside them.
    qint32 WWW_DX_CWColor = 0;
    qint32 WWW_DX_PhoneColor = 0;
    qint32 WWW_DX_OtherColor = 0;
    int DeleteSpotsOlder = 5;
    QString HttpDxClasterNew;
    bool AutoDisconnectDialUp = false;

    // A password an older settings file holds in the clear moves into the
    // secret store once and leaves the file.
    static ClusterSettings Read(const TIni& ini, const FormStorage& storage, SecretStore& secrets,
                                qint32 textColor = 0);
    // False when a value did not reach its store.
    bool Write(const TIni& ini, FormStorage& storage, SecretStore& secrets) const;

    static QString DefaultWebAddress();
};
