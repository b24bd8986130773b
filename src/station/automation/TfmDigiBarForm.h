#pragma once

#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <vector>

// A row of buttons sharing its width: each takes the row's width divided by
// their number and its height less one; those after the third stand 4 pixels
// further right, and the last ends at the row's right edge.
class DigiBarRow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void AddButton(QPushButton& button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QPushButton*> buttons_;
};

// The CwType button bar: 24 macro buttons in two rows, TX and Pause toggles
// and ESC, each sending its numbered command. While the bar shows, Esc and
// F1 to F12 press its buttons, with Ctrl also 13 to 24.
class TfmDigiBarForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 24;
    static constexpr int EscCode = 0;
    static constexpr int TxOnCode = 111;
    static constexpr int TxOffCode = 110;
    static constexpr int PauseOnCode = 101;
    static constexpr int PauseOffCode = 100;

    explicit TfmDigiBarForm(QWidget* parent = nullptr);
    ~TfmDigiBarForm() override;

    DigiBarRow Row1;
    DigiBarRow Row2;
    QPushButton TX{QStringLiteral("TX")};
    QPushButton Pause{QStringLiteral("Pause")};
    QPushButton ESC{QStringLiteral("ESC")};
    QLineEdit CwTypePathEdit;
    QPushButton SaveCwTypePath{QStringLiteral("Save CwType Path")};

    QPushButton& Button(int number) { return *buttons_[size_t(number - 1)]; }
    // Captions from "Buttons"/"Name<n>" (default "F<n>"), hints from "Cw_Macros"/"Macro<n>".
    void LoadButtons(const QString& iniPath);

signals:
    void Command(int code);
    void PathSaved(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::unique_ptr<QPushButton>> buttons_;
};
