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

#include <QAbstractButton>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>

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

    // The layout requests the moves post reach the widgets.
    static void Settle() { QTest::qWait(50); }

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
    Choose(InterfaceMode::ManyWindows);
    MainWindowArranger& arranger = window_->Arranger();
    ASSERT_NE(arranger.GridPanelForm(), nullptr);
    EXPECT_TRUE(arranger.GridPanelForm()->isVisible()) << "the log has a window of its own";

    // The entry, with the summary strip under it, is all the window holds.
    int wanted = 0;
    const std::vector<QWidget*> panels = ColumnPanels();
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.front(), arranger.Panel3->widget(0)) << "the entry heads the column";
    for (QWidget* panel : panels) {
        EXPECT_EQ(panel->height(), panel->sizeHint().height()) << panel->objectName().toStdString();
        wanted += panel->sizeHint().height();
    }
    wanted += arranger.Panel3->handleWidth() * (static_cast<int>(panels.size()) - 1);
    EXPECT_EQ(arranger.Panel3->height(), wanted);
    EXPECT_EQ(window_->centralWidget()->height(), wanted) << "the window is no higher than its entry";
    EXPECT_EQ(window_->minimumHeight(), window_->maximumHeight()) << "the height follows the entry";

    // Leaving the interface gives the height back.
    Choose(InterfaceMode::Standard);
    EXPECT_LT(window_->minimumHeight(), window_->maximumHeight());
    EXPECT_GT(arranger.GridPanel->height(), arranger.GridPanel->minimumSizeHint().height())
        << "the log in the window again has room";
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
