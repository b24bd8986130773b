#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A JPEG picture of one colour, as a picture service would send it.
inline QByteArray JpegPicture(int width, int height, Qt::GlobalColor colour = Qt::darkGreen) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}
