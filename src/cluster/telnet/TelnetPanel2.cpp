#include "cluster/telnet/TelnetPanel2.h"

#include "cluster/ClusterSettingsKeys.h"
#include "cluster/telnet/ClusterSettings.h"
#include "cluster/telnet/TelnetCommandList.h"
#include "cluster/telnet/TfmSetupTelnet.h"
#include "cluster/telnet/TfmTelnetCommand.h"
#include "cluster/telnet/TfmTelnetHosts.h"
#include "data/settings/TIni.h"
#include "platform/DataFolder.h"
#include "platform/TextCodec.h"
#include "widgets/ColorRef.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"

#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Keys = ClusterSettingsKeys;

namespace {

// Only the first characters of a node line are coloured; the call column keeps the text colour.
constexpr int kColouredLength = 80;
constexpr int kCallColumn = 25;
constexpr int kCallLength = 14;

// The changes made while it lives are one edit of the page: laid out and shown once.
class OneEdit {
public:
    explicit OneEdit(QPlainTextEdit& page) : cursor_(page.document()) { cursor_.beginEditBlock(); }
    ~OneEdit() { cursor_.endEditBlock(); }
    OneEdit(const OneEdit&) = delete;
    OneEdit& operator=(const OneEdit&) = delete;

private:
    QTextCursor cursor_;
};

void Name(QObject& object, const char* name) {
    object.setObjectName(QLatin1String(name));
}

void Tool(QToolButton& button, const char* name, const QString& text, const QString& hint) {
    Name(button, name);
    button.setText(text);
    button.setToolTip(hint);
    button.setAutoRaise(true);
}

void MakeTextPage(QPlainTextEdit& memo, const char* name) {
    Name(memo, name);
    memo.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo.setUndoRedoEnabled(false);
}

QVBoxLayout* Column(QWidget& page) {
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

TelnetPanel2::TelnetPanel2(TIni& ini, FormStorage& storage, SecretStore& secrets, const QString& dataFolder,
                           QWidget* parent)
    : QWidget(parent), ini_(ini), storage_(storage), secrets_(secrets), dataFolder_(dataFolder) {
    setObjectName(QStringLiteral("TelnetPanel2"));
    // Under the log grid the panel gets what the operator gives it; its pages never push the log away.
    setMinimumSize(1, 1);
    connection_.setParent(this);
    connection_.setObjectName(QStringLiteral("TelnetConnection"));
    ShowMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    ShowError = [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); };
    ExecDialog = [](QDialog& dialog) { return dialog.exec(); };
    OpenFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    auto* layout = Column(*this);
    auto* bar = new QWidget(this);
    BuildAlertPanel();
    BuildBar(*bar);
    layout->addWidget(bar);
    BuildPages();
    layout->addWidget(&TelnetPageControl, 1);
    RestoreSwitches();
    SetConnectedState(false, false);
    Panel6.hide();
    Panel8.hide();

    hosts_ = new TfmTelnetHosts(this);
    connect(hosts_, &TfmTelnetHosts::NodeAccepted, this, &TelnetPanel2::ChooseNode);
    typingIdle_.setSingleShot(true);
    typingIdle_.setInterval(TypingIdleMs);
    connect(&typingIdle_, &QTimer::timeout, this, &TelnetPanel2::TypingIdleElapsed);
    connect(&listWatcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        if (path == NodeListPath())
            LoadNodeList();
        else
            LoadClusterCallsignInfo();
        // An editor that saves by replacing the file ends the watch on the old one.
        Watch(path);
    });

