#pragma once

#include "logbook/grid/QslColorSettings.h"
#include "logbook/grid/QslRowFlags.h"

#include <QVariant>

#include <optional>

// How a cell of a log grid is coloured by the QSL state of its row. Works on
// column field names ("CallSign", "QSL", ...) and COLORREF colours, so the
// rules can be checked without a widget.
class QslCellStyle {
public:
    // gridColor is the grid's background, textColor its text (COLORREF; -1 for none).
    QslCellStyle(const QslColorSettings& settings, int gridColor, int textColor = -1);

    // The background of a cell that is not selected; nothing when the row is not coloured.
    std::optional<int> Background(const QslRowFlags& row, const QString& column) const;
    // The call sign of a contact whose country is no longer valid is struck out.
    bool StrikeOut(const QslRowFlags& row, const QString& column) const;
    // What a grid model answers for the cell's Qt::BackgroundRole (a brush:
    // the QSL colour, else the grid colour, so the rows take the grid's
    // background whatever a style sheet says), Qt::ForegroundRole (the grid's
    // text colour where it is readable on that background, else black or
    // white) and Qt::FontRole (a struck-out font); nothing for any other role.
    QVariant RoleData(const QslRowFlags& row, const QString& column, int role) const;
    // The colour to paint for a configured colour: the grid colour stands in for the transparent one.
    int QslCellColor(int color) const;

private:
    int NewSchemeColor(const QslRowFlags& row, const QString& column) const;
    int OlderSchemeColor(const QslRowFlags& row, const QString& column) const;
    int SentStateColor(const QString& qslSentAdv, int color) const;

    QslColorSettings settings_;
    int gridColor_;
    int textColor_;
};
