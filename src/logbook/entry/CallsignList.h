#pragma once

#include "logbook/entry/CallsignListFile.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

// The stations noted as heard, with the rig frequency they were on and what
// the entry panel knew of them, sorted by frequency. A station is noted again
// on the first row whose frequency begins with the rig's, else whose call
// begins with its call; a row noted by force is locked against later notes
// that are not forced. The column order is the order of a row's texts in
// Callign_list.dat.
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
        OMName,
        OMQTH,
        noEdit,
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
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The lock box of `noEdit` is the one cell the operator changes.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    void Clear();

    // The rows of the file, in its order, and back.
    void SetRecords(std::vector<CallsignListFile::Record> records);
    const std::vector<CallsignListFile::Record>& Records() const { return rows_; }

    // Notes the station; returns the row it went to, -1 when the row was locked.
    int AddToCallsignList(const Station& station, const Rig& rig, bool force);
    // The first row whose Freq begins with the rig's frequency in 10 Hz (a
    // frequency of 0 finds nothing), else whose call begins with the call, else -1.
    int FindRow(const QString& call, qint64 rigHz) const;
    // A row may hold fewer texts than there are columns: the rest are empty.
    QString Value(int row, Column column) const;

    static QString ColumnName(Column column);

private:
    int FindByPrefix(Column column, const QString& text) const;
    void SetValue(CallsignListFile::Record& record, Column column, const QString& text);
    // Keeps the list sorted by frequency after the row changed; its new row.
    int MoveToItsPlace(int row);

    std::vector<CallsignListFile::Record> rows_;
};
