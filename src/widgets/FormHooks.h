#pragma once

class QWidget;

// Called by the creation of many windows; a hook point with nothing to do.
inline void FormCreateHook(QWidget& /*form*/) {}
