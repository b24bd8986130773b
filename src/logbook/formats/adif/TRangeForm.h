#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

// "Select range of operation": all contacts of the log or a date interval,
// and where they go: a file, eQSL or the UARL log (the services take a date
// interval only), or the world map ("Dx Atlas").
class TRangeForm : public QDialog {
    Q_OBJECT
public:
    explicit TRangeForm(QWidget* parent = nullptr);

    QRadioButton* rbAll;
    QRadioButton* rbDate;
    QDateEdit* deFrom;
    QDateEdit* deTo;
    QCheckBox* SendtoAdinffile;
    QCheckBox* SendtoDxAtlas;
    QCheckBox* Savetowwweqslcc;
    QCheckBox* ExporttoUarl;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel

    // With `automatic` the dialog is accepted unseen in its first state (all
    // contacts, to a file); otherwise it is shown modally. The dialog result.
    int ShowRange(bool automatic);

    // The dates of the interval; invalid while empty or when all contacts are chosen.
    QDate FromDate() const;
    QDate ToDate() const;
    // Sets a date edit empty or to a date.
    static void SetDate(QDateEdit& edit, const QDate& date);
    static QDate DateOf(const QDateEdit& edit);

    void rbAllClick();
    void rbDateClick();
    void SendtoAdinffileClick();
    void SendtoDxAtlasClick();
    void SavetowwweqslccClick();
    void ExporttoUarlClick();

private:
    void Uncheck(std::initializer_list<QCheckBox*> boxes);
};
