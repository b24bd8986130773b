#pragma once

#include <QSortFilterProxyModel>

// "Use only current band": the spot grid shows the rows of one band (MHz
// text) while a band is set; sorted by call, descending.
class SpotBandFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SpotBandFilterProxy(QObject* parent = nullptr);

    bool FilterActive() const { return !band_.isEmpty(); }
    QString Band() const { return band_; }
    // An empty band shows every row.
    void SetBand(const QString& band);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // Texts compared as texts, without a variant per comparison: a busy node's spots are sorted often.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString band_;
};
