/*
 * Holds the fixed table of downloadable lists and the rule that turns an address into a local file
 * name. All builds the table on first use and hands out the same list afterwards; Of searches it
 * by enumerator. The entries steer ListDownload: where it stores settings, where the file lands,
 * whether it is unpacked and how large it may be.
 */
#include "reference/ListDownloadSpec.h"

#include <QUrl>

// Without a fixed name, the part after the last slash of the address's path is used, leaving out
// any query: a path of "/lists/users.zip" gives "users.zip". A path that is empty or ends in a
// slash has no such part, so the whole trimmed address is returned.
QString ListDownloadSpec::DownloadName(const QString& url) const {
    if (!FixedName.isEmpty())
        return FixedName;
    const QString path = QUrl(url.trimmed()).path();
    const QString last = path.mid(path.lastIndexOf('/') + 1);
    return last.isEmpty() ? url.trimmed() : last;
}

const QList<ListDownloadSpec>& ListDownloadSpec::All() {
    // Built once and kept for the whole run, so references into it stay valid; ListDownload stores
    // one.
    static const QList<ListDownloadSpec> specs = [] {
        QList<ListDownloadSpec> all;
        // Values follow the field order of the struct, and neighbouring strings would swap without
        // a compile error. The setting names are storage keys, spelling included: changing
        // "CoutryListURL" would leave an already stored address unread. The name comes from the
        // address here, while the three members match table names that DownloadCheck knows.
        all.append({ReferenceList::Country,
                    QStringLiteral("TfmDowloadPrefixTable"),
                    QStringLiteral("Update the  Country list from the Internet"),
                    QStringLiteral("CoutryListURL"),
                    QStringLiteral("LastmodifiedCoutryList"),
                    QString(),
                    QStringLiteral("db"),
                    QString(),
                    true,
                    {QStringLiteral("UniqueCalls.xml"), QStringLiteral("CountryDataEx.xml"),
                     QStringLiteral("Province.xml")},
                    true,
                    64LL * 1024 * 1024});
        // The empty folder stands for the data folder itself, though TargetPath takes this list's
        // path from CtyResolver. The limit is 16 * 1024 * 1024 = 16,777,216 bytes.
        all.append({ReferenceList::CtyDat,
                    QStringLiteral("TfmDownloadCTYdat"),
                    QStringLiteral("Update the  Cty.dat from the Internet"),
                    QStringLiteral("CTYdatURL"),
                    QStringLiteral("CTYdat"),
                    QStringLiteral("https://www.country-files.com/cty/old/cty.dat"),
                    QString(),
                    QStringLiteral("cty.dat"),
                    false,
                    {},
                    false,
                    16LL * 1024 * 1024});
        // No members are named, so the whole archive is unpacked. This list has the highest limit,
        // 268,435,456 bytes.
        all.append({ReferenceList::Callbook,
                    QStringLiteral("TfmDowloadCallBookTable"),
                    QStringLiteral("Update the  Callbook list from the Internet"),
                    QStringLiteral("CallBookListURL"),
                    QStringLiteral("LastmodifiedCallBookList"),
                    QString(),
                    QStringLiteral("Callbook"),
                    QString(),
                    true,
                    {},
                    false,
                    256LL * 1024 * 1024});
        // The fixed name keeps the local archive name the same whatever address is set.
        all.append({ReferenceList::Awards,
                    QStringLiteral("TfmDowloadAwards"),
                    QStringLiteral("Update the  Awards list from the Internet"),
                    QStringLiteral("AwardsListURL"),
                    QStringLiteral("LastmodifiedAwardsList"),
                    QString(),
                    QStringLiteral("DownloadAwards"),
                    QStringLiteral("awards.zip"),
                    true,
                    {},
                    false,
                    64LL * 1024 * 1024});
        // The fixed name also selects the call-list test in DownloadCheck, so renaming it there or
        // here alone would lose that test.
        all.append({ReferenceList::LotwUsers,
                    QStringLiteral("TfmDownloadLotWUser"),
                    QStringLiteral("Update the  LotW user list from the Internet"),
                    QStringLiteral("LotWUserListURL"),
                    QStringLiteral("LastmodifiedLotWUserList"),
                    QString(),
                    QStringLiteral("Download"),
                    QStringLiteral("LoTW_Data.txt"),
                    false,
                    {},
                    true,
                    64LL * 1024 * 1024});
        // Shares the "Download" folder with the list above; the differing fixed names keep the two
        // files apart.
        all.append({ReferenceList::EqslUsers,
                    QStringLiteral("TfmDownloadeQSLUser"),
                    QStringLiteral("Update the  eQSLcc user list from the Internet"),
                    QStringLiteral("eQSLUserListURL"),
                    QStringLiteral("LastmodifiedeQSLUserList"),
                    QStringLiteral("https://www.eqsl.cc/qslcard/DownloadedFiles/AGMemberList.txt"),
                    QStringLiteral("Download"),
                    QStringLiteral("AGMemberList.txt"),
                    false,
                    {},
                    true,
                    64LL * 1024 * 1024});
        // A plain XML file, checked as a table with a "Mode" column. Its limit is the lowest,
        // 4,194,304 bytes.
        all.append({ReferenceList::Modes,
                    QStringLiteral("TfmDownloadeModeList"),
                    QStringLiteral("Update the  mode list from the Internet"),
                    QStringLiteral("ModeListURL"),
                    QStringLiteral("LastmodifiedModeList"),
                    QString(),
                    QStringLiteral("db"),
                    QStringLiteral("modes.xml"),
                    false,
                    {},
                    false,
                    4LL * 1024 * 1024});
        // Only the named member is taken from the archive, and it must pass the table check before
        // it replaces the local copy.
        all.append({ReferenceList::QslManagers,
                    QStringLiteral("TfmDowloadManagerTable"),
                    QStringLiteral("Update the  Manager list from the Internet"),
                    QStringLiteral("ManagerlistURL"),
                    QStringLiteral("LastmodifiedManagerList"),
                    QString(),
                    QStringLiteral("db"),
                    QStringLiteral("managerlist.zip"),
                    true,
                    {QStringLiteral("ManagerList.xml")},
                    true,
                    64LL * 1024 * 1024});
        return all;
    }();
    return specs;
}

// Every current enumerator has an entry. One added without an entry would get the first one, the
// country list, instead of an error.
const ListDownloadSpec& ListDownloadSpec::Of(ReferenceList list) {
    for (const ListDownloadSpec& spec : All()) {
        if (spec.List == list)
            return spec;
    }
    return All().front();
}

QString ListDownloadSpec::CountryFileHistoryPage() {
    return QStringLiteral("https://www.country-files.com/cty/history.htm");
}
