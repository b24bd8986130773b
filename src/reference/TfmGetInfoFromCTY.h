#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class CtyResolver;

// "Get info from CTY.dat": shows what the country file answers for a call and
// leads to the file and its update. Stays on top; frees itself when closed.
class TfmGetInfoFromCTY : public QWidget {
    Q_OBJECT
public:
    explicit TfmGetInfoFromCTY(const CtyResolver& resolver, QWidget* owner = nullptr);

    // The open window, or null.
    static TfmGetInfoFromCTY* Instance();
    // Opens the window (or raises the open one) over the global table with `callsign`.
    static TfmGetInfoFromCTY* Open(QWidget* owner, const QString& callsign);

    // The memo text for a call: six lines, or empty when the file has no answer.
    static QString InfoText(const CtyResolver& resolver, const QString& callsign,
                            QString* searchText = nullptr);

    QLineEdit* Calling = nullptr;
    QToolButton* CallingButton = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // open the file at the entity
    QToolButton* SpeedButton2 = nullptr; // update from the internet
    QTimer* Timer1 = nullptr;

    QString SearchText() const { return searchText_; }

public slots:
    void ShowInfo();
    void OpenCtyFile();
    void UpdateCtyFile();
    void Timer1Timer();

private:
    const CtyResolver& resolver_;
    QString searchText_;
    static QPointer<TfmGetInfoFromCTY> instance_;
};
