#include "app/TfmRoundMembers.h"

#include "app/AppLogging.h"
#include "platform/CurrentExceptionText.h"
#include "widgets/EventFilterRemoval.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

TfmRoundMembers::TfmRoundMembers(QLineEdit& calling, QWidget* parent)
    : QWidget(parent, Qt::Tool), calling_(calling) {
    setObjectName(QStringLiteral("fmRoundMembers"));
    setWindowTitle(QStringLiteral("Waiting list"));
    RMMemo.setObjectName(QStringLiteral("RMMemo"));
    RMMemo.setModel(&Members);
    RMMemo.setEditTriggers(QAbstractItemView::NoEditTriggers);
    RMMemo.installEventFilter(this);
    BitBtn1.setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1.setText(QStringLiteral("Delete"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(&RMMemo);
    layout->addWidget(&BitBtn1);
    resize(160, 260);

    connect(&Members, &WaitingList::SelectionChanged, this, &TfmRoundMembers::ShowSelection);
    connect(&RMMemo, &QListView::clicked, this, &TfmRoundMembers::RMMemoClick);
    connect(&BitBtn1, &QPushButton::clicked, this, &TfmRoundMembers::NextMember);
}

TfmRoundMembers::~TfmRoundMembers() {
    RemoveEventFilters(*this);
}

void TfmRoundMembers::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Members.SelectLast();
}

bool TfmRoundMembers::eventFilter(QObject* watched, QEvent* event) {
    // A key moved the list's cursor: the caption names the entry now selected.
    if (watched == &RMMemo && event->type() == QEvent::KeyRelease) {
        Members.Select(RMMemo.currentIndex().row());
        setWindowTitle(Members.SelectedMember());
    }
    return QWidget::eventFilter(watched, event);
}

void TfmRoundMembers::AddMember(const QString& call) {
    if (isHidden())
        return;
    Members.AddMember(call);
}

void TfmRoundMembers::NextMember() {
    if (isHidden())
        return;
    const QString next = Members.NextMember();
    if (Members.Members().isEmpty()) {
        hide();
        Members.Clear();
        return;
    }
    if (next != calling_.text())
        calling_.setText(next);
    FocusCalling();
}

void TfmRoundMembers::UpdateCurrentMember(const QString& call) {
    if (!isHidden())
        Members.UpdateCurrentMember(call);
}

void TfmRoundMembers::RMMemoClick(const QModelIndex& index) {
    Members.Select(index.row());
    const QString clicked = Members.SelectedMember();
    if (clicked != calling_.text()) {
        try {
            if (SaveInCallbook)
                SaveInCallbook();
        } catch (...) {
            qCWarning(lcApp, "Keeping the station left in the call book failed: %s",
                      qUtf8Printable(CurrentExceptionText()));
        }
        calling_.setText(clicked);
    }
    FocusCalling();
}

void TfmRoundMembers::FocusCalling() {
    calling_.window()->activateWindow();
    calling_.setFocus();
}

void TfmRoundMembers::ShowSelection(int row) {
    RMMemo.setCurrentIndex(Members.index(row));
}
