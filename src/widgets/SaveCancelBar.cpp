/*
 * Builds a tool bar owned by the dialog and returns its two buttons with no click handlers
 * connected; the layout appends it, so call this before adding content that belongs below it.
 */
#include "widgets/SaveCancelBar.h"

#include <QBoxLayout>
#include <QToolBar>
#include <QToolButton>

SaveCancelBar AddSaveCancelBar(QWidget& dialog, QBoxLayout& layout) {
    auto* toolbar = new QToolBar(&dialog);
    SaveCancelBar bar;
    bar.Save = new QToolButton(toolbar);
    bar.Save->setObjectName(QStringLiteral("ToolButton1"));
    bar.Save->setText(QStringLiteral("Save"));
    bar.Cancel = new QToolButton(toolbar);
    bar.Cancel->setObjectName(QStringLiteral("ToolButton2"));
    bar.Cancel->setText(QStringLiteral("Cancel"));
    toolbar->addWidget(bar.Save);
    toolbar->addWidget(bar.Cancel);
    layout.addWidget(toolbar);
    return bar;
}
