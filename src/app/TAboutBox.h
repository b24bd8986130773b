#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Help, "About": the program's version and file date, and the credits.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);

    QLabel* lbVersion = nullptr;
    QLabel* LVersion = nullptr;
    QPushButton* OKButton = nullptr;
};