    connect(&ConnectBt, &QToolButton::clicked, this, &TelnetPanel2::ConnectBtClick);
    connect(&DisConnect, &QToolButton::clicked, &connection_, &TelnetConnection::Disconnect);
    connect(&ToolButton10, &QToolButton::clicked, this, [this] { RunSetupTelnet(false); });
    connect(&btClearTelnet, &QToolButton::clicked, this, &TelnetPanel2::btClearTelnetClick);
    connect(&SpeedButton1, &QToolButton::clicked, this, &TelnetPanel2::EditNodeList);
    connect(&EditButton, &QToolButton::clicked, this, [this] { SendcommandTelnet(true); });
    connect(&OkBitBtn1, &QPushButton::clicked, this, &TelnetPanel2::SendCommandPanel);
    connect(&TelnetCommand, &QLineEdit::returnPressed, this, &TelnetPanel2::SendCommandPanel);
    // The texts are kept as they are left, so a command half typed is there at the next start.
    connect(&TelnetCommand, &QLineEdit::editingFinished, this, &TelnetPanel2::StoreCommandTexts);
    connect(cbTelnetCommand.lineEdit(), &QLineEdit::editingFinished, this, &TelnetPanel2::StoreCommandTexts);
    connect(&connection_, &TelnetConnection::Connecting, this, [this] { SetConnectedState(false, true); });
    connect(&connection_, &TelnetConnection::Connected, this, [this] {
        SetConnectedState(true, false);
        Panel6.show();
        Panel8.show();
    });
    connect(&connection_, &TelnetConnection::Disconnected, this, [this] {
        SetConnectedState(false, false);
        Panel6.hide();
        Panel8.hide();
    });
    connect(&connection_, &TelnetConnection::StatusText, this, &TelnetPanel2::StatusText);
    connect(&connection_, &TelnetConnection::ConnectFailed, this, [this](const QString& error) { ShowError(error); });
    connect(&connection_, &TelnetConnection::LinesRouted, this, &TelnetPanel2::ShowRouted);
    connect(&connection_, &TelnetConnection::PromptPending, this, &TelnetPanel2::ShowPrompt);
    connect(&TelnetPageControl, &QTabWidget::currentChanged, this,
            [this](int) { TelnetdxGridShowGP.setEnabled(TelnetPageControl.currentWidget() == &TabSheet6); });
    TelnetdxGridShowGP.setEnabled(false);

    LoadNodeList();
    LoadCommandList();
    LoadClusterCallsignInfo();
    BuildMemoMenu();
}

void TelnetPanel2::Watch(const QString& path) {
    if (!listWatcher_.files().contains(path) && QFile::exists(path))
        listWatcher_.addPath(path);
}

TelnetPanel2::~TelnetPanel2() {
    RemoveEventFilters(*this);
}

void TelnetPanel2::StoreCommandTexts() {
    storage_.SaveValue(Keys::MainWindow, QStringLiteral("cbTelnetCommand_Text"), cbTelnetCommand.currentText());
    storage_.SaveValue(Keys::MainWindow, QStringLiteral("TelnetCommand_Text"), TelnetCommand.text());
}

