// The three interfaces of the main window in the program as main() puts it
// together: what each one leaves of the entry, the height of the entry-only
// window of the many-windows interface, and that switching between them
// gives back every size and limit a switch set.
#include "ProgramFixture.h"
#include "app/LayoutMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/NewQsoPanel.h"
#include "app/PanelPlacement.h"
#include "app/TfmGridPanelForm.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/PreviousContactsPanel.h"
#include "widgets/WindowPlacement.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <vector>

using PanelPlacement::InterfaceMode;

namespace {

const char* Name(InterfaceMode mode) {
    switch (mode) {
    case InterfaceMode::Standard:
        return "standard";
    case InterfaceMode::NonStandard:
        return "non-standard";
    case InterfaceMode::ManyWindows:
        return "many windows";
    }
    return "?";
}

// The sizes a switch of interface may touch.
struct WindowSizes {
    QSize Window;
    QSize Minimum;
    QSize Maximum;
    int Column = 0; // Panel3, the entry's column
    std::vector<int> InfoFields;

    bool operator==(const WindowSizes&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WindowSizes& sizes) {
    out << "window " << sizes.Window.width() << "x" << sizes.Window.height() << ", limits "
        << sizes.Minimum.width() << "x" << sizes.Minimum.height() << " to " << sizes.Maximum.width() << "x"
        << sizes.Maximum.height() << ", column " << sizes.Column << ", Info fields";
    for (int width : sizes.InfoFields)
        out << " " << width;
    return out;
}

class InterfaceModesTest : public ProgramFixture {
protected:
    void Start() {
        StartProgram();
        ASSERT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();
        Settle();
    }

    // As the menu items do it: check the mode's items, then the layout runs.
    void Choose(InterfaceMode mode) {
        LayoutMenuItems& items = window_->Arranger().Items();
        items.Action(PanelPlacement::ManyWindows).setChecked(mode == InterfaceMode::ManyWindows);
        items.Action(PanelPlacement::Standard).setChecked(mode == InterfaceMode::Standard);
        window_->ArrangeLayout();
        Settle();
    }

    std::vector<QLineEdit*> InfoFields() const {
        NewQsoPanel& panel = *window_->NewQSOPanel;
        return {&panel.Territory, &panel.mContinent, &panel.mCQ,       &panel.mITU,     &panel.mMainPrefix,
                &panel.mDxPrefix, &panel.Latitude,   &panel.Longitude, &panel.Distance, &panel.azimuth};
    }

    WindowSizes Sizes() const {
        WindowSizes sizes;
        sizes.Window = window_->size();
        sizes.Minimum = window_->minimumSize();
        sizes.Maximum = window_->maximumSize();
        sizes.Column = window_->Arranger().Panel3->width();
        for (const QLineEdit* field : InfoFields())
            sizes.InfoFields.push_back(field->width());
        return sizes;
    }

    // Typed and analysed: the strip under the entry shows its worked marks.
    void EnterCall(const QString& call) {
        window_->NewQSOPanel->Calling.setText(call);
        window_->NewQSOPanel->FindPrefixTimerTimer();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window_->PreviousContacts->NewCall.isVisible(); }, kEventWaitMs))
            << window_->NewQSOPanel->Territory.text().toStdString();
        Settle();
    }

    // Each panel the main window still shows has its own height, and the window no more.
    void ExpectOnlyTheEntry() const {
        MainWindowArranger& arranger = window_->Arranger();
        int wanted = 0;
        const std::vector<QWidget*> panels = ColumnPanels();
        ASSERT_FALSE(panels.empty());
        EXPECT_EQ(panels.front(), arranger.Panel3->widget(0)) << "the entry heads the column";
        for (QWidget* panel : panels) {
            // What a layout gives a panel it does not stretch.
            const int own = std::max(panel->sizeHint().height(), panel->minimumSizeHint().height());
            EXPECT_EQ(panel->height(), own) << panel->objectName().toStdString();
            wanted += own;
        }
        wanted += arranger.Panel3->handleWidth() * (static_cast<int>(panels.size()) - 1);
        EXPECT_EQ(window_->centralWidget()->height(), wanted) << "the window is no higher than its entry";
    }

    // The column's panels that are shown in the main window.
    std::vector<QWidget*> ColumnPanels() const {
        std::vector<QWidget*> panels;
        QSplitter* column = window_->Arranger().Panel3;
        for (int i = 0; i < column->count(); ++i)
            if (column->widget(i)->isVisibleTo(window_.get()))
                panels.push_back(column->widget(i));
        return panels;
    }
};

} // namespace

