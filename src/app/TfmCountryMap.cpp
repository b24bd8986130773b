/*
 * Shows a country's map picture with a label above it in a window of its own. ShowFor may be
 * called repeatedly: it clears the previous result, asks CountryMapFiles for a choice and shows
 * whatever that returns.
 */
#include "app/TfmCountryMap.h"

#include "app/CountryMapFiles.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

TfmCountryMap::TfmCountryMap(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("fmCountryMap"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    // The layout keeps the window at its size hint, so hiding a label or setting another picture
    // resizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font = Label1->font();
    font.setBold(true);
    font.setPixelSize(16);
    Label1->setFont(font);
    Label1->setStyleSheet(QStringLiteral("background: white;"));
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
    layout->addWidget(Image);
}

void TfmCountryMap::ShowFor(const QString& mainPrefix, const QString& dxccPrefix) {
    setWindowTitle(QString());
    Label1->clear();
    Image->hide();
    Label1->hide();
    const CountryMapFiles::Choice choice = CountryMapFiles::Find(mainPrefix, dxccPrefix);
    // Without a path the picture stays hidden and the title empty; the label alone tells the
    // result.
    if (!choice.PicturePath.isEmpty()) {
        const QPixmap picture(choice.PicturePath);
        setWindowTitle(choice.Caption);
        Image->setPixmap(picture);
        Image->show();
    }
    Label1->setText(choice.Label);
    Label1->setVisible(!choice.Label.isEmpty());
}
