/*
 * Applies the log's background, font and text colours, the info fields' colours and the skin, and
 * stores most of them through FormStorage1. A menu action calls its Click handler, which asks
 * through ChooseColor, ChooseFont or ChooseSkin and then calls the setters. DBGrid1 is the source
 * for the other grids: SetGridTextColor and setFont change it alone, and ApplyWindowColor then
 * copies its font and text colour to DBGrid2, the font followers, the log model and the previous
 * contacts panel. So a new font or text colour must be set before ApplyWindowColor runs. At
 * start-up the constructor restores fonts, text colours and skin, while the background waits for
 * the WindowColor step.
 */
#include "app/WindowColors.h"

#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/PreviousContactsPanel.h"
#include "platform/DataFolder.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"
#include "widgets/ReadableTextColor.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTableView>

#include <algorithm>

namespace {

// Section of the form storage under which this class reads and writes its values.
const QString kWindow = QStringLiteral("TfmEditNewQso");
// 16777215 is 0xFFFFFF: red, green and blue are all 255, so the byte order of a COLORREF makes no
// difference to it.
constexpr int kWhite = 16777215;

// A grid that follows the log's font has rows as high as the log grid's for it. A new font
// also makes its header choose a row height of its own, so the height is set after the font.
void TakeFont(QTableView& grid, const QFont& font) {
    // With a font 15 pixels high the rows become 15 + 6 = 21 pixels.
    grid.setFont(font);
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
}

// Changes one role on a copy of the widget's palette, so its other colours stay. Nothing is stored
// here; a caller that wants the colour kept saves it itself.
void SetColorRole(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

// The nine fields that share one text colour under the key Territory.FontColor. The azimuth field
// is left out because it has a colour and a key of its own.
QList<QLineEdit*> InfoPanelFields(NewQsoPanel& panel) {
    return {&panel.Territory, &panel.mContinent, &panel.mDxPrefix, &panel.mMainPrefix, &panel.mCQ,
            &panel.mITU,      &panel.Distance,   &panel.Latitude,  &panel.Longitude};
}

} // namespace

WindowColors::WindowColors(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                           MainWindowState& windowState, MainWindowActions& windowActions,
                           StepRegistry& steps)
    : QObject(&window), window_(window), host_(host), controls_(controls), windowState_(windowState),
      windowActions_(windowActions), skins_(DataFolder::Path() + QStringLiteral("Skins")) {
    const auto setup = [](QAction& action, const char* name, const QString& text) {
        action.setObjectName(QString::fromLatin1(name));
        action.setText(text);
    };
    setup(GridBkgndColor, "GridBkgndColor", QStringLiteral("Log Bkgnd...."));
    setup(Gridfontcolor, "Gridfontcolor", QStringLiteral("Log font"));
    setup(Territirifontcolor1, "Territirifontcolor1", QStringLiteral("Territory font color..."));
    setup(Azimuthfontcolor1, "Azimuthfontcolor1", QStringLiteral("Azimuth font color"));
    setup(UsetheSkins1, "UsetheSkins1", QStringLiteral("Use the Skins"));
    setup(SelectSkin1, "SelectSkin1", QStringLiteral("Select Skin..."));
    // Must be checkable before RestoreStored below ticks it from the stored value.
    UsetheSkins1.setCheckable(true);

    ChooseColor = [this](const QColor& current) -> std::optional<QColor> {
        // A cancelled colour dialog returns an invalid colour, which becomes "nothing chosen".
        const QColor chosen = QColorDialog::getColor(current, &window_);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    ChooseFont = [this](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        // A cancelled font dialog still returns a font, the one it started with, so only the ok
        // flag tells a cancel from a choice.
        const QFont chosen = QFontDialog::getFont(&ok, current, &window_);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    };
    ChooseSkin = [this](const QStringList& skins, const QString& current) -> std::optional<QString> {
        bool ok = false;
        // indexOf gives -1 for a skin that is not in the list; max turns that into 0, so the first
        // entry is preselected. The list is not editable, so only a listed name can come back.
        const QString chosen =
            QInputDialog::getItem(&window_, QStringLiteral("Select Skin"), QStringLiteral("Skin"), skins,
                                  std::max(0, int(skins.indexOf(current))), false, &ok);
        return ok ? std::optional<QString>(chosen) : std::nullopt;
    };

    // The submenu is added only when the menu bar already holds a menu named Settings1; without
    // one the actions still exist and stay connected.
    if (auto* settings = window.menuBar()->findChild<QMenu*>(QStringLiteral("Settings1"))) {
        QMenu* colors = settings->addMenu(QStringLiteral("Colors and fonts"));
        colors->setObjectName(QStringLiteral("Colorsandfonts1"));
        colors->addActions({&GridBkgndColor, &Gridfontcolor, &Territirifontcolor1, &Azimuthfontcolor1});
        colors->addSeparator();
        colors->addActions({&UsetheSkins1, &SelectSkin1});
    }
    const auto command = [this](QAction& action, void (WindowColors::*handler)()) {
        // Connected to triggered, not toggled: setChecked in RestoreStored emits only toggled, so
        // restoring the skin switch does not run UsetheSkins1Click, which closes the window.
        connect(&action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    command(GridBkgndColor, &WindowColors::GridBkgndColorClick);
    command(Gridfontcolor, &WindowColors::GridfontcolorClick);
    command(Territirifontcolor1, &WindowColors::Territirifontcolor1Click);
    command(Azimuthfontcolor1, &WindowColors::Azimuthfontcolor1Click);
    command(UsetheSkins1, &WindowColors::UsetheSkins1Click);
    command(SelectSkin1, &WindowColors::SelectSkin1Click);

    // Runs before the step below is carried out, so ApplyWindowColor finds the restored font and
    // text colour on DBGrid1. With no stored background the step uses white.
    RestoreStored();
    steps.Add(StartupPlace::WindowColor, [this] {
        ApplyWindowColor(ColorFromColorRef(
            host_.FormStorage1().ReadValue(kWindow, QStringLiteral("WindowColor"), kWhite).toInt()));
    });
}

// Puts the stored look back without asking anything. Colours are tested with HasValue because 0 is
// a valid COLORREF, black, and could not serve as "not stored"; a missing key leaves the widget's
// palette as it is.
void WindowColors::RestoreStored() {
    FormStorage& storage = host_.FormStorage1();
    const QString font = storage.ReadValue(kWindow, QStringLiteral("DBGrid1.Font"), QString()).toString();
    QFont gridFont;
    // A stored text that does not parse as a font is ignored, and the grid keeps the font it has.
    if (!font.isEmpty() && gridFont.fromString(font))
        controls_.DBGrid1->setFont(gridFont);
    if (storage.HasValue(kWindow, QStringLiteral("Territory.FontColor")))
        SetInfoPanelFontColor(
            ColorFromColorRef(storage.ReadValue(kWindow, QStringLiteral("Territory.FontColor"), 0).toInt()));
    if (storage.HasValue(kWindow, QStringLiteral("azimuth.FontColor")))
        SetColorRole(
            controls_.NewQSOPanel->azimuth, QPalette::Text,
            ColorFromColorRef(storage.ReadValue(kWindow, QStringLiteral("azimuth.FontColor"), 0).toInt()));
    // The skin as the last run left it, before any window shows.
    skins_.SetSkinName(storage.ReadValue(kWindow, QStringLiteral("SkinName"), skins_.SkinName()).toString());
    // Skins are off when nothing is stored, and "Select Skin..." is enabled only together with the
    // switch.
    const bool useSkins = storage.ReadValue(kWindow, QStringLiteral("UsetheSkins1_Checked"), false).toBool();
    UsetheSkins1.setChecked(useSkins);
    SelectSkin1.setEnabled(useSkins);
    if (useSkins)
        skins_.SetActive(true);
    if (storage.HasValue(kWindow, QStringLiteral("DBGrid1.FontColor")))
        SetGridTextColor(
            ColorFromColorRef(storage.ReadValue(kWindow, QStringLiteral("DBGrid1.FontColor"), 0).toInt()));
}

// Gives the grid its stored font at once, then registers it so that later ApplyWindowColor calls
// hand it the log's font and save that under the same key.
void WindowColors::FollowLogFont(QTableView& grid, const QString& key) {
    const QString stored = host_.FormStorage1().ReadValue(kWindow, key, QString()).toString();
    QFont font;
    // With nothing stored, or a text that does not parse, the grid keeps its own font; TakeFont
    // still sets the row height for it.
    if (stored.isEmpty() || !font.fromString(stored))
        font = grid.font();
    TakeFont(grid, font);
    fontFollowers_ << std::pair{QPointer<QTableView>(&grid), key};
}

// Colours and stores the log grid's text only. The other grids and the models follow at the next
// ApplyWindowColor, which reads the colour back from DBGrid1's palette.
void WindowColors::SetGridTextColor(const QColor& color) {
    SetColorRole(*controls_.DBGrid1, QPalette::Text, color);
    host_.FormStorage1().SaveValue(kWindow, QStringLiteral("DBGrid1.FontColor"), ColorRefFromColor(color));
}

void WindowColors::ApplyWindowColor(const QColor& color) {
    LogGridView& log = *controls_.DBGrid1;
    QTableView& previous = *controls_.DBGrid2;
    const QColor windowColor = window_.palette().color(QPalette::Window);
    // Read before the loop writes the palettes, and kept for GridFontColor and the models below.
    gridFontColor_ = log.palette().color(QPalette::Text);
    // A skin's style sheet outranks the palette: under a skin the grids carry the colours in a sheet of their own.
    const QString sheet = skins_.Active() ? QStringLiteral("QTableView { background: %1; color: %2; }")
                                                .arg(color.name(), ReadableTextColor(color, gridFontColor_).name())
                                          : QString();
    // Headers keep the window's colour; the rows take the chosen one.
    for (QTableView* grid : {static_cast<QTableView*>(&log), &previous}) {
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Base, color);
        palette.setColor(QPalette::AlternateBase, color);
        palette.setColor(QPalette::Button, windowColor);
        palette.setColor(QPalette::Text, gridFontColor_);
        grid->setPalette(palette);
        // With no active skin the sheet is empty, which also removes the one set while a skin was
        // on.
        grid->setStyleSheet(sheet);
    }
    previous.setFont(log.font());
    for (const auto& [grid, key] : std::as_const(fontFollowers_)) {
        // The QPointer turns null when a follower grid is destroyed, so its entry is skipped.
        if (grid) {
            TakeFont(*grid, log.font());
            host_.FormStorage1().SaveValue(kWindow, key, log.font().toString());
        }
    }
    // The rows are painted by the models, whatever colours a skin gives the views.
    host_.LogModel().SetGridColor(ColorRefFromColor(color), ColorRefFromColor(gridFontColor_));
    // The previous contacts panel is optional; when it exists it gets the log model's colour
    // settings with the same background and text colours.
    if (controls_.PreviousContacts)
        controls_.PreviousContacts->SetQslColors(host_.LogModel().ColorSettings(), ColorRefFromColor(color),
                                                 ColorRefFromColor(gridFontColor_));
}

// Spreads one colour over all the fields of InfoPanelFields and stores it once, so a single key
// restores them all.
void WindowColors::SetInfoPanelFontColor(const QColor& color) {
    for (QLineEdit* field : InfoPanelFields(*controls_.NewQSOPanel))
        SetColorRole(*field, QPalette::Text, color);
    host_.FormStorage1().SaveValue(kWindow, QStringLiteral("Territory.FontColor"), ColorRefFromColor(color));
}

// The dialog starts from the log grid's present background; a cancel changes nothing.
void WindowColors::GridBkgndColorClick() {
    if (const std::optional<QColor> color = ChooseColor(controls_.DBGrid1->palette().color(QPalette::Base))) {
        ApplyWindowColor(*color);
        windowActions_.ArrangeLayoutReported();
    }
}

void WindowColors::GridfontcolorClick() {
    if (const std::optional<QFont> font = ChooseFont(controls_.DBGrid1->font())) {
        // The font goes to DBGrid1 first because ApplyWindowColor copies it from there. Passing
        // the present background back in leaves that colour as it was.
        controls_.DBGrid1->setFont(*font);
        host_.FormStorage1().SaveValue(kWindow, QStringLiteral("DBGrid1.Font"), font->toString());
        ApplyWindowColor(controls_.DBGrid1->palette().color(QPalette::Base));
    }
}

// Territory's colour stands for the whole group, as SetInfoPanelFontColor gives all its fields the
// same one.
void WindowColors::Territirifontcolor1Click() {
    if (const std::optional<QColor> color =
            ChooseColor(controls_.NewQSOPanel->Territory.palette().color(QPalette::Text)))
        SetInfoPanelFontColor(*color);
}

void WindowColors::Azimuthfontcolor1Click() {
    QLineEdit& azimuth = controls_.NewQSOPanel->azimuth;
    if (const std::optional<QColor> color = ChooseColor(azimuth.palette().color(QPalette::Text))) {
        SetColorRole(azimuth, QPalette::Text, *color);
        // SetColorRole stores nothing, so the azimuth's colour is saved here.
        host_.FormStorage1().SaveValue(kWindow, QStringLiteral("azimuth.FontColor"),
                                       ColorRefFromColor(*color));
    }
}

void WindowColors::UsetheSkins1Click() {
    // Qt flips a checkable action before it emits triggered, so this is already the new state.
    const bool active = UsetheSkins1.isChecked();
    host_.FormStorage1().SaveValue(kWindow, QStringLiteral("UsetheSkins1_Checked"), active);
    skins_.SetActive(active);
    SelectSkin1.setEnabled(active);
    if (active) {
        // The text colour comes before the background, here and in the other branch, because
        // ApplyWindowColor takes it from DBGrid1.
        SetGridTextColor(skins_.EditTextColor());
        ApplyWindowColor(skins_.GlobalColor());
        windowActions_.ArrangeLayoutReported();
    } else {
        // With skins off, the log returns to the application palette's text and background
        // colours, replacing those chosen earlier.
        SetGridTextColor(QApplication::palette().color(QPalette::WindowText));
        ApplyWindowColor(QApplication::palette().color(QPalette::Base));
    }
    // Reads the colour Territory has now, gives it to the rest of the group and stores it for the
    // next start.
    SetInfoPanelFontColor(controls_.NewQSOPanel->Territory.palette().color(QPalette::Text));
    // The whole program takes the change at its next start.
    MainWindowState::CloseFor(window_, windowState_.FRestartOnClose);
}

void WindowColors::SelectSkin1Click() {
    if (!UsetheSkins1.isChecked())
        return;
    // A cancel keeps the current skin name, and the steps below then save and apply that skin
    // again.
    if (const std::optional<QString> chosen = ChooseSkin(skins_.SkinNames(), skins_.SkinName()))
        skins_.SetSkinName(*chosen);
    host_.FormStorage1().SaveValue(kWindow, QStringLiteral("SkinName"), skins_.SkinName());
    SetGridTextColor(skins_.EditTextColor());
    ApplyWindowColor(skins_.GlobalColor());
    windowActions_.ArrangeLayoutReported();
    SetInfoPanelFontColor(controls_.NewQSOPanel->Territory.palette().color(QPalette::Text));
}
