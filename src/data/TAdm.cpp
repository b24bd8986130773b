#include "TAdm.h"

#include "DataFolder.h"
#include "FormTranslator.h"
#include "ProgressSink.h"

namespace {
TAdm* g_adm = nullptr;
NullProgress g_nullProgress;
}

TAdm* Adm() { return g_adm; }
void SetAdm(TAdm* adm) { g_adm = adm; }

TAdm::TAdm(const QStringList& arguments, QObject* parent) : QObject(parent) {
    // Only the exact, case-sensitive "/wp" switches the developer mode on.
    DeveloperMode = arguments.size() > 1 && arguments.at(1) == QStringLiteral("/wp");
    ProgramDir = DataFolder::Path();
    GridFontColor = QColor(Qt::black);
}

TAdm::~TAdm() {
    if (g_adm == this)
        g_adm = nullptr;
}

void TAdm::WriteTrace(const QString& line) { emit TraceWritten(line); }

ProgressSink& TAdm::Progress() const { return progress_ ? *progress_ : g_nullProgress; }

void TAdm::SetProgressSink(ProgressSink* sink) { progress_ = sink; }

void TAdm::TranslateForm(QWidget* form, const QString& fileName) {
    if (Language == 0)
        return;
    if (Language >= 1 && Language <= 9)
        Translated = true;
    const QString path = FormTranslator::LanguageFilePath(Language, ProgramDir, fileName);
    if (std::optional<FormTranslator> translator = FormTranslator::FromFile(path))
        translator->TranslateForm(form);
}
