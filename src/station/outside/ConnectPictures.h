#pragma once

#include <QString>

// The pictures of the outside-program buttons, shipped in the share folder.
namespace ConnectPictures {

// The connect button's picture for the ticked program item (its object
// name); the plain connect picture for "None", fldigi and any other item.
QString ForProgram(const QString& itemName);
// The disconnect button's picture.
QString Disconnect();

} // namespace ConnectPictures
