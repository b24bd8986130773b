/*
 * Builds a form of rows, each a tick box beside an editor, and turns the ticked rows into one
 * QsoGlobalEdit for a list of contact keys. The constructor makes the rows through AddText,
 * AddList, AddDate and AddRow, which also wire the editors to their boxes. ApplyClick takes the
 * edit from Edit(), hands it with the keys to a GlobalEditRun and copies the run's changed and
 * failed contacts into the dialog. An unticked row leaves its member of the edit unset, so the
 * boxes alone decide what takes part.
 */
#include "logbook/edit/TfmGlobalEdit.h"
#include "widgets/FormTranslator.h"

#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/entry/SatelliteLists.h"
#include "widgets/EntryFieldHelpers.h"
#include "widgets/BarProgress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// YesNo() reads index 0 as true, so "Yes" has to stay first.
const QStringList YesNoItems{QStringLiteral("Yes"), QStringLiteral("No")};

// A ticked box with an empty editor gives an empty string, which is not the same as nullopt: the
// first is a value to set, the second leaves the field out of the edit.
std::optional<QString> IfChecked(const QCheckBox* box, const QString& text) {
    return box->isChecked() ? std::optional<QString>(text.trimmed()) : std::nullopt;
}

// A ticked box whose list still has no choice (index -1) counts as unticked, so a tick alone never
// turns into a "No".
std::optional<bool> YesNo(const QCheckBox* box, const QComboBox* list) {
    if (!box->isChecked() || list->currentIndex() < 0)
        return std::nullopt;
    return list->currentIndex() == 0;
}

std::optional<QDate> DateIfChecked(const QCheckBox* box, const QDateEdit* edit) {
    return box->isChecked() ? std::optional<QDate>(edit->date()) : std::nullopt;
}

// The progress of a run without the progress window (tests, no data module).
NullProgress NoProgress;

} // namespace

