#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The reference lists fetched from the internet, one download window each.
enum class ReferenceList { Country, CtyDat, Callbook, Awards, LotwUsers, EqslUsers, Modes, QslManagers };

// What one list's download window needs: where the address and the date of
// the last copy are kept (values of the main window's settings), the
// default address, where the file goes and how it is unpacked.
struct ListDownloadSpec {
    ReferenceList List = ReferenceList::Country;
    QString WindowName;          // the window's settings key, such as "TfmDowloadPrefixTable"
    QString Caption;             // the button's and the menu item's text
    QString UrlSetting;          // "CoutryListURL"
    QString LastModifiedSetting; // "LastmodifiedCoutryList"
    QString DefaultUrl;          // empty where the list server is the operator's to set
    QString Folder;              // under the data folder, "" for the folder itself
    QString FixedName;           // the local name; empty: the address's last segment
    bool Archive = false;        // a zip unpacked into Folder
    QStringList Members;         // the members taken from the archive; empty: every member
    bool HasAutoStart = false;   // the "Autoloading" box
    qint64 MaxBytes = 0;         // a larger reply is refused: none of these lists comes near it

    // The name shown and used for the download: FixedName or the address's last segment.
    QString DownloadName(const QString& url) const;

    static const ListDownloadSpec& Of(ReferenceList list);
    // The country-file publisher's page of the file's revisions.
    static QString CountryFileHistoryPage();
    static const QList<ListDownloadSpec>& All();
};
