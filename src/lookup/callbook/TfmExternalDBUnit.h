#pragma once

#include "lookup/callbook/ExtCallbookList.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

class FormStorage;
class TfmEditExtCallbook;

// "External databases": the switches of the call-book sources on this
// machine and the ordered list of outside call-book databases kept in
// ExtCallbook.vaz. OK stores the switches; Cancel restores them; the list is
// saved by every close, Cancel included.
class TfmExternalDBUnit : public QDialog {
    Q_OBJECT
public:
    TfmExternalDBUnit(FormStorage& storage, const QString& vazPath, QWidget* parent = nullptr);

    QCheckBox Find_QRZ{QStringLiteral("QRZ CD-ROM  ( x:\\callbk\\callbkc.dat )")};
    QLineEdit QrzCdFolder; // where the CD's folder callbk is, besides the media mount points
    QLineEdit DirectoryEdit1;
    QCheckBox find_RAC{QStringLiteral("RAC CD")};
    QPushButton BitBtn3{QStringLiteral("Test")};
    QLineEdit vfsoftRACPath;
    QCheckBox cbvfsoftRAC{QStringLiteral("VF-Soft Radio Amateur Callbook")};
    QListWidget Memo;
    QPushButton AddCallbook{QStringLiteral("Add...")};
    QPushButton EditCallbook{QStringLiteral("Edit...")};
    QPushButton DeleteCallbook{QStringLiteral("Remove")};
    QCheckBox cbExtCallbook{QStringLiteral("Use external callbooks")};
    QPushButton BitBtn1{QStringLiteral("OK")};
    QPushButton BitBtn2{QStringLiteral("Cancel")};

    // Runs the entry dialog; true on OK. Modal by default; tests answer it.
    std::function<bool(TfmEditExtCallbook& dialog)> ExecEntry;
    // Shows a message (the RAC test's answer, a write error).
    std::function<void(const QString& text)> ShowMessage;

    void AddCallbookClick();
    void EditCallbookClick();
    void DeleteCallbookClick();
    // Drag and drop inside the list: the item at from onto position target.
    bool DropItem(int from, int target);
    void BitBtn3Click();

    const ExtCallbookList& List() const { return list_; }
    // The text the RAC library test shows.
    static QString RacTestText();

    // Cancel (and the window's close button): the switches as stored before.
    void reject() override;
    void done(int result) override;

private:
    void BuildLayout();
    void ReadSettings();
    void WriteSettings();
    void FillList(int current);

    FormStorage& storage_;
    QString vazPath_;
    ExtCallbookList list_;
};