void TelnetPanel2::BuildBar(QWidget& bar) {
    auto* row = new QHBoxLayout(&bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    Tool(ConnectBt, "ConnectBt", QStringLiteral("Connect"), QStringLiteral("Connect to Telnet Cluster"));
    Tool(btClearTelnet, "btClearTelnet", QStringLiteral("Clear"), QStringLiteral("Clear window"));
    Tool(DisConnect, "DisConnect", QStringLiteral("Disconnect"), QStringLiteral("Disconnect telnet"));
    Tool(ToolButton10, "ToolButton10", QStringLiteral("Settings"), QStringLiteral("Settings"));
    Tool(TelnetdxGridShowGP, "TelnetdxGridShowGP", QStringLiteral("Group"), QString());
    Tool(WriteBt, "WriteBt", QStringLiteral("Send"), QStringLiteral("Send...."));
    WriteBt.setPopupMode(QToolButton::InstantPopup);
    Tool(SpeedButton1, "SpeedButton1", QStringLiteral("..."), QString());
    Name(cbShowTelnetTableData, "cbShowTelnetTableData");
    cbShowTelnetTableData.setToolTip(QStringLiteral("Show table data"));
    Name(Hideduplicatespots, "Hideduplicatespots");
    Hideduplicatespots.setToolTip(QStringLiteral("Hide duplicate spots"));
    Name(TelnetHost, "TelnetHost");
    TelnetHost.setReadOnly(true);
    TelnetHost.setToolTip(QStringLiteral("Telnet Clusters"));
    TelnetHost.installEventFilter(this);
    for (QWidget* widget : std::initializer_list<QWidget*>{&ConnectBt, &btClearTelnet, &DisConnect, &ToolButton10,
                                                           &TelnetdxGridShowGP, &WriteBt, &cbShowTelnetTableData,
                                                           &Hideduplicatespots})
        row->addWidget(widget);
    // The alert switches share the bar: under the log the panel has few lines to give, and they go to the node window.
    row->addWidget(&Panel6);
    row->addWidget(&TelnetHost, 1);
    row->addWidget(&SpeedButton1);
}

void TelnetPanel2::BuildAlertPanel() {
    Name(Panel6, "Panel6");
    auto* row = new QHBoxLayout(&Panel6);
    row->setContentsMargins(2, 0, 2, 0);
    Name(cbTelnet_Voice_info, "cbTelnet_Voice_info");
    Name(cbTelnet_CWVoice_info, "cbTelnet_CWVoice_info");
    Name(cbTelnet_Voice_infoDXCC, "cbTelnet_Voice_infoDXCC");
    Name(cbTelnet_Voice_infoBM, "cbTelnet_Voice_infoBM");
    Name(cbTelnet_Voice_info_File, "cbTelnet_Voice_info_File");
    Name(cbTelnet_Statistic, "cbTelnet_Statistic");
    Tool(SpeedButton7, "SpeedButton7", QStringLiteral("..."), QString());
    row->addWidget(&cbTelnet_Voice_info);
    row->addWidget(&cbTelnet_CWVoice_info);
    row->addWidget(new QLabel(QStringLiteral("Only:"), &Panel6));
    row->addWidget(&cbTelnet_Voice_infoDXCC);
    row->addWidget(new QLabel(QStringLiteral("+"), &Panel6));
    row->addWidget(&cbTelnet_Voice_infoBM);
    row->addWidget(new QLabel(QStringLiteral("+"), &Panel6));
    row->addWidget(new QLabel(QStringLiteral("From file:"), &Panel6));
    row->addWidget(&cbTelnet_Voice_info_File);
    row->addWidget(&SpeedButton7);
    row->addWidget(&cbTelnet_Statistic);
    connect(&SpeedButton7, &QToolButton::clicked, this, [this] {
        const QString path = dataFolder_ + Keys::AlertCallsFile;
        if (!QFile::exists(path))
            DataFolder::CreatePrivateFile(path);
        Watch(path);
        OpenFile(path);
    });
}

void TelnetPanel2::LoadClusterCallsignInfo() {
    QFile file(dataFolder_ + Keys::AlertCallsFile);
    if (!file.open(QIODevice::ReadOnly))
        return; // a missing list leaves the calls as they were
    alertCalls_.clear();
    for (const QString& line : TextCodec::Decode(file.readAll()).text.split(QLatin1Char('\n'))) {
        if (const QString call = line.trimmed(); !call.isEmpty())
            alertCalls_ << call;
    }
    emit AlertCallsChanged();
}

void TelnetPanel2::BuildMemoMenu() {
    Name(TelnetMemoMenu, "TelnetMemoMenu");
    TelnetMemoMenuText = TelnetMemoMenu.addAction(QString());
    TelnetMemoMenuText->setObjectName(QStringLiteral("TelnetMemoMenuText"));
    const auto hint = [this] { return TelnetMemoMenuText->toolTip().trimmed(); };
    TelnetMemoMenu.addAction(QStringLiteral("Copy"), &TelnetMemo, &QPlainTextEdit::copy);
    TelnetMemoMenu.addAction(QStringLiteral("Callsign"), this, [this, hint] { emit CallsignPicked(hint()); });
    TelnetMemoMenu.addAction(QStringLiteral("Name"), this, [this, hint] { emit NamePicked(hint()); });
    TelnetMemoMenu.addAction(QStringLiteral("QTH"), this, [this, hint] { emit QthPicked(hint()); });
    TelnetMemo.viewport()->installEventFilter(this);
    // A drag only selects; the menu of the picked text opens on the right button.
    TelnetMemo.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&TelnetMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MemoClicked(TelnetMemo.viewport()->mapToGlobal(at));
        if (TelnetMemo.textCursor().hasSelection())
            TelnetMemoMenu.popup(TelnetMemo.viewport()->mapToGlobal(at));
    });
}

