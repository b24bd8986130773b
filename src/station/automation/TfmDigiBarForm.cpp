#include "station/automation/TfmDigiBarForm.h"

#include "data/settings/TIni.h"
#include "widgets/EventFilterRemoval.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

void DigiBarRow::AddButton(QPushButton& button) {
    button.setParent(this);
    buttons_ << &button;
}

void DigiBarRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int count = int(buttons_.size());
    if (count == 0)
        return;
    const int width = this->width() / count;
    const int height = this->height() - 1;
    for (int i = 0; i < count; ++i) {
        const int left = i * width + (i >= 3 ? 4 : 0);
        const int buttonWidth = i == count - 1 ? this->width() - left : width;
        buttons_[i]->setGeometry(left, 0, buttonWidth, height);
    }
}

TfmDigiBarForm::TfmDigiBarForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("fmDigiBarForm"));
    setWindowTitle(QStringLiteral("Digi bar"));
    for (int n = 1; n <= ButtonCount; ++n) {
        auto button = std::make_unique<QPushButton>(QStringLiteral("CW-%1").arg((n - 1) % 12 + 1));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button.get(), &QPushButton::clicked, this, [this, n] { emit Command(n); });
        (n <= 12 ? Row1 : Row2).AddButton(*button);
        buttons_.push_back(std::move(button));
    }
    for (DigiBarRow* row : {&Row1, &Row2})
        row->setMinimumHeight(26);
    TX.setCheckable(true);
    Pause.setCheckable(true);
    connect(&TX, &QPushButton::toggled, this, [this](bool on) { emit Command(on ? TxOnCode : TxOffCode); });
    connect(&Pause, &QPushButton::toggled, this, [this](bool on) { emit Command(on ? PauseOnCode : PauseOffCode); });
    connect(&ESC, &QPushButton::clicked, this, [this] { emit Command(EscCode); });
    CwTypePathEdit.setToolTip(QStringLiteral("CwType Path"));
    connect(&SaveCwTypePath, &QPushButton::clicked, this, [this] {
        emit PathSaved(CwTypePathEdit.text().trimmed());
        close();
    });

    auto* controls = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{&TX, &Pause, &ESC, &CwTypePathEdit, &SaveCwTypePath})
        controls->addWidget(widget);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&Row1);
    layout->addWidget(&Row2);
    layout->addLayout(controls);
    resize(900, 110);
    qApp->installEventFilter(this);
}

TfmDigiBarForm::~TfmDigiBarForm() {
    RemoveEventFilters(*this);
}

void TfmDigiBarForm::LoadButtons(const QString& iniPath) {
    TIni ini;
    ini.SetFilename(iniPath);
    for (int n = 1; n <= ButtonCount; ++n) {
        Button(n).setText(ini.ReadString(QStringLiteral("Buttons"), QStringLiteral("Name%1").arg(n),
                                         QStringLiteral("F%1").arg(n)));
        Button(n).setToolTip(ini.ReadString(QStringLiteral("Cw_Macros"), QStringLiteral("Macro%1").arg(n), {}));
    }
}

namespace {

bool BarKey(int key) {
    return key == Qt::Key_Escape || (key >= Qt::Key_F1 && key <= Qt::Key_F12);
}

} // namespace

bool TfmDigiBarForm::eventFilter(QObject* watched, QEvent* event) {
    // The bar's keys are not the main window's shortcuts (Esc) while it shows.
    if (event->type() == QEvent::ShortcutOverride && isVisible() &&
        BarKey(static_cast<const QKeyEvent&>(*event).key())) {
        event->accept();
        return true;
    }
    // One key press reaches the filter once per widget it passes; only the window's own counts.
    if (event->type() != QEvent::KeyPress || !isVisible() || !watched->isWindowType())
        return QWidget::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() == Qt::Key_Escape) {
        ESC.click();
        return true;
    }
    if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12) {
        const int n = key.key() - Qt::Key_F1 + 1;
        Button(n).click();
        if (key.modifiers() & Qt::ControlModifier)
            Button(n + 12).click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
