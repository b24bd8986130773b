#pragma once

#include "core/AutoupdateFile.h"
#include "widgets/ColumnTitles.h"

#include <QAbstractTableModel>
#include <QList>

// The auto-update files as the global setup lists them: one row per entry,
// kept sorted by address, with the columns "URL", "Location", "File name"
// and "Auto" ("Yes" or "No"). Read from and written to AutoupdateFile.dat in
// the list's order.
class AutoupdateFileModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { UrlColumn, LocationColumn, FileNameColumn, AutoColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // AutoupdateFile.dat in the data folder.
    static QString FilePath();

    // The entries of the file; a missing file gives an empty list and a
    // damaged one the entries before the damage.
    void Load(const QString& path);
    // The file written anew, also when the list is empty.
    bool Save(const QString& path, QString* error = nullptr) const;

    const QList<TAutoupdateFileRecord>& Records() const { return records_; }
    const TAutoupdateFileRecord& Record(int row) const { return records_.at(row); }
    // Texts are cut to what a record holds; returns the entry's row.
    int Add(const TAutoupdateFileRecord& record);
    int Replace(int row, const TAutoupdateFileRecord& record);
    void Remove(int row);
    void SetLastModified(int row, const QString& lastModified);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The column titles take the window's language.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::DisplayRole) override;

private:
    void Sort();

    QList<TAutoupdateFileRecord> records_;
    ColumnTitles titles_{
        {QStringLiteral("URL"), QStringLiteral("Location"), QStringLiteral("File name"), QStringLiteral("Auto")}};
};