// The executor is kept as a reference and must outlive the dialog, while the writer and the keys
// are moved in.
TfmGlobalEdit::TfmGlobalEdit(const SqlExecutor& logs, LogTableWriter writer, QList<qint64> keys,
                             int sourceGrid, QWidget* parent)
    : QDialog(parent), logs_(logs), writer_(std::move(writer)), keys_(std::move(keys)),
      sourceGrid_(sourceGrid) {
    setObjectName(QStringLiteral("TfmGlobalEdit"));
    setWindowTitle(QStringLiteral("Global Edit"));
    ShowReport = [this](const QString& report) { QMessageBox::warning(this, windowTitle(), report); };
    grid_ = new QGridLayout;

    deDate = AddDate("deDate", cbDate, QStringLiteral("Set date"));
    DiffTime = new QTimeEdit(this);
    DiffTime->setObjectName(QStringLiteral("DiffTime"));
    DiffTime->setDisplayFormat(QStringLiteral("HH:mm"));
    PlusTime = new QCheckBox(QStringLiteral("+/-"), this);
    PlusTime->setObjectName(QStringLiteral("PlusTime"));
    // The shift starts as an addition; clearing this box makes Edit() negate the minutes.
    PlusTime->setChecked(true);
    auto* time = new QWidget(this);
    auto* timeRow = new QHBoxLayout(time);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->addWidget(DiffTime);
    timeRow->addWidget(PlusTime);
    cbTime = AddRow(QStringLiteral("Set Time"), time, "cbTime");
    // timeChanged also fires when code sets a different time, so that ticks the box too. The
    // connection needs cbTime as its context object and therefore follows AddRow.
    connect(DiffTime, &QTimeEdit::timeChanged, cbTime, [this] { cbTime->setChecked(true); });

    cboxBand = AddList("cboxBand", cbBand, QStringLiteral("Set band"));
    cboxMode = AddList("cboxMode", cbMode, QStringLiteral("Set mode"));
    eRprtSent = AddText("eRprtSent", cbRprtSent, QStringLiteral("Set sent report"));
    eRprtRcvd = AddText("eRprtRcvd", cbRprtRcvd, QStringLiteral("Set rcvd report"));
    eName = AddText("eName", cbName, QStringLiteral("Set Name"));
    eQTH = AddText("eQTH", cbQTH, QStringLiteral("Set QTH"));
    eState = AddText("eState", cbState, QStringLiteral("Set state"));
    eState1 = AddText("eState1", cbState1, QStringLiteral("Set state 1"));
    eState2 = AddText("eState2", cbState2, QStringLiteral("Set state 2"));
    eState3 = AddText("eState3", cbState3, QStringLiteral("Set state 3"));
    eState4 = AddText("eState4", cbState4, QStringLiteral("Set state 4"));
    eGrid = AddText("eGrid", cbGrid, QStringLiteral("Set grid"));
    eGrid->setMaxLength(6);
    eIOTA = AddText("eIOTA", cbIOTA, QStringLiteral("Set IOTA"));
    eQSLvia = AddText("eQSLvia", cbQSLvia, QStringLiteral("Set QSL manager"));
    // The last item's second "о" is Cyrillic, as the list has always shown it.
    cboxQSLSent = AddList("cboxQSLSent", cbQSLSent, QStringLiteral("QSL sent"),
                          {QStringLiteral("Sent"), QStringLiteral("Printed"), QStringLiteral("Queued"),
                           QStringLiteral("Wasn't sent"), QString::fromUtf8("Do n\u043Et send")},
                          false);
    deQSLSentD = AddDate("deQSLSentD", cbQSLSentD, QStringLiteral("QSL sent date"));
    cboxQSLRec = AddList("cboxQSLRec", cbQSLRec, QStringLiteral("QSL rcvd"), YesNoItems, false);
    deQSLRecD = AddDate("deQSLRecD", cbQSLRecD, QStringLiteral("QSL rcvd date"));
    cboxQSLRecLotW =
        AddList("cboxQSLRecLotW", cbQSLRecLotW, QStringLiteral("QSL rcvd LotW"), YesNoItems, false);
    cboxQSLSentLotW =
        AddList("cboxQSLSentLotW", cbQSLSentLotW, QStringLiteral("QSL sent to LotW"), YesNoItems, false);
    cboxQSLrcvdeSQL =
        AddList("cboxQSLrcvdeSQL", cbQSLrcvdeSQL, QStringLiteral("QSL rcvd eSQL"), YesNoItems, false);
    cboxMarker = AddList("cboxMarker", cbMarker, QStringLiteral("Set Marker"), YesNoItems, false);
    cboxPropagationmode =
        AddList("cboxPropagationmode", cbPropagationmode, QStringLiteral("Propagation mode"),
                SatelliteLists::PropagationModes(), false);

    Comment = new QPlainTextEdit(this);
    Comment->setObjectName(QStringLiteral("Comment"));
    Comment->setMaximumHeight(60);
    cbSetComment = AddRow(QStringLiteral("Set Comment"), Comment, "cbSetComment");
    // textChanged fires for text set by code as well, so the focus test is what limits the
    // automatic tick to the operator's own typing.
    connect(Comment, &QPlainTextEdit::textChanged, cbSetComment, [this] {
        if (Comment->hasFocus())
            cbSetComment->setChecked(true);
    });
    cbSetCommentADD = new QCheckBox(QStringLiteral("Replace/Add"), this);
    cbSetCommentADD->setObjectName(QStringLiteral("cbSetCommentADD"));
    // Set before the toggled signals are connected, so the explicit UpdateCommentBoxes() call
    // below is what brings both option boxes into their first state: disabled, as no comment is
    // ticked yet.
    cbSetCommentADD->setChecked(true);
    Add_Left_Right = new QCheckBox(QStringLiteral("Add (Left/Right)"), this);
    Add_Left_Right->setObjectName(QStringLiteral("Add_Left_Right"));
    auto* commentRow = new QHBoxLayout;
    commentRow->addWidget(cbSetCommentADD);
    commentRow->addWidget(Add_Left_Right);
    grid_->addLayout(commentRow, grid_->rowCount(), 1);
    connect(cbSetComment, &QCheckBox::toggled, this, &TfmGlobalEdit::UpdateCommentBoxes);
    connect(cbSetCommentADD, &QCheckBox::toggled, this, &TfmGlobalEdit::UpdateCommentBoxes);
    UpdateCommentBoxes();

    eQSLInfo = AddText("eQSLInfo", cbQSLInfo, QStringLiteral("Set QSL info"));
    eQSLInfo->setMaxLength(100);

    // The shared text rules of the entry fields, applied while typing.
    connect(eName, &QLineEdit::textEdited, eName, [this] { CapitalizeEdit(*eName); });
    connect(eQTH, &QLineEdit::textEdited, eQTH, [this] { CapitalizeQthEdit(*eQTH); });
    // These rules hang on textEdited, like the automatic ticks, so a value put in with setText()
    // is not passed through them.
    for (QLineEdit* edit : {eState, eState1, eState2, eState3, eGrid, eQSLvia, eIOTA, eRprtSent, eRprtRcvd})
        connect(edit, &QLineEdit::textEdited, edit, [edit] { FixRussianLayoutDxEdit(*edit); });

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    auto* buttons = new QDialogButtonBox(this);
    ApplyButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    // The button box's accepted signal is left unconnected on purpose of control flow: OK only
    // runs ApplyClick, which calls accept() itself once a run has finished.
    connect(ApplyButton, &QPushButton::clicked, this, &TfmGlobalEdit::ApplyClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addWidget(ProgressBar1);
    layout->addWidget(buttons);

    // Runs last, when all the widgets it is to translate exist. Without a data module the captions
    // stay as written above.
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

// Appends a row below the last one. A new grid layout already counts one row, so the first editor
// lands in row 1 and row 0 stays empty. Without boxName the box is named after its caption until
// the caller gives it the final name.
QCheckBox* TfmGlobalEdit::AddRow(const QString& caption, QWidget* editor, const char* boxName) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(boxName ? QString::fromLatin1(boxName) : QStringLiteral("cb") + caption);
    const int row = grid_->rowCount();
    grid_->addWidget(box, row, 0);
    grid_->addWidget(editor, row, 1);
    return box;
}

// Typing into a field means the operator wants it set.
QLineEdit* TfmGlobalEdit::AddText(const char* name, QCheckBox*& box, const QString& caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    box = AddRow(caption, edit, nullptr);
    // Drops the leading "e": "eName" gives "cbName". An editor name without that one-letter prefix
    // would lose a real letter.
    box->setObjectName(QStringLiteral("cb") + QString::fromLatin1(name).mid(1));
    // box is a reference to the caller's member, so the lambda copies the pointer instead of
    // capturing the reference. textEdited is not emitted by setText(), so filling the field from
    // code leaves the box alone.
    connect(edit, &QLineEdit::textEdited, box, [target = box] { target->setChecked(true); });
    return edit;
}

QComboBox* TfmGlobalEdit::AddList(const char* name, QCheckBox*& box, const QString& caption,
                                  const QStringList& items, bool editable) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(editable);
    list->addItems(items);
    // Adding items to an empty combo box selects the first one; -1 takes that back, so YesNo() and
    // the QSL state can tell that nothing was chosen.
    list->setCurrentIndex(-1);
    if (editable)
        list->setInsertPolicy(QComboBox::NoInsert);
    box = AddRow(caption, list, nullptr);
    // Drops "cbox": "cboxBand" gives "cbBand".
    box->setObjectName(QStringLiteral("cb") + QString::fromLatin1(name).mid(4));
    // activated is emitted for the operator's choice only, so items filled in by code do not tick
    // the box. Text typed into an editable list needs the separate textEdited connection below.
    connect(list, &QComboBox::activated, box, [target = box] { target->setChecked(true); });
    if (editable)
        connect(list->lineEdit(), &QLineEdit::textEdited, box, [target = box] { target->setChecked(true); });
    return list;
}

