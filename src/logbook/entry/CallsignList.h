#pragma once

#include "logbook/entry/CallsignListFile.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <optional>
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
        // The name, QTH, locator, IOTA, QSL via and states are written.
        bool WithDetails = true;
    };

    // The rig as it stands: frequency in Hz (0 without a rig) and its mode.
    struct Rig {
        qint64 Hz = 0;
        QString Mode;
    };

    // Where a station was heard: Freq in 10 Hz (found by it), the rig's dial in
    // Hz, the engine's audio carrier in Hz and speed in a digital mode ("0"
    // otherwise), the rig's mode value.
    struct Tuning {
        qint64 TenHz = 0;
        qint64 DialHz = 0;
        QString Carrier = QStringLiteral("0");
        QString Speed = QStringLiteral("0");
        QString RigMode;
    };
    // The rig alone: Freq is its frequency / 10, no carrier or speed.
    static Tuning RigTuning(const Rig& rig);

    // What a clicked row brings back while the digital-mode window is open.
    struct DigitalRecall {
        QString Mode;                // the engine's mode (or a rig mode)
        qint64 RigHz = 0;            // 0: the rig stays where it is
        std::optional<double> Speed; // of channel 0; none keeps the current one
        std::optional<int> RigMode;
        std::optional<int> Carrier; // of channel 0, likewise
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
    int AddHeard(const Station& station, const Tuning& tuning, bool force);
    // fskOnDigitalRig: FSK keyed through the port while the rig is in DIG_U or
    // DIG_L, so the rig goes to Freq; otherwise to dwFreqHz, or to windowDialHz
    // when that is not a number.
    DigitalRecall RecallDigital(int row, bool fskOnDigitalRig, qint64 windowDialHz) const;
    // The first row whose Freq begins with the rig's frequency in 10 Hz (a
    // frequency of 0 finds nothing), else whose call begins with the call, else -1.
    int FindRow(const QString& call, qint64 rigHz) const;
    // A row may hold fewer texts than there are columns: the rest are empty.
    QString Value(int row, Column column) const;

    static QString ColumnName(Column column);

private:
    int FindByPrefix(Column column, const QString& text) const;
    int FindRowAt(const QString& call, qint64 tenHz) const;
    void SetValue(CallsignListFile::Record& record, Column column, const QString& text);
    // Keeps the list sorted by frequency after the row changed; its new row.
    int MoveToItsPlace(int row);

    std::vector<CallsignListFile::Record> rows_;
};
