#pragma once

#include <QString>

#include <functional>

class FormStorage;
class QAction;
class QObject;

// A checkable View item of the digital window whose check the window keeps
// between openings: the stored check is applied at once, and every toggle is
// applied and stored.
void KeepViewCheck(QAction& item, FormStorage& storage, bool defaultOn, const std::function<void(bool)>& apply,
                   QObject* context);