QString TelnetPanel2::SpotLineCall(const QString& line) {
    QString squeezed = line;
    squeezed.remove(QLatin1Char(' '));
    if (!squeezed.left(4).toUpper().contains(QLatin1String("DXDE")))
        return {};
    return line.mid(kCallColumn, kCallLength).trimmed();
}

void TelnetPanel2::MemoClicked(const QPoint& /*globalPos*/) {
    TelnetMemoMenuText->setText(QString());
    const QTextCursor cursor = TelnetMemo.textCursor();
    if (cursor.hasSelection()) {
        // A text block's paragraph separators stand for the line ends.
        const QString picked = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        TelnetMemoMenuText->setToolTip(picked);
        if (!picked.trimmed().isEmpty())
            TelnetMemoMenuText->setText(picked);
        return;
    }
    const QString call = SpotLineCall(cursor.block().text());
    if (call.isEmpty())
        return;
    emit CallClicked(call);
    TelnetMemoMenuText->setToolTip(call);
    TelnetMemoMenuText->setText(call);
}

void TelnetPanel2::BuildPages() {
    Name(TelnetPageControl, "TelnetPageControl");
    TelnetPageControl.setTabPosition(QTabWidget::South);
    MakeTextPage(TelnetMemo, "TelnetMemo");
    MakeTextPage(TelnetMemoWWV, "TelnetMemoWWV");
    MakeTextPage(TelnetMemoAnn, "TelnetMemoAnn");
    MakeTextPage(TelnetMemoTalk, "TelnetMemoTalk");
    TelnetMemoWWV.setReadOnly(true);
    TelnetMemoAnn.setReadOnly(true);
    TelnetMemoTalk.setReadOnly(true);
    TelnetMemo.installEventFilter(this);
    Name(TabSheet2, "TabSheet2");
    Name(TabSheet6, "TabSheet6");
    Name(MapTabSheet, "MapTabSheet");
    Name(TabSheet7, "TabSheet7");
    Name(TabSheet8, "TabSheet8");
    Name(TabSheet10, "TabSheet10");
    Name(TabSheet11, "TabSheet11");
    QVBoxLayout* telnet = Column(TabSheet2);
    telnet->addWidget(&TelnetMemo, 1);
    BuildCommandPanel();
    telnet->addWidget(&Panel8);
    Column(TabSheet6);
    Column(MapTabSheet);
    Column(TabSheet7)->addWidget(&TelnetMemoWWV);
    Column(TabSheet8)->addWidget(&TelnetMemoAnn);
    Column(TabSheet10)->addWidget(&TelnetMemoTalk);
    QVBoxLayout* setup = Column(TabSheet11);
    Name(SpotInfoText, "SpotInfoText");
    Name(EnabledSpotInfo, "EnabledSpotInfo");
    setup->addWidget(&SpotInfoText);
    setup->addWidget(&EnabledSpotInfo);
    setup->addStretch(1);
    TelnetPageControl.addTab(&TabSheet2, QStringLiteral("Telnet"));
    TelnetPageControl.addTab(&TabSheet6, QStringLiteral("DX"));
    TelnetPageControl.setTabVisible(TelnetPageControl.addTab(&MapTabSheet, QStringLiteral("Map")), false);
    TelnetPageControl.addTab(&TabSheet7, QStringLiteral("Forecast"));
    TelnetPageControl.addTab(&TabSheet8, QStringLiteral("Ann"));
    TelnetPageControl.addTab(&TabSheet10, QStringLiteral("Talk"));
    TelnetPageControl.addTab(&TabSheet11, QStringLiteral("Setup Telnet"));
}

