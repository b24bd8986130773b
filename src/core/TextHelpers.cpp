/*
 * Stateless helpers that leave their arguments alone and return a new value. None reports an
 * error: input that does not fit still gives a result by the rules of the function.
 */
#include "core/TextHelpers.h"

#include "core/ConstantTables.h"

#include <cmath>

QStringList SplitText(const QString& text, QChar delimiter) {
    return text.split(delimiter);
}

QString ChooseText(bool flag, const QString& ifTrue, const QString& ifFalse) {
    return flag ? ifTrue : ifFalse;
}

QString RemoveIllegalFileNameChars(const QString& name) {
    QString result = name;
    for (const QLatin1String character : IllegalFileNameChars)
        result.remove(character);
    return result;
}

QString ExtractAfterLastSlash(const QString& text) {
    // lastIndexOf gives -1 when there is no slash, so the text is then taken from position 0,
    // whole.
    return text.mid(text.lastIndexOf('/') + 1);
}

QString ExtractUrlHost(const QString& url) {
    QString host = url;
    if (host.contains(QLatin1String("http://")))
        host.remove(0, 7);
    const qsizetype slash = host.indexOf('/');
    return slash < 0 ? host : host.left(slash);
}

QByteArray HexToText(const QString& hex) {
    static const QString alphabet = QStringLiteral("0123456789ABCDEF");
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = static_cast<int>(alphabet.indexOf(hex.at(i)));
        const int low = static_cast<int>(alphabet.indexOf(hex.at(i + 1)));
        // An unknown character does not stop the conversion: "G1" gives -1 * 16 + 1 = -15, which
        // the cast wraps to byte 241.
        bytes.append(static_cast<char>(static_cast<unsigned char>(high * 16 + low)));
    }
    return bytes;
}

double RoundToPowerOfTen(int digits, double value) {
    const double factor = std::pow(10.0, digits);
    // nearbyint follows the current rounding mode, by default halves to even: with digits 1, 25
    // becomes 2.5, 2, then 20, while 35 becomes 40.
    return std::nearbyint(value / factor) * factor;
}
