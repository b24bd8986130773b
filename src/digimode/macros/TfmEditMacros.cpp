#include "digimode/macros/TfmEditMacros.h"

#include "widgets/ColorRef.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfmEditMacros::TfmEditMacros(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmEditMacros"));
    setWindowTitle(QStringLiteral("Edit Macros"));
    MacroLabel.setObjectName(QStringLiteral("MacroLabel"));
    FontBtton.setObjectName(QStringLiteral("FontBtton"));
    DstList.setObjectName(QStringLiteral("DstList"));
    SrcList.setObjectName(QStringLiteral("SrcList"));
    IncludeBtn.setObjectName(QStringLiteral("IncludeBtn"));
    OKBtn.setObjectName(QStringLiteral("OKBtn"));
    CancelBtn.setObjectName(QStringLiteral("CancelBtn"));
    Refusal.setObjectName(QStringLiteral("Refusal"));

    Font1.setText(QStringLiteral("Font color"));
    Color1.setText(QStringLiteral("Color"));
    Defaultcolor1.setText(QStringLiteral("Default color"));
    PopupMenu1.addAction(&Font1);
    PopupMenu1.addAction(&Color1);
    PopupMenu1.addAction(&Defaultcolor1);
    FontBtton.setText(QStringLiteral("Colors"));
    FontBtton.setMenu(&PopupMenu1);
    FontBtton.setPopupMode(QToolButton::InstantPopup);
    FontBtton.setEnabled(false);
    MacroLabel.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&MacroLabel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1.popup(MacroLabel.mapToGlobal(at)); });

    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    QFont memo = courier;
    memo.setPixelSize(13);
    DstList.setFont(memo);
    DstList.setLineWrapMode(QPlainTextEdit::NoWrap);
    DstList.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DstList.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SrcList.setFont(courier);
    SrcList.setSelectionMode(QAbstractItemView::ExtendedSelection);
    IncludeBtn.setText(QStringLiteral("<"));
    OKBtn.setText(QStringLiteral("OK"));
    CancelBtn.setText(QStringLiteral("Cancel"));
    OKBtn.setDefault(true);
    Refusal.setStyleSheet(QStringLiteral("color: red;"));
    Refusal.setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(&MacroLabel, 1);
    top->addWidget(&FontBtton);
    auto* lists = new QHBoxLayout;
    lists->addWidget(&DstList, 3);
    lists->addWidget(&IncludeBtn);
    lists->addWidget(&SrcList, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&Refusal, 1);
    buttons->addWidget(&OKBtn);
    buttons->addWidget(&CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    ChooseColor = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    connect(&IncludeBtn, &QPushButton::clicked, this, &TfmEditMacros::IncludeBtnClick);
    connect(&SrcList, &QListWidget::itemDoubleClicked, this, &TfmEditMacros::SrcListDblClick);
    connect(&Font1, &QAction::triggered, this, &TfmEditMacros::Font1Click);
    connect(&Color1, &QAction::triggered, this, &TfmEditMacros::Color1Click);
    connect(&Defaultcolor1, &QAction::triggered, this, &TfmEditMacros::Defaultcolor1Click);
    connect(&OKBtn, &QPushButton::clicked, this, &TfmEditMacros::OKBtnClick);
    connect(&CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(&DstList, &QPlainTextEdit::textChanged, &Refusal, &QLabel::clear);
}

QStringList TfmEditMacros::MacroTokenRows() {
    return {QStringLiteral("<TX>      Starts transmission"),
            QStringLiteral("<RX>      Ends transmission"),
            QStringLiteral("<SAVEQSO> Saves the data "),
            QStringLiteral("<AUTOCQ>  Initiates the auto CQ"),
            QStringLiteral("<NETon> "),
            QStringLiteral("<NEToff> "),
            QStringLiteral("---------------- "),
            QStringLiteral("<CALL>    callsign of the other station"),
            QStringLiteral("<RSTR>    RST received"),
            QStringLiteral("<RSTS>    RST to send"),
            QStringLiteral("<NAME>    name if empty - OM"),
            QStringLiteral("<NAMEF>   name if empty - friend"),
            QStringLiteral("<QTH>     QTH of the other station"),
            QStringLiteral("----------------"),
            QStringLiteral("<MYCALL>  your callsign"),
            QStringLiteral("<MYNAME>  your name"),
            QStringLiteral("<MYQTH>   your QTH"),
            QStringLiteral("<MYWWLOC> your WW locator"),
            QStringLiteral("----------------"),
            QStringLiteral("<GAL>     (Good Morning, etc..)"),
            QStringLiteral("<GA>      returns GM, GA, or GE (based on the remote time of the "),
            QStringLiteral("<AZ>      Azimuth"),
            QStringLiteral("<DIST>    Distance (km)"),
            QStringLiteral("<VER>     Inserts the version number"),
            QStringLiteral("<QSLvia> "),
            QStringLiteral("<MODE>    prints the current mode"),
            QStringLiteral("<LASTQSO> last QSO info"),
            QStringLiteral("<WX>      Accu Weather"),
            QStringLiteral("----------------"),
            QStringLiteral("<CW:text> Transmits CW"),
            QStringLiteral("<CR>      Sends Carriage Return symbol"),
            QStringLiteral("<LF>      Sends Line Feed Symbol"),
            QStringLiteral("----------------"),
            QStringLiteral("<FREQ>    Inserts the current freq"),
            QStringLiteral("<DATE>    Inserts the current date"),
            QStringLiteral("<TIME>    Inserts the current time in UTC"),
            QStringLiteral("<LOCALTIME>Inserts the current local time"),
            QStringLiteral("<CTIME>   time for the contest (HHMM format)"),
            QStringLiteral("<CLEARRWINDOW> Clear RX window"),
            QStringLiteral("<CLEARTWINDOW> Clear TX window"),
            QStringLiteral("<QUEUED>    QSL Queued"),
            QStringLiteral("----------------"),
            QStringLiteral("<SPLIT> "),
            QStringLiteral("<SPLITOFF> "),
            QStringLiteral("<CATCMDHEX:command> CAT HEX command"),
            QStringLiteral("<CATCMD:command> CAT command"),
            QStringLiteral("----------------"),
            QStringLiteral("<SETFREQ:1500> Shift RX freq. here")};
}

QStringList TfmEditMacros::ContestTokenRows() {
    const QString separator = QStringLiteral("----------------");
    return {QStringLiteral("<TX>       Starts transmission"),
            QStringLiteral("<RX>       Ends transmission"),
            QStringLiteral("<SAVEQSO>  Saves the data "),
            separator,
            QStringLiteral("<CALL>     callsign of the other station"),
            QStringLiteral("<NAME>     name of the other station"),
            QStringLiteral("<QTH>      QTH of the other station"),
            separator,
            QStringLiteral("<MYNAME>   your name"),
            QStringLiteral("<MYQTH>    your QTH"),
            QStringLiteral("<MYWWLOC>  your WW locator"),
            QStringLiteral("<MYCALL>   your callsign"),
            separator,
            QStringLiteral("<PREVCALL> previous callsign"),
            QStringLiteral("<PREVNRS>  previous NR"),
            separator,
            QStringLiteral("<NR>       NR to send"),
            QStringLiteral("<NRr>      NR received"),
            QStringLiteral("<RST>      RST to send"),
            QStringLiteral("<TEXTFIRST>TEXT to send"),
            QStringLiteral("<NUMBER>   Auto inc Number to send"),
            QStringLiteral("<TEXTLAST> TEXT to send"),
            QStringLiteral("<CTIME>    Time for the contest (HHMM format)"),
            separator,
            QStringLiteral("<QSO_B4>   CALL SRI QSO B4 ......"),
            QStringLiteral("<AUTOCQ>   Initiates the auto CQ"),
            QStringLiteral("<CLEARRWINDOW> Clear RX window"),
            QStringLiteral("<CLEARTWINDOW> Clear TX window"),
            QStringLiteral("<SETFREQ:1500> Shift RX freq. here")};
}

void TfmEditMacros::ShowButton(const MacroButton& button, const QColor& windowColour) {
    windowColour_ = windowColour;
    MacroLabel.setText(button.Label);
    DstList.setPlainText(MacroFile::EditorText(button.Text));
    labelColour_ = button.Color == MacroFile::WindowColour ? windowColour : ColorFromColorRef(button.Color);
    fontColour_ = ColorFromColorRef(button.FontColor);
    FDefaultColor = false;
    ShowLabelColours();
}

MacroButton TfmEditMacros::Edited() const {
    MacroButton button;
    button.Label = MacroLabel.text();
    button.Text = MacroFile::StoredText(DstList.toPlainText());
    button.FontColor = ColorRefFromColor(fontColour_);
    button.Color = FDefaultColor ? MacroFile::WindowColour : ColorRefFromColor(labelColour_);
    return button;
}

void TfmEditMacros::IncludeBtnClick() {
    const QList<QListWidgetItem*> selected = SrcList.selectedItems();
    for (int row = SrcList.count() - 1; row >= 0; --row) {
        QListWidgetItem* item = SrcList.item(row);
        if (!selected.contains(item))
            continue;
        const QString text = item->text();
        if (!text.contains(QLatin1Char('<')))
            continue; // a separator
        const qsizetype close = text.indexOf(QLatin1Char('>'));
        DstList.insertPlainText(close < 0 ? text : text.left(close + 1));
    }
    DstList.setFocus();
}

void TfmEditMacros::SrcListDblClick() {
    IncludeBtnClick();
}

void TfmEditMacros::Font1Click() {
    if (const std::optional<QColor> chosen = ChooseColor(fontColour_)) {
        fontColour_ = *chosen;
        ShowLabelColours();
    }
}

void TfmEditMacros::Color1Click() {
    if (!FontBtton.isEnabled())
        return;
    if (const std::optional<QColor> chosen = ChooseColor(labelColour_)) {
        labelColour_ = *chosen;
        FDefaultColor = false;
        ShowLabelColours();
    }
}

void TfmEditMacros::Defaultcolor1Click() {
    labelColour_ = windowColour_.isValid() ? windowColour_ : palette().color(QPalette::Window);
    FDefaultColor = true;
    ShowLabelColours();
}

void TfmEditMacros::OKBtnClick() {
    const QString refusal = MacroFile::TooLongText(Edited().Text.size());
    if (!refusal.isEmpty()) {
        Refusal.setText(refusal);
        return;
    }
    accept();
}

void TfmEditMacros::ShowLabelColours() {
    MacroLabel.setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; }")
                                 .arg(labelColour_.name(), fontColour_.name()));
}
