#pragma once

#include "app/SkinManager.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QTableView;
class StepRegistry;
class MainWindowHost;
struct MainWindowControls;
struct MainWindowState;
class MainWindowActions;
class QMainWindow;

// The main window's colours, fonts and skins: the log background spread over
// the grids, the log font, the info panel's and the azimuth's text colours,
// and the skin switch and choice. Colours are kept as COLORREF values.
class WindowColors : public QObject {
    Q_OBJECT
public:
    WindowColors(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                 MainWindowState& windowState, MainWindowActions& windowActions, StepRegistry& steps);

    QAction GridBkgndColor;      // "Log Bkgnd...."
    QAction Gridfontcolor;       // "Log font"
    QAction Territirifontcolor1; // "Territory font color..."
    QAction Azimuthfontcolor1;   // "Azimuth font color"
    QAction UsetheSkins1;        // "Use the Skins"
    QAction SelectSkin1;         // "Select Skin..."

    // The dialogs, replaceable by tests; nothing means cancelled.
    std::function<std::optional<QColor>(const QColor& current)> ChooseColor;
    std::function<std::optional<QFont>(const QFont& current)> ChooseFont;
    std::function<std::optional<QString>(const QStringList& skins, const QString& current)> ChooseSkin;

    SkinManager& Skins() { return skins_; }

    // Spreads a background over the log grids, with the log grid's font and text colour.
    void ApplyWindowColor(const QColor& color);
    void SetInfoPanelFontColor(const QColor& color);
    QColor GridFontColor() const { return gridFontColor_; }
    // A spot grid takes the log font whenever the log grids are coloured; its
    // font is kept under key and comes back at the next start.
    void FollowLogFont(QTableView& grid, const QString& key);

    void GridBkgndColorClick();
    void GridfontcolorClick();
    void Territirifontcolor1Click();
    void Azimuthfontcolor1Click();
    void UsetheSkins1Click();
    void SelectSkin1Click();

private:
    void SetGridTextColor(const QColor& color);
    void RestoreStored();

    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    MainWindowActions& windowActions_;
    SkinManager skins_;
    QColor gridFontColor_;
    QList<std::pair<QPointer<QTableView>, QString>> fontFollowers_;
};
