/*
 * Fills a nine-column table model from the award rows and has XlsxTableWriter save it as a
 * workbook with title, header and total line.
 */
#include "awards/AwardApplicationSheet.h"

#include "widgets/XlsxTableWriter.h"

#include <QStandardItemModel>

bool WriteAwardApplicationSheet(const QString& fileName, const QString& awardName,
                                const QList<AwardApplicationRow>& rows, const ConfirmationKinds& kinds,
                                QString* error) {
    // The width of nine must agree with the header labels, the cells list and textColumns below.
    QStandardItemModel model(int(rows.size()), 9);
    model.setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Description"),
                                     QStringLiteral("Call-Sign"), QStringLiteral("Date"),
                                     QStringLiteral("Commentary"), QStringLiteral("QSL"), QStringLiteral("Auto"),
                                     QStringLiteral("LotW"), QStringLiteral("eQSL")});
    // A letter needs both the confirmation and its accepted kind: a row confirmed by QSL and LotW,
    // with kinds.Lotw false, shows "Q" and an empty LotW cell.
    const auto mark = [](bool shown, const char* letter) { return shown ? QString::fromLatin1(letter) : QString(); };
    QList<int> order;
    for (int r = 0; r < rows.size(); ++r) {
        const AwardApplicationRow& row = rows[r];
        const QStringList cells{row.AKey,
                                row.Description,
                                row.CallSign,
                                row.QSODate,
                                row.ShortNote,
                                mark(kinds.Qsl && row.QSLRec, "Q"),
                                mark(row.QSLAuto, "A"),
                                mark(kinds.Lotw && row.LoTWRec, "L"),
                                mark(kinds.Eqsl && row.QSLReceQSLcc, "E")};
        for (int c = 0; c < cells.size(); ++c)
            model.setData(model.index(r, c), cells[c]);
        // The writer is given the row numbers to write; 0, 1, 2 and so on keeps the order of rows.
        order << r;
    }
    XlsxTableWriter writer(model);
    XlsxTableWriter::Form form;
    form.title = awardName;
    form.blankRowsAfterTitle = 2;
    form.boxedHeader = true;
    form.textColumns = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Twelve rows give "Всего: 12".
    form.total = QStringLiteral("Всего: ") + QString::number(rows.size());
    writer.SetForm(form);
    if (writer.Write(fileName, order))
        return true;
    // error may be null when the caller needs only the result.
    if (error)
        *error = writer.LastError();
    return false;
}
