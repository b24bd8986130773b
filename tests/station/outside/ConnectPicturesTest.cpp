// Each program of the connect button's menu shows a shipped picture of its own.
#include "station/outside/ConnectPictures.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

TEST(ConnectPictures, EveryProgramHasAShippedPictureOfItsOwnAndTheRestThePlainOne) {
    const QString plain = ConnectPictures::ForProgram(QStringLiteral("Mone1"));
    QSet<QString> seen{plain, ConnectPictures::Disconnect()};
    for (const char* item : {"TrueTTy1", "CwSkimmer1", "WSJTX1", "wsjt61", "ROS"}) {
        const QString picture = ConnectPictures::ForProgram(QLatin1String(item));
        EXPECT_FALSE(seen.contains(picture)) << item << " shares " << picture.toStdString();
        seen.insert(picture);
    }
    for (const QString& picture : seen) {
        const QImage image(picture);
        EXPECT_FALSE(image.isNull()) << picture.toStdString();
        EXPECT_LE(image.width(), 32) << picture.toStdString();
    }
    // fldigi's hidden item, an empty choice and an unknown one show the plain picture.
    for (const char* item : {"fldigi1", "", "MixW31"})
        EXPECT_EQ(ConnectPictures::ForProgram(QLatin1String(item)), plain) << item;
    EXPECT_EQ(QFileInfo(plain).fileName(), QStringLiteral("connect.png"));
}
