#pragma once

class QrzCdBook;
class TAdm;
class TfmEditNewQso;

// The main window's call books beyond the log: the internet search and its
// picture tab, the web cluster's spots, and the QRZ CD-ROM window.
void ConnectCallbooksBeyondLog(TAdm& adm, TfmEditNewQso& window, QrzCdBook& qrzCd);