void TelnetPanel2::BuildCommandPanel() {
    Name(Panel8, "Panel8");
    Name(cbTelnetCommand, "cbTelnetCommand");
    Name(TelnetCommand, "TelnetCommand");
    Name(OkBitBtn1, "OkBitBtn1");
    Tool(EditButton, "EditButton", QStringLiteral("..."), QStringLiteral("Edit command"));
    cbTelnetCommand.setEditable(true);
    cbTelnetCommand.setInsertPolicy(QComboBox::NoInsert);
    cbTelnetCommand.setMaxVisibleItems(20);
    auto* row = new QHBoxLayout(&Panel8);
    row->setContentsMargins(2, 0, 2, 0);
    row->addWidget(&cbTelnetCommand);
    row->addWidget(&TelnetCommand, 1);
    row->addWidget(&OkBitBtn1);
    row->addWidget(&EditButton);
}

void TelnetPanel2::RestoreSwitches() {
    const auto restore = [this](QCheckBox& box, bool checked) {
        box.setChecked(storage_.ReadValue(Keys::MainWindow, box.objectName() + Keys::CheckedSuffix, checked).toBool());
        connect(&box, &QCheckBox::toggled, this, [this, &box](bool on) {
            storage_.SaveValue(Keys::MainWindow, box.objectName() + Keys::CheckedSuffix, on);
        });
    };
    restore(cbShowTelnetTableData, true);
    restore(Hideduplicatespots, true);
    restore(cbTelnet_Voice_info, true);
    restore(cbTelnet_CWVoice_info, false);
    restore(cbTelnet_Voice_infoDXCC, false);
    restore(cbTelnet_Voice_infoBM, false);
    restore(cbTelnet_Voice_info_File, false);
    restore(cbTelnet_Statistic, true);
    restore(EnabledSpotInfo, false);
    SpotInfoText.setText(storage_.ReadValue(Keys::MainWindow, QStringLiteral("SpotInfoText"), QString()).toString());
    connect(&SpotInfoText, &QLineEdit::textChanged, this, [this](const QString& text) {
        storage_.SaveValue(Keys::MainWindow, QStringLiteral("SpotInfoText"), text);
    });
    const auto showTable = [this](bool on) {
        TelnetPageControl.setTabVisible(TelnetPageControl.indexOf(&TabSheet6), on);
        TelnetPageControl.setCurrentIndex(0);
    };
    showTable(cbShowTelnetTableData.isChecked());
    connect(&cbShowTelnetTableData, &QCheckBox::toggled, this, showTable);
}

void TelnetPanel2::SetSpotPage(QWidget* spotView) {
    if (spotView)
        TabSheet6.layout()->addWidget(spotView);
}

QString TelnetPanel2::NodeListPath() const {
    return dataFolder_ + Keys::NodeListFile;
}

QString TelnetPanel2::CommandListPath() const {
    return dataFolder_ + Keys::CommandListFile;
}

void TelnetPanel2::LoadNodeList() {
    nodes_ = TelnetNodeList::Load(NodeListPath());
    hosts_->SetNodes(nodes_);
    currentNode_ = -1;
    const QString stored = ini_.ReadString(Keys::NodeSection, Keys::TelnetHost, QString());
    for (int row = 0; row < int(nodes_.size()); ++row) {
        if (nodes_[size_t(row)].Host == stored) {
            currentNode_ = row;
            TelnetHost.setText(nodes_[size_t(row)].DisplayText());
            break;
        }
    }
}

void TelnetPanel2::ChooseNode(int row) {
    if (row < 0 || row >= int(nodes_.size()))
        return;
    currentNode_ = row;
    TelnetHost.setText(nodes_[size_t(row)].DisplayText());
}

