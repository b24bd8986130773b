#pragma once

class MainWindowHost;
struct MainMenuItems;
struct MainWindowControls;
struct MainWindowState;
class QMainWindow;
class QrzCdBook;
class TAdm;

// The main window's call books beyond the log: the internet search and its
// picture tab, the web cluster's spots, and the QRZ CD-ROM window.
void ConnectCallbooksBeyondLog(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                               MainWindowControls& controls, MainWindowState& windowState,
                               MainMenuItems& menuItems, QrzCdBook& qrzCd);
