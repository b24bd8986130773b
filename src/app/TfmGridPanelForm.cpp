/*
 * Wraps one empty panel in a tool window and turns its move, resize and close events into signals
 * for whoever fills the panel.
 */
#include "app/TfmGridPanelForm.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TfmGridPanelForm::TfmGridPanelForm(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName(QStringLiteral("fmGridPanelForm"));
    setWindowTitle(QStringLiteral("Log"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner)
        setPalette(owner->palette());
    GridPanel2 = new QWidget(this);
    GridPanel2->setObjectName(QStringLiteral("GridPanel2"));
    auto* inner = new QVBoxLayout(GridPanel2);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GridPanel2);
    resize(900, 500);
}

void TfmGridPanelForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit GeometryChanged();
}

void TfmGridPanelForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit GeometryChanged();
}

void TfmGridPanelForm::closeEvent(QCloseEvent* event) {
    // Sent before the base handler, as the accepted close deletes the window together with
    // anything still inside GridPanel2.
    emit Closing();
    QWidget::closeEvent(event);
}