void TelnetPanel2::EditNodeList() {
    const QString path = NodeListPath();
    if (!QFile::exists(path))
        DataFolder::CreatePrivateFile(path);
    Watch(path);
    OpenFile(path);
}

void TelnetPanel2::LoadCommandList() {
    const QString text =
        storage_.ReadValue(Keys::MainWindow, QStringLiteral("cbTelnetCommand_Text"), QStringLiteral("SHOW/FDX"))
            .toString();
    cbTelnetCommand.clear();
    cbTelnetCommand.addItems(TelnetCommandList::Load(CommandListPath()));
    cbTelnetCommand.setCurrentText(text);
    TelnetCommand.setText(
        storage_.ReadValue(Keys::MainWindow, QStringLiteral("TelnetCommand_Text"), QString()).toString());
}

void TelnetPanel2::SendCommandPanel() {
    StoreCommandTexts();
    SendTelnetCommand(cbTelnetCommand.currentText() + QLatin1Char(' ') + TelnetCommand.text());
}

void TelnetPanel2::SendcommandTelnet(bool editState) {
    TfmTelnetCommand window(CommandListPath(), this);
    if (editState) {
        window.ComboBox1.setCurrentText(cbTelnetCommand.currentText());
        window.EditButton.click();
    }
    if (ExecDialog(window) == QDialog::Accepted) {
        SendTelnetCommand(window.CommandText());
        if (editState)
            cbTelnetCommand.setCurrentText(window.ComboBox1.currentText());
    }
    if (editState)
        LoadCommandList();
}

void TelnetPanel2::RunSetupTelnet(bool loginPage) {
    TfmSetupTelnet window(ini_, storage_, secrets_, this);
    window.OpenBandsManager = OpenBandsManager;
    if (loginPage)
        window.ShowLoginPage();
    else
        window.ShowFirstPage();
    ExecDialog(window);
    emit SettingsChanged();
}

TelnetLineRouter::Login TelnetPanel2::StoredLogin() const {
    const ClusterSettings settings =
        ClusterSettings::Read(ini_, storage_, secrets_, ColorRefFromColor(palette().color(QPalette::Text)));
    const QString own = OwnCall ? OwnCall().trimmed() : QString();
    // Without a stored login the log's own call logs in.
    return {own, settings.TelnetLogin.trimmed().isEmpty() ? own : settings.TelnetLogin, settings.TelnetPassword};
}

void TelnetPanel2::ConnectBtClick() {
    if (connection_.IsOpen())
        return;
    if (SearchWorkerBusy && SearchWorkerBusy())
        return;
    EndTyping();
    TelnetLineRouter::Login login = StoredLogin();
    // A node without a stored password is given the own call.
    if (login.Password.isEmpty())
        login.Password = login.OwnCall;
    if (login.Name.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Inter login name"));
        RunSetupTelnet(true);
        return;
    }
    if (currentNode_ < 0) {
        // Connecting goes on once a node is chosen.
        hosts_->DropDown(TelnetHost, 0, [this] { ConnectBtClick(); });
        return;
    }
    const TelnetNode& node = nodes_[size_t(currentNode_)];
    TelnetPageControl.setCurrentWidget(&TabSheet2);
    ini_.WriteString(Keys::NodeSection, Keys::TelnetHost, node.Host);
    connection_.ConnectToNode(node.Host, TelnetNodeList::PortOf(node), login);
}

void TelnetPanel2::SetConnectedState(bool connected, bool connecting) {
    ConnectBt.setEnabled(!connected && !connecting);
    DisConnect.setEnabled(connected);
    // The spot menu stays open without a node: a web spot needs none, and a
    // telnet spot says that no node is connected.
    WriteBt.setEnabled(true);
}

