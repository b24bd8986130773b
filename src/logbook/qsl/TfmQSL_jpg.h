#pragma once

#include <QWidget>

#include <functional>

class FormStorage;
class QFrame;
class QLabel;
class QPushButton;
struct QsoRecord;

// "fmQSL_jpg": a simple electronic card, the operator's picture above a strip
// with the contact of the log grid's current row. "Copy" puts the card on the
// clipboard as a picture, for any painting program to paste.
class TfmQSL_jpg : public QWidget {
    Q_OBJECT
public:
    TfmQSL_jpg(FormStorage& storage, QWidget* parent = nullptr);

    QLabel* Image1;
    QFrame* Panel1;
    QLabel* to_radioLabel2;
    QLabel* DateLabel;
    QLabel* TimeLabel;
    QLabel* MHzLabel;
    QLabel* RstLabel;
    QLabel* ModeLabel;
    QPushButton* Button1;

    // The picture file to open, offering the current one; empty when cancelled.
    std::function<QString(const QString& current)> ChoosePicture;

    QString ShablonFileName() const;
    // Stores the picture's path and shows it at once.
    void SetShablonFileName(const QString& path);
    // The strip follows the log's current row.
    void ShowContact(const QsoRecord& qso);
    // The picture and the strip as one image.
    QImage CardImage();
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadPicture();

    FormStorage& storage_;
};