TEST_F(InterfaceModesTest, EveryInterfaceLeavesTheEntryItsRoom) {
    Start();
    for (InterfaceMode mode : {InterfaceMode::Standard, InterfaceMode::NonStandard, InterfaceMode::Standard,
                               InterfaceMode::ManyWindows, InterfaceMode::Standard}) {
        SCOPED_TRACE(Name(mode));
        Choose(mode);
        for (const QLineEdit* field : InfoFields())
            EXPECT_GE(field->width(), field->sizeHint().width()) << field->objectName().toStdString();
        // No button of the entry's column is stretched to fill space nobody wants.
        for (const QAbstractButton* button : window_->Arranger().Panel3->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(window_.get())) {
                EXPECT_LE(button->height(), std::max(button->sizeHint().height(), button->minimumHeight()))
                    << button->objectName().toStdString();
            }
        }
    }
}

TEST_F(InterfaceModesTest, ManyWindowsKeepTheEntryAtItsOwnHeight) {
    Start();
    // An analysed call shows the worked marks in the strip under the entry.
    EnterCall(QStringLiteral("DL1ABC"));
    MainWindowArranger& arranger = window_->Arranger();
    // The marks' height where the log below takes every spare pixel.
    Choose(InterfaceMode::Standard);
    PreviousContactsPanel& strip = *window_->PreviousContacts;
    const std::vector<QLabel*> marks = {&strip.NewCall, &strip.NewMode, &strip.NewBand};
    std::vector<int> markHeights;
    for (const QLabel* mark : marks)
        markHeights.push_back(mark->height());
    // From the standard interface, and from the other one whose map area fills the column.
    for (InterfaceMode from : {InterfaceMode::Standard, InterfaceMode::NonStandard}) {
        SCOPED_TRACE(Name(from));
        Choose(from);
        Choose(InterfaceMode::ManyWindows);
        ASSERT_NE(arranger.GridPanelForm(), nullptr);
        EXPECT_TRUE(arranger.GridPanelForm()->isVisible()) << "the log has a window of its own";
        ExpectOnlyTheEntry();
        EXPECT_EQ(window_->minimumHeight(), window_->maximumHeight()) << "the height follows the entry";
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i]->height(), markHeights[i]) << marks[i]->objectName().toStdString();
        }

        // Leaving the interface gives the height back.
        Choose(InterfaceMode::Standard);
        EXPECT_LT(window_->minimumHeight(), window_->maximumHeight());
        EXPECT_GT(arranger.GridPanel->height(), arranger.GridPanel->minimumSizeHint().height())
            << "the log in the window again has room";
    }

    // The window follows when the strip under the entry changes its height.
    Choose(InterfaceMode::ManyWindows);
    const int withCall = window_->height();
    window_->NewQSOPanel->EmptyQSOExecute();
    Settle();
    {
        SCOPED_TRACE("entry cleared");
        ExpectOnlyTheEntry();
    }
    EXPECT_LT(window_->height(), withCall);
    EnterCall(QStringLiteral("DL1ABC"));
    {
        SCOPED_TRACE("call entered again");
        ExpectOnlyTheEntry();
    }
    EXPECT_EQ(window_->height(), withCall);
}

TEST_F(InterfaceModesTest, ARoundTripThroughTheInterfacesGivesBackEverySize) {
    Start();
    Choose(InterfaceMode::Standard);
    const WindowSizes start = Sizes();
    for (InterfaceMode mode : {InterfaceMode::NonStandard, InterfaceMode::Standard,
                               InterfaceMode::ManyWindows, InterfaceMode::Standard}) {
        SCOPED_TRACE(Name(mode));
        Choose(mode);
        if (mode == InterfaceMode::Standard) {
            EXPECT_EQ(Sizes(), start);
        }
    }
    EXPECT_FALSE(window_->Arranger().LogPanelNew->isVisible()) << "no log column beside the standard entry";
}

