#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

// "S.W.Listening": the listener's own notes (SWL.dat), the lines of the
// current UTC hour in blue and scrolled to the top; a frequency in kHz
// selected in the notes tunes the rig.
class TfmSWListening : public QWidget {
    Q_OBJECT
public:
    // path: SWL.dat; utcHour: the hour of the main window's UTC clock ("14");
    // tuneRig: the rig to a frequency in Hz (does nothing without a rig).
    TfmSWListening(QString path, std::function<QString()> utcHour, std::function<void(qint64)> tuneRig,
                   QWidget* parent = nullptr);

    QPlainTextEdit SWListeningMemo;
    QPushButton SaveBitBtn; // OK
    QPushButton BitBtn2;    // Cancel

    void HighlightCurrentHour();
    void SWListeningMemoSelectionChange();
    void SaveBitBtnClick();

signals:
    // The notes could not be written; the window stays open.
    void SaveFailed(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString path_;
    std::function<QString()> utcHour_;
    std::function<void(qint64)> tuneRig_;
};
