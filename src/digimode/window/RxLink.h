#pragma once

#include <QString>
#include <QUrl>

// Addresses in received text are outside text: a click opens only web
// addresses, and only through the desktop's URL handler; a file, a script or
// any other scheme is never opened.
namespace RxLink {

// The address in a line of text at a column: the blank-delimited word there
// when it carries a scheme ("http://...", "file:...") or starts with "www.";
// empty otherwise.
QString AddressAt(const QString& line, int column);
// The URL to open for an address: http and https only; "www." is taken as http.
// Invalid for everything else.
QUrl WebUrl(const QString& address);
// Opens the address when it is a web address. False when refused.
bool Open(const QString& address);

} // namespace RxLink