void TelnetPanel2::btClearTelnetClick() {
    // Lines that came before the click leave with the others.
    waiting_ = {};
    TelnetMemo.clear();
    prompt_.clear();
    promptIsLastLine_ = false;
    TelnetMemoWWV.clear();
    TelnetMemoAnn.clear();
    heldWhileTyping_.clear();
    typing_ = false;
    emit SpotsCleared();
}

void TelnetPanel2::DropFirstLines(QPlainTextEdit& page, int count) {
    if (count <= 0)
        return;
    QTextCursor cut(page.document());
    if (count >= page.document()->blockCount())
        cut.select(QTextCursor::Document);
    else // by position: moving a cursor block by block would lay out every line it passes
        cut.setPosition(page.document()->findBlockByNumber(count).position(), QTextCursor::KeepAnchor);
    cut.removeSelectedText();
}

qsizetype TelnetPanel2::MakeRoom(QPlainTextEdit& page, qsizetype added) {
    // The lines the page would keep, were the lines written and the page cut back one at a time.
    int kept = page.document()->isEmpty() ? 0 : page.document()->blockCount();
    for (qsizetype i = 0; i < added; ++i) {
        if (++kept > MaxNodeLines)
            kept = KeptNodeLines;
    }
    // Only those are written: lines that would leave again at once never cost a layout.
    if (kept <= added) {
        DropFirstLines(page, page.document()->blockCount());
        return added - kept;
    }
    DropFirstLines(page, page.document()->blockCount() - int(kept - added));
    return 0;
}

void TelnetPanel2::AddLines(QPlainTextEdit& page, const QStringList& lines) {
    if (lines.isEmpty())
        return;
    QScrollBar& scroll = *page.verticalScrollBar();
    const bool following = scroll.value() >= scroll.maximum();
    {
        // One edit: the page is laid out once for the lines of a read, not once a line.
        const OneEdit edit(page);
        QTextCursor cursor(page.document());
        for (qsizetype i = MakeRoom(page, lines.size()); i < lines.size(); ++i) {
            cursor.movePosition(QTextCursor::End);
            if (!page.document()->isEmpty())
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            cursor.insertText(lines[i], QTextCharFormat());
        }
    }
    // A page read at its end follows the new lines.
    if (following)
        scroll.setValue(scroll.maximum());
}

void TelnetPanel2::AddTalkLine(const QString& line) {
    AddLines(TelnetMemoTalk, {line});
}

void TelnetPanel2::ShowRouted(const TelnetLineRouter::Batch& batch) {
    waiting_.Append(batch);
    if (pages_.Admit())
        WriteWaiting();
}

void TelnetPanel2::WriteWaiting() {
    WritePages(std::exchange(waiting_, {}));
}

void TelnetPanel2::WritePages(const TelnetLineRouter::Batch& batch) {
    AddLines(TelnetMemoTalk, batch.Talk);
    AddLines(TelnetMemoAnn, batch.Announcements);
    AddLines(TelnetMemoWWV, batch.Forecast);
    if (typing_) {
        heldWhileTyping_ += batch.Node;
        return;
    }
    // A question the operator answered under stays where it is; its whole line is the first of these.
    const QString answered = promptIsLastLine_ ? QString() : prompt_;
    {
        const OneEdit edit(TelnetMemo);
        TakeBackPrompt();
        const qsizetype skip = !batch.Node.isEmpty() && !answered.isEmpty() && batch.Node.front().Text == answered;
        for (qsizetype i = skip + MakeRoom(TelnetMemo, batch.Node.size() - skip); i < batch.Node.size(); ++i)
            AppendNodeLine(batch.Node[i]);
    }
    TelnetMemo.moveCursor(QTextCursor::End);
    TelnetMemo.ensureCursorVisible();
}

void TelnetPanel2::TakeBackPrompt() {
    const bool remove = promptIsLastLine_;
    prompt_.clear();
    promptIsLastLine_ = false;
    if (!remove)
        return;
    QTextCursor last(TelnetMemo.document()->lastBlock());
    last.select(QTextCursor::BlockUnderCursor); // with the line end before it
    last.removeSelectedText();
}

