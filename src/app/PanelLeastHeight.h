#pragma once

class QAbstractScrollArea;
class QWidget;

// The height of a view that shows this many rows of a table or lines of a
// text, with its frame, header and horizontal scroll bar; -1 for a view that
// shows neither.
int ViewHeight(const QAbstractScrollArea& view, int lines);

// The least height of a panel placed under the log or in the map area: each of
// its views may shrink to one row or line, and the panel's own layout needs the
// rest.
int PanelLeastHeight(QWidget& panel);
