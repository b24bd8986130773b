#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

class EntryPanelLink;

// The QSO panel of the digital-mode window: call, the two reports, name and
// QTH, kept in step with the main window's entry panel, which it writes as
// the operator leaves each field. Hidden in contest mode.
class DigitalQsoPanel : public QWidget {
    Q_OBJECT
public:
    explicit DigitalQsoPanel(EntryPanelLink& entry, QWidget* parent = nullptr);
    ~DigitalQsoPanel() override;

    QLineEdit Callsing1;
    QComboBox Reportsent;
    QToolButton eSentUp;   // eSent_UD
    QToolButton eSentDown;
    QComboBox Reportrcvd;
    QToolButton UpDown1Up; // UpDown1
    QToolButton UpDown1Down;
    QLineEdit edName;
    QLineEdit edQTH;
    QCheckBox cbAddCallsignList;
    QToolButton CallsignListBT;

    // The main window's Calling changed.
    void CallingChanged(const QString& call);
    // Copies the entry panel's call, name, QTH and the reports' first three characters.
    void FillFromEntry();

    // Enter in edQTH: the focus goes to the transmit window.
    std::function<void()> FocusTxWindow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(QComboBox& report, bool up, bool sent);
    void CopyReport(QComboBox& report, bool sent);

    EntryPanelLink& entry_;
};
