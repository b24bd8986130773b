#include "logbook/formats/vhfreport/TfmVHFReport.h"

#include "data/TAdm.h"
#include "data/log/LogConfig.h"
#include "data/sql/DatabaseError.h"
#include "logbook/formats/vhfreport/VhfReportDocument.h"
#include "platform/DataFolder.h"
#include "widgets/BarProgress.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>

namespace {

const QString kVhfWindow = QStringLiteral("TfmVHFReport");

struct VhfFieldText {
    const char* Label;
    const char* Sample;
};

// The labels and the sample texts a new report starts with.
const std::array<VhfFieldText, 10> kVhfFields{{
    {"REPORT", "Соревнования на УКВ"},
    {"Full name:", "Иванов Иван Иванович"},
    {"Date Of Birth:", "01.01.1970"},
    {"Category stations:", "Один оператор"},
    {"Sports title or category:", "КМС"},
    {"Mailing address:", "123456, г. Москва, а/я 1"},
    {"Call sign:", "RA3AAA"},
    {"Class:", "1"},
    {"Equipment:", "Трансивер 144 МГц, 50 Вт"},
    {"", "Антенна 9 эл. Яги, 12 м"},
}};
constexpr std::size_t kCallField = 6;

} // namespace

TfmVHFReport::TfmVHFReport(FormStorage& storage, Hooks hooks, QWidget* parent)
    : QDialog(parent), storage_(storage), hooks_(std::move(hooks)) {
    setObjectName(kVhfWindow);
    setWindowTitle(QStringLiteral("VHF Report"));
    BitBtn3.setObjectName(QStringLiteral("BitBtn3"));
    ProgressBar1.setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1.setValue(0);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // A new report starts empty, the samples only shown as hints, and with the log's own call.
    const std::optional<LogConfig> log = hooks_.CurrentLog ? hooks_.CurrentLog() : std::nullopt;
    for (std::size_t i = 0; i < E.size(); ++i) {
        E[i] = std::make_unique<QLineEdit>();
        E[i]->setPlaceholderText(QString::fromUtf8(kVhfFields[i].Sample));
        E[i]->setObjectName(QStringLiteral("E%1").arg(i));
        const QString name = E[i]->objectName();
        if (storage_.HasValue(kVhfWindow, name))
            E[i]->setText(storage_.ReadValue(kVhfWindow, name, QString()).toString());
        else if (i == kCallField && log)
            E[i]->setText(log->CallSign.trimmed());
        form->addRow(QString::fromUtf8(kVhfFields[i].Label), E[i].get());
    }
    layout->addLayout(form);
    layout->addWidget(&BitBtn3);
    layout->addWidget(&ProgressBar1);
    resize(560, 420);
    connect(&BitBtn3, &QPushButton::clicked, this, &TfmVHFReport::BitBtn3Click);
    storage_.RestoreGeometry(*this);
    if (TAdm* adm = Adm())
        FormTranslator::TranslateWindow(adm->Language, adm->ProgramDir, this);
}

TfmVHFReport::~TfmVHFReport() {
    for (const auto& field : E)
        storage_.SaveValue(kVhfWindow, field->objectName(), field->text());
    storage_.SaveGeometry(*this);
}

bool TfmVHFReport::BitBtn3Click() {
    const std::optional<LogConfig> log = hooks_.CurrentLog ? hooks_.CurrentLog() : std::nullopt;
    TAdm* adm = Adm();
    if (!log || !adm)
        return false;
    QTextDocument document;
    QString error;
    if (!VhfReportDocument::LoadTemplate(document, DataFolder::Resolve(VhfReportDocument::TemplateName()), &error)) {
        Fail(error);
        return false;
    }
    QStringList values;
    for (const auto& field : E)
        values << field->text();
    VhfReportDocument::ReplacePlaceholders(document, values);
    BarProgress progress(ProgressBar1, adm->Progress(), true);
    const auto reset = qScopeGuard([this, adm] {
        ProgressBar1.setValue(0);
        adm->Progress().Progress(0, 0);
    });
    if (QTextTable* table = VhfReportDocument::FirstTable(document)) {
        try {
            VhfReportDocument::FillTable(
                *table, VhfReportDocument::Rows(adm->LogWorkQuery(), log->LogFileName.trimmed(), progress));
        } catch (const DatabaseError& e) {
            Fail(e.Message());
            return false;
        }
    }
    const QDateTime now = hooks_.Now ? hooks_.Now() : QDateTime::currentDateTime();
    const QString folder = DataFolder::Resolve(QStringLiteral("VHFReport"));
    const QString base = QDir(folder).filePath(QStringLiteral("VHFReport_") +
                                               now.toString(QStringLiteral("yyyyMMdd_HHmmss")));
    if (!DataFolder::MakePrivatePath(folder)) {
        Fail(QStringLiteral("Cannot create ") + folder);
        return false;
    }
    lastOdt_ = base + QStringLiteral(".odt");
    lastPdf_ = base + QStringLiteral(".pdf");
    if (!VhfReportDocument::WriteOdt(document, lastOdt_, &error) ||
        !VhfReportDocument::WritePdf(document, lastPdf_, &error)) {
        Fail(error);
        return false;
    }
    if (hooks_.OpenFile)
        hooks_.OpenFile(lastOdt_);
    return true;
}

void TfmVHFReport::Fail(const QString& message) {
    if (hooks_.ShowError)
        hooks_.ShowError(message);
}