// Ticking a date puts today into it.
QDateEdit* TfmGlobalEdit::AddDate(const char* name, QCheckBox*& box, const QString& caption) {
    auto* edit = new QDateEdit(QDate::currentDate(), this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    box = AddRow(caption, edit, nullptr);
    box->setObjectName(QStringLiteral("cb") + QString::fromLatin1(name).mid(2));
    // clicked, unlike toggled, is not emitted by setChecked(), so code can tick the box and keep
    // the date it has set. For the operator the order matters: each new tick overwrites the date
    // with today, so another date is entered after ticking.
    connect(box, &QCheckBox::clicked, edit, [edit](bool ticked) {
        if (ticked)
            edit->setDate(QDate::currentDate());
    });
    return edit;
}

// The side of an added comment matters only when the comment is ticked and not replacing, so
// Add_Left_Right is enabled in that one case. Disabling a box keeps its tick.
void TfmGlobalEdit::UpdateCommentBoxes() {
    cbSetCommentADD->setEnabled(cbSetComment->isChecked());
    Add_Left_Right->setEnabled(cbSetComment->isChecked() && !cbSetCommentADD->isChecked());
}

// Only reads the widgets and changes nothing, so it can be called at any time.
QsoGlobalEdit TfmGlobalEdit::Edit() const {
    QsoGlobalEdit edit;
    edit.QSODate = DateIfChecked(cbDate, deDate);
    if (cbTime->isChecked()) {
        // The editor holds a length of time, not a time of day: 01:30 gives 90, or -90 with
        // PlusTime cleared. The display format limits the shift to 23:59, which is 1439 minutes
        // either way.
        const int minutes = DiffTime->time().hour() * 60 + DiffTime->time().minute();
        edit.TimeShift = PlusTime->isChecked() ? minutes : -minutes;
    }
    edit.QSOBand = IfChecked(cbBand, cboxBand->currentText());
    edit.QSOMode = IfChecked(cbMode, cboxMode->currentText());
    // Reports are stored in capitals: "5nn" becomes "5NN".
    edit.QSOReportSent = IfChecked(cbRprtSent, eRprtSent->text().toUpper());
    edit.QSOReportRecived = IfChecked(cbRprtRcvd, eRprtRcvd->text().toUpper());
    edit.OMName = IfChecked(cbName, eName->text());
    edit.OMQTH = IfChecked(cbQTH, eQTH->text());
    edit.State = IfChecked(cbState, eState->text());
    edit.State1 = IfChecked(cbState1, eState1->text());
    edit.State2 = IfChecked(cbState2, eState2->text());
    edit.State3 = IfChecked(cbState3, eState3->text());
    edit.State4 = IfChecked(cbState4, eState4->text());
    edit.PROP_MODE = IfChecked(cbPropagationmode, cboxPropagationmode->currentText());
    // The item's position is itself the stored state, from 0 for "Sent" to 4 for the last one, so
    // reordering the list in the constructor would change what is written.
    if (cbQSLSent->isChecked() && cboxQSLSent->currentIndex() >= 0)
        edit.QslSentState = cboxQSLSent->currentIndex();
    edit.QSLSentDate = DateIfChecked(cbQSLSentD, deQSLSentD);
    edit.QSLRec = YesNo(cbQSLRec, cboxQSLRec);
    edit.QSLRecDate = DateIfChecked(cbQSLRecD, deQSLRecD);
    edit.LoTWRec = YesNo(cbQSLRecLotW, cboxQSLRecLotW);
    edit.LoTWSent = YesNo(cbQSLSentLotW, cboxQSLSentLotW);
    edit.QSLReceQSLcc = YesNo(cbQSLrcvdeSQL, cboxQSLrcvdeSQL);
    edit.Marker = YesNo(cbMarker, cboxMarker);
    edit.Grid = IfChecked(cbGrid, eGrid->text());
    edit.IOTA = IfChecked(cbIOTA, eIOTA->text());
    edit.QSLManager = IfChecked(cbQSLvia, eQSLvia->text());
    if (cbSetComment->isChecked()) {
        // Taken exactly as typed, with its line breaks and outer spaces, while the one-line fields
        // are trimmed by IfChecked().
        edit.Comment = Comment->toPlainText();
        // Replace is tested first, so a tick left in the disabled Add_Left_Right has no effect.
        edit.CommentHow = cbSetCommentADD->isChecked()  ? QsoGlobalEdit::CommentMode::Replace
                          : Add_Left_Right->isChecked() ? QsoGlobalEdit::CommentMode::AddLeft
                                                        : QsoGlobalEdit::CommentMode::AddRight;
    }
    edit.QSLInfo = IfChecked(cbQSLInfo, eQSLInfo->text());
    return edit;
}

// Runs the edit over all the keys while the dialog is open, and closes it only when the run ends
// without an abort or a database error.
void TfmGlobalEdit::ApplyClick() {
    const QsoGlobalEdit edit = Edit();
    if (edit.IsEmpty())
        return;
    TAdm* adm = Adm();
    // Takes the place of AbortRequested when there is no data module; it is declared before the
    // run so that it outlives it.
    bool noAdmAbort = false;
    ProgressSink& window = adm ? adm->Progress() : static_cast<ProgressSink&>(NoProgress);
    BarProgress progress(*ProgressBar1, window);
    GlobalEditRun run(logs_, writer_, progress, adm ? adm->AbortRequested : noAdmAbort);
    ProgressBar1->setRange(0, int(keys_.size()));
    ProgressBar1->show();
    // Covers each way out, including the early returns and exceptions not caught here. Being
    // declared after progress and run, it fires before they are destroyed.
    const auto hide = qScopeGuard([this, &window] {
        ProgressBar1->hide();
        window.Progress(0, 0);
    });
    try {
        run.Run(edit, keys_);
    } catch (const DatabaseError& error) {
        // The results are copied before the message box opens, so Changed() and Failures()
        // describe this run even when it ended in an error.
        changed_ = run.Changed();
        failures_ = run.Failures();
        QMessageBox::critical(this, windowTitle(), error.Message());
        return;
    }
    changed_ = run.Changed();
    failures_ = run.Failures();
    // Esc undid the run: the window stays for another try or Cancel.
    if (run.Aborted())
        return;
    // Single contacts that failed do not keep the dialog open: they are reported, then it closes
    // with OK like a full success.
    if (!failures_.isEmpty())
        ShowReport(QStringLiteral("%1 QSO could not be changed:\n").arg(failures_.size()) +
                   run.FailureReport());
    accept();
}
