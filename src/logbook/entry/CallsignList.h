#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

// The stations noted as heard, with the rig frequency they were on and what
// the entry panel knew of them. A station is noted again on the row of the
// same frequency, else of the same call; a row noted by force is locked
// against later notes that are not forced.
class CallsignList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Call,
        Freq,
        Utc,
        Mode,
        Carrier,
        dwFreqHz,
        Speed,
        RxModeOmni,
        noEdit,
        OMName,
        OMQTH,
        mGrid,
        IOTA,
        SQLVia,
        State,
        State1,
        State2,
        State3,
        State4,
        ColumnCount
    };

    // What is noted of a station besides its call and the rig.
    struct Station {
        QString Call;
        QString Utc;
        QString Mode;
        QString Name;
        QString QTH;
        QString Grid;
        QString IOTA;
        QString SQLVia;
        std::array<QString, 5> States; // State, State1 .. State4
    };

    // The rig as it stands: frequency in Hz (0 without a rig) and its mode.
    struct Rig {
        qint64 Hz = 0;
        QString Mode;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Notes the station; returns the row it went to, -1 when the row was locked.
    int AddToCallsignList(const Station& station, const Rig& rig, bool force);
    // The row of the rig's frequency (Freq, in 10 Hz, as exact text), else of
    // the call, else -1.
    int FindRow(const QString& call, qint64 rigHz) const;
    QString Value(int row, Column column) const { return rows_[size_t(row)][column]; }

    static QString ColumnName(Column column);

private:
    std::vector<std::array<QString, ColumnCount>> rows_;
};
