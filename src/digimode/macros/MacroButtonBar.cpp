#include "digimode/macros/MacroButtonBar.h"

#include "digimode/macros/MacroButtonEditing.h"
#include "digimode/macros/TfmEditMacros.h"
#include "widgets/FormStorage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kRow = 10;
// The row panels of the main buttons, top to bottom, then the additional rows.
constexpr std::array<const char*, 12> kRowNames{"Panel9",  "Panel10", "Panel15", "Panel14", "Panel17", "Panel13",
                                                "Panel18", "Panel19", "Panel20", "Panel21", "Panel16", "Panel22"};
const char* const kNumber = "macroNumber";
} // namespace

MacroButtonBar::MacroButtonBar(QWidget* parent)
    : QWidget(parent), macros_(std::make_unique<MacroFile>(MacroFile::EngineFile())) {
    setObjectName(QStringLiteral("MacroPanel"));
    ScrollBox1.setObjectName(QStringLiteral("ScrollBox1"));
    AdditionalRows.setObjectName(QStringLiteral("AdditionalMacroRows"));
    auto* mainRows = new QWidget;
    auto* mainLayout = new QVBoxLayout(mainRows);
    auto* extraLayout = new QVBoxLayout(&AdditionalRows);
    for (auto* rows : {mainLayout, extraLayout}) {
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(1);
    }
    QFont font(QStringLiteral("MS Serif"), 8);
    for (int row = 0; row < AllButtons / kRow; ++row) {
        auto* panel = new QWidget;
        panel->setObjectName(QLatin1StringView(kRowNames[std::size_t(row)]));
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(1);
        for (int column = 0; column < kRow; ++column) {
            const int number = row * kRow + column + 1;
            auto* button = new QPushButton(panel);
            button->setObjectName(QStringLiteral("BitBtn%1").arg(number));
            button->setProperty(kNumber, number);
            button->setFont(font);
            button->setFocusPolicy(Qt::NoFocus);
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, [this, number] { BitBtn1Click(number); });
            line->addWidget(button);
            Buttons[std::size_t(number - 1)] = button;
        }
        (row < MainButtons / kRow ? mainLayout : extraLayout)->addWidget(panel);
    }
    ScrollBox1.setWidget(mainRows);
    ScrollBox1.setWidgetResizable(true);
    ScrollBox1.setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(&ScrollBox1, 1);
    layout->addWidget(&AdditionalRows);
    AdditionalRows.setVisible(false);
    ExecModal = [](QDialog& dialog) { return dialog.exec(); };
    AddShortcuts();
}

MacroButtonBar::~MacroButtonBar() = default;

void MacroButtonBar::AddShortcuts() {
    const std::array<Qt::KeyboardModifiers, 3> rows{Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
    for (int row = 0; row < 3; ++row) {
        for (int key = 0; key < kRow; ++key) {
            auto* action = new QAction(this);
            action->setShortcut(QKeySequence(rows[std::size_t(row)] | Qt::Key(Qt::Key_F1 + key)));
            action->setShortcutContext(Qt::WindowShortcut);
            QPushButton* button = Buttons[std::size_t(row * kRow + key)];
            connect(action, &QAction::triggered, button, &QPushButton::click);
            addAction(action);
        }
    }
}

QColor MacroButtonBar::WindowColour() const {
    return palette().color(QPalette::Button);
}

const MacroFile& MacroButtonBar::FileOf(int number) const {
    return number > MainButtons ? catMacros_ : *macros_;
}

void MacroButtonBar::LoadMacroButtons(bool rigModeCw) {
    const QString file = rigModeCw ? MacroFile::MorseFile() : MacroFile::EngineFile();
    if (macros_->FileName() != file)
        macros_ = std::make_unique<MacroFile>(file);
    const std::vector<MacroButton> main = macros_->ReadRange(1, MainButtons);
    const std::vector<MacroButton> more = catMacros_.ReadRange(MainButtons + 1, AllButtons);
    for (int number = 1; number <= AllButtons; ++number)
        ShowButton(number, number <= MainButtons ? main[std::size_t(number - 1)]
                                                 : more[std::size_t(number - MainButtons - 1)]);
}

void MacroButtonBar::SetAdditionalRowsVisible(bool visible) {
    AdditionalRows.setVisible(visible);
}

void MacroButtonBar::ShowButton(int number, const MacroButton& button) {
    MacroButtonEditing::Show(*Buttons[std::size_t(number - 1)], button);
}

void MacroButtonBar::BitBtn1Click(int number) {
    emit MacroClicked(FileOf(number).ReadText(number));
}

bool MacroButtonBar::EditMacro(int number) {
    emit EditorOpening();
    // The editor opens where the operator last left it.
    const auto keepingPlace = [this](QDialog& editor) {
        if (Placement)
            Placement->RestoreGeometry(editor);
        const int result = ExecModal(editor);
        if (Placement)
            Placement->SaveGeometry(editor);
        return result;
    };
    return MacroButtonEditing::Edit(*Buttons[std::size_t(number - 1)], FileOf(number), number,
                                    TfmEditMacros::MacroTokenRows(), WindowColour(), keepingPlace);
}

bool MacroButtonBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int number = watched->property(kNumber).toInt();
        if (number > 0 && mouse->button() == Qt::RightButton) {
            // Only the right button alone: with a shift key held the click does nothing.
            if (mouse->buttons() == Qt::RightButton && mouse->modifiers() == Qt::NoModifier)
                EditMacro(number);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
