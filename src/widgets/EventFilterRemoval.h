#pragma once

class QObject;

// Takes `filter` off the application and off every object below it. Called
// first in the destructor of an object that filters its own widgets' events:
// those widgets are destroyed after the destructor's body, and the events they
// send while going (Destroy, FocusOut, ChildRemoved) must not reach an object
// that is half destroyed.
void RemoveEventFilters(QObject& filter);
