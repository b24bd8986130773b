/*
 * Builds the About box from top to bottom: program name, version, file date, credits and the OK
 * button. Version and date are read from the running executable each time the box is built. The
 * widgets are children of the dialog and are deleted with it.
 */
#include "app/TAboutBox.h"

#include "core/FileHelpers.h"
#include "data/TAdm.h"
#include "widgets/FormTranslator.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    // The box takes the main window's colour.
    if (owner)
        setPalette(owner->palette());
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QApplication::applicationName(), this);
    QFont bold = name->font();
    bold.setBold(true);
    // The name is set 1.4 times as large as the label's own font, so 10 points become 14.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    name->setFont(bold);
    layout->addWidget(name);
    const QString program = QApplication::applicationFilePath();
    lbVersion = new QLabel(GetFileVersionText(program), this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    // The date is the executable's last modification time, shown in the form " ( 31.12.2020
    // 18:05)".
    LVersion =
        new QLabel(QFileInfo(program).lastModified().toString(QStringLiteral(" ( dd.MM.yyyy hh:mm)")), this);
    LVersion->setObjectName(QStringLiteral("LVersion"));
    layout->addWidget(lbVersion);
    layout->addWidget(LVersion);
    auto* credits = new QLabel(QStringLiteral("A station logbook for radio amateurs.\n"
                                              "Country files: Debian's hamradio-files.\n"
                                              "World map outlines: Natural Earth (public domain)."),
                               this);
    credits->setObjectName(QStringLiteral("Panel1"));
    credits->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(credits);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    // Translation comes last because the labels and the button must exist by then. Without the
    // shared data object the English texts stay.
    if (TAdm* adm = Adm())
        FormTranslator::TranslateWindow(adm->Language, adm->ProgramDir, this);
}
