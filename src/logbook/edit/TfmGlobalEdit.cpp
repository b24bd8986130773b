#include "logbook/edit/TfmGlobalEdit.h"
#include "widgets/FormTranslator.h"

#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::optional<QString> IfChecked(const QCheckBox* box, const QString& text) {
    return box->isChecked() ? std::optional<QString>(text.trimmed()) : std::nullopt;
}

} // namespace

TfmGlobalEdit::TfmGlobalEdit(const SqlExecutor& logs, LogTableWriter writer, QList<qint64> keys,
                             int sourceGrid, QWidget* parent)
    : QDialog(parent), logs_(logs), writer_(std::move(writer)), keys_(std::move(keys)),
      sourceGrid_(sourceGrid) {
    setObjectName(QStringLiteral("TfmGlobalEdit"));
    setWindowTitle(QStringLiteral("Global Edit"));
    grid_ = new QGridLayout;

    cboxBand = AddList("cboxBand", cbBand, QStringLiteral("Band"));
    cboxMode = AddList("cboxMode", cbMode, QStringLiteral("Mode"));
    eName = AddText("eName", cbName, QStringLiteral("Name"));
    eQTH = AddText("eQTH", cbQTH, QStringLiteral("QTH"));
    eState = AddText("eState", cbState, QStringLiteral("State"));
    eState1 = AddText("eState1", cbState1, QStringLiteral("State1"));
    eState2 = AddText("eState2", cbState2, QStringLiteral("State2"));
    eState3 = AddText("eState3", cbState3, QStringLiteral("State3"));
    eState4 = AddText("eState4", cbState4, QStringLiteral("State4"));
    eQSLInfo = AddText("eQSLInfo", cbQSLInfo, QStringLiteral("QSL info"));

    auto* buttons = new QDialogButtonBox(this);
    ApplyButton = buttons->addButton(QDialogButtonBox::Apply);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    connect(ApplyButton, &QPushButton::clicked, this, &TfmGlobalEdit::ApplyClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addWidget(buttons);

    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

QCheckBox* TfmGlobalEdit::AddRow(const QString& caption, QWidget* editor) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QStringLiteral("cb") + caption);
    const int row = grid_->rowCount();
    grid_->addWidget(box, row, 0);
    grid_->addWidget(editor, row, 1);
    return box;
}

// Typing into a field means the operator wants it set.
QLineEdit* TfmGlobalEdit::AddText(const char* name, QCheckBox*& box, const QString& caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    box = AddRow(caption, edit);
    connect(edit, &QLineEdit::textEdited, box, [target = box] { target->setChecked(true); });
    return edit;
}

QComboBox* TfmGlobalEdit::AddList(const char* name, QCheckBox*& box, const QString& caption) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    box = AddRow(caption, list);
    connect(list, &QComboBox::activated, box, [target = box] { target->setChecked(true); });
    connect(list->lineEdit(), &QLineEdit::textEdited, box, [target = box] { target->setChecked(true); });
    return list;
}

QsoGlobalEdit TfmGlobalEdit::Edit() const {
    QsoGlobalEdit edit;
    edit.QSOBand = IfChecked(cbBand, cboxBand->currentText());
    edit.QSOMode = IfChecked(cbMode, cboxMode->currentText());
    edit.OMName = IfChecked(cbName, eName->text());
    edit.OMQTH = IfChecked(cbQTH, eQTH->text());
    edit.State = IfChecked(cbState, eState->text());
    edit.State1 = IfChecked(cbState1, eState1->text());
    edit.State2 = IfChecked(cbState2, eState2->text());
    edit.State3 = IfChecked(cbState3, eState3->text());
    edit.State4 = IfChecked(cbState4, eState4->text());
    edit.QSLInfo = IfChecked(cbQSLInfo, eQSLInfo->text());
    return edit;
}

void TfmGlobalEdit::ApplyClick() {
    const QsoGlobalEdit edit = Edit();
    if (edit.IsEmpty())
        return;
    try {
        changed_ = edit.Run(logs_, writer_, keys_);
    } catch (const DatabaseError& error) {
        changed_.clear();
        QMessageBox::critical(this, windowTitle(), error.Message());
        return;
    }
    accept();
}
