#pragma once

#include <QWidget>

class QLabel;

// The country map of the entered call: a picture of the folder "maps" with a
// label naming the files it looked for. It sizes itself to its picture.
class TfmCountryMap : public QWidget {
    Q_OBJECT
public:
    explicit TfmCountryMap(QWidget* owner);

    QLabel* Image = nullptr;
    QLabel* Label1 = nullptr;

    // Shows the picture of the prefixes, or names the missing files.
    void ShowFor(const QString& mainPrefix, const QString& dxccPrefix);
};
