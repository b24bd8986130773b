#pragma once

#include <QLabel>
#include <QWidget>

// The start-up picture with the program's version and a progress line.
// Shown before anything else and closed when the start-up is done.
class TFmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFmSplash(QWidget* parent = nullptr);
    ~TFmSplash() override;

    // Version of the program, date of the program file, progress line.
    QLabel lbVersion;
    QLabel LVersion;
    QLabel InfoLabel;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
};

// The one splash window of the run; null when there is none.
TFmSplash* FmSplash();
void SetFmSplash(TFmSplash* splash);