TEST_F(InterfaceModesTest, ALongCountryNameReadsWholeFromItsStart) {
    Start();
    for (const char* call : {"DL1ABC", "VK2ABC"}) {
        EnterCall(QLatin1String(call));
        const QLineEdit& country = window_->NewQSOPanel->Territory;
        EXPECT_LT(country.fontMetrics().horizontalAdvance(country.text()), country.width())
            << call << ": \"" << country.text().toStdString() << "\" is cut";
        EXPECT_EQ(country.cursorPosition(), 0) << call;
    }
}

TEST_F(InterfaceModesTest, TheFirstWindowShowsRowsOfTheLogAndLinesOfTheCluster) {
    Start();
    // A first start on a 1600x1000 screen: nothing sized by the operator yet.
    window_->Arranger().AvailableArea = [] { return QRect(0, 0, 1600, 1000); };
    for (const char* name : {"ConstraintsHeight", "LogDopPanel0HeightSt", "LogDopPanel1HeightSt"})
        FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QString::fromLatin1(name), 0);
    Choose(InterfaceMode::Standard);
    const QMargins frame = WindowPlacement::FrameOf(*window_);
    EXPECT_EQ(window_->y() + window_->height() + frame.top() + frame.bottom() - 1, 999)
        << "as high as the screen, the title bar included";

    const QTableView& grid = *window_->DBGrid1;
    const int rows = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();
    EXPECT_GE(rows, 8) << "log rows shown";
    const auto* node = window_->findChild<QPlainTextEdit*>(QStringLiteral("TelnetMemo"));
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->isVisibleTo(window_.get())) << "the cluster panel under the log";
    const int lines = node->viewport()->height() / QFontMetrics(node->font()).lineSpacing();
    EXPECT_GE(lines, 4) << "node window lines shown";
}

TEST_F(InterfaceModesTest, TheWindowFitsCommonScreensWithTheLogShowingRows) {
    Start();
    struct Screen {
        QRect area; // without the desktop's panels
        int rows;   // log rows shown at least (the designed panels under the log take their room first)
    };
    const Screen screens[] = {
        {QRect(0, 0, 1280, 720), 2},    {QRect(0, 0, 1280, 800), 2},  {QRect(0, 0, 1366, 768), 2},
        {QRect(0, 27, 1366, 741), 2},   {QRect(0, 0, 1600, 1000), 8}, {QRect(0, 0, 1920, 1080), 8},
    };
    for (const Screen& screen : screens) {
        const std::string what = QStringLiteral("%1x%2").arg(screen.area.width()).arg(screen.area.height()).toStdString();
        window_->Arranger().AvailableArea = [&screen] { return screen.area; };
        // Nothing sized by the operator yet.
        for (const char* name : {"ConstraintsHeight", "ConstraintsWidth", "ConstraintsTop", "ConstraintsLeft",
                                 "LogDopPanel0HeightSt", "LogDopPanel1HeightSt"})
            FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QString::fromLatin1(name), 0);
        Choose(InterfaceMode::Standard);

        const QRect frame(window_->pos(), window_->size().grownBy(WindowPlacement::FrameOf(*window_)));
        EXPECT_TRUE(screen.area.contains(frame)) << what << ": the window with its title bar on the screen";
        EXPECT_LE(window_->minimumWidth(), screen.area.width()) << what;
        const QTableView& grid = *window_->DBGrid1;
        ASSERT_TRUE(grid.isVisibleTo(window_.get())) << what;
        const int rows = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();
        EXPECT_GE(rows, screen.rows) << what << ": log rows shown";
        EXPECT_GE(window_->statusBar()->geometry().top(), grid.mapTo(window_.get(), QPoint(0, grid.height())).y())
            << what << ": the status bar under the log, inside the window";
    }
}

