#include "awards/AwardCrossTabPrint.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QPrinter>
#include <QTextDocument>

namespace AwardCrossTabPrint {

QString Html(const QAbstractItemModel& model, const QString& title) {
    QString html = QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>")
                       .arg(title.toHtmlEscaped());
    for (int c = 0; c < model.columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>")
                    .arg(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int r = 0; r < model.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex index = model.index(r, c);
            const QVariant shade = model.data(index, Qt::BackgroundRole);
            const QString background = shade.canConvert<QColor>() && shade.value<QColor>().isValid()
                                           ? QStringLiteral(" bgcolor=\"%1\"").arg(shade.value<QColor>().name())
                                           : QString();
            html += QStringLiteral("<td%1>%2</td>").arg(background, index.data().toString().toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void Print(QPrinter& printer, const QAbstractItemModel& model, const QString& title) {
    QTextDocument document;
    document.setHtml(Html(model, title));
    document.print(&printer);
}

} // namespace AwardCrossTabPrint