void TelnetPanel2::ShowPrompt(const QString& prompt) {
    if (typing_)
        return;
    if (prompt.isEmpty() && !promptIsLastLine_) {
        // No question waits: an answered one is forgotten, by the writing of the lines that wait if any.
        if (!pages_.Waiting())
            prompt_.clear();
        return;
    }
    // The question follows the lines that came before it.
    pages_.Flush();
    TakeBackPrompt();
    if (prompt.isEmpty())
        return;
    AppendNodeLine({prompt});
    prompt_ = prompt;
    promptIsLastLine_ = true;
    TelnetMemo.moveCursor(QTextCursor::End);
    TelnetMemo.ensureCursorVisible();
}

void TelnetPanel2::AppendNodeLine(const TelnetLineRouter::NodeLine& line) {
    QTextCursor cursor(TelnetMemo.document());
    cursor.movePosition(QTextCursor::End);
    if (!TelnetMemo.document()->isEmpty())
        cursor.insertBlock();
    const QColor text = palette().color(QPalette::Text);
    QColor tint = text;
    if (line.Kind == TelnetLineRouter::NodeLine::Tint::NoFrequency)
        tint = Qt::red;
    else if (line.Kind == TelnetLineRouter::NodeLine::Tint::Band && line.BandColor != 0)
        tint = ColorFromColorRef(line.BandColor);
    if (tint == text) {
        cursor.insertText(line.Text, QTextCharFormat());
        return;
    }
    QTextCharFormat plain;
    QTextCharFormat coloured;
    coloured.setForeground(tint);
    const QString head = line.Text.left(kColouredLength);
    if (line.Kind == TelnetLineRouter::NodeLine::Tint::Band) {
        cursor.insertText(head.left(kCallColumn), coloured);
        cursor.insertText(head.mid(kCallColumn, kCallLength), plain);
        cursor.insertText(head.mid(kCallColumn + kCallLength), coloured);
    } else {
        cursor.insertText(head, coloured);
    }
    cursor.insertText(line.Text.mid(kColouredLength), plain);
}

void TelnetPanel2::TypingIdleElapsed() {
    if (!typing_)
        return;
    EndTyping(); // the typed line stays unsent
    connection_.FlushPending();
}

void TelnetPanel2::EndTyping() {
    // Lines still waiting for their frame came while the operator typed: they are held with the others.
    pages_.Flush();
    typing_ = false;
    typingIdle_.stop();
    const QList<TelnetLineRouter::NodeLine> held = std::exchange(heldWhileTyping_, {});
    if (!held.isEmpty())
        WritePages({held, {}, {}, {}, {}, {}});
}

bool TelnetPanel2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TelnetMemo.viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            MemoClicked(mouse->globalPosition().toPoint());
        return false;
    }
    if (watched == &TelnetHost && event->type() == QEvent::MouseButtonPress) {
        hosts_->DropDown(TelnetHost, currentNode_);
        return true;
    }
    if (watched != &TelnetMemo || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // A line typed goes under every line that came before the key.
    pages_.Flush();
    typingIdle_.start();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (typing_ && enter) {
        const QString line = TelnetMemo.document()->lastBlock().text();
        EndTyping();
        SendTelnetCommand(line);
        return true;
    }
    if (typing_ && key->key() == Qt::Key_Escape) {
        EndTyping();
        return true;
    }
    const bool lastLineEmpty = TelnetMemo.document()->lastBlock().text().isEmpty();
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || (typing_ && key->key() == Qt::Key_Left) ||
        (key->key() == Qt::Key_Backspace && (!typing_ || lastLineEmpty)))
        return true;
    if (key->text().isEmpty() || enter)
        return true; // keys without text move nothing in the node window
    if (!typing_) {
        typing_ = true;
        promptIsLastLine_ = false; // the answer goes under the question, which stays
        TelnetMemo.appendPlainText(QString());
    }
    TelnetMemo.moveCursor(QTextCursor::End);
    return false;
}
