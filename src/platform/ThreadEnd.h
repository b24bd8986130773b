#pragma once

class QObject;
class QThread;

// Deletes `worker`, which lives on `thread`, on that thread as it ends, and
// carries out the deleteLater calls its destructor makes (a sound effect
// hands its audio sink to deleteLater, a socket its notifiers). The thread's
// own last flush skips what is posted while it runs, so those would never go.
void DeleteWhenThreadEnds(QThread& thread, QObject* worker);
