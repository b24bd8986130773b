#include "DataFolder.h"
#include "TAdm.h"
#include "TfmEditNewQso.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c()); // '.' as the decimal separator throughout
    QApplication::setApplicationName(QStringLiteral("VORNIK Zur 3"));

    QString error;
    if (!DataFolder::EnsureSeeded(&error)) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), error);
        return 1;
    }
    TAdm adm(QApplication::arguments());
    SetAdm(&adm);
    TfmEditNewQso window;
    window.show();
    return app.exec();
}
