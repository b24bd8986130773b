#include "logbook/formats/text/TfmImportFromTextFile.h"

#include "data/TAdm.h"
#include "logbook/formats/text/TextLogConverter.h"
#include "platform/TextCodec.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QUrl>

namespace {

const QString kWindow = QStringLiteral("TfmImportFromTextFile");
const QString kFile = QStringLiteral("fneFilename");
const QString kTemplate = QStringLiteral("fneFilenameTemplate");

enum Column { FieldColumn, FormatColumn, FromColumn, LengthColumn };

bool WriteText(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return false;
}

} // namespace

TfmImportFromTextFile::TfmImportFromTextFile(FormStorage& storage, Hooks hooks, QWidget* parent)
    : QDialog(parent), storage_(storage), hooks_(std::move(hooks)) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Import from text file"));
    fneFilename.setObjectName(kFile);
    fneFilenameTemplate.setObjectName(kTemplate);
    Memo.setObjectName(QStringLiteral("Memo"));
    ImportGrid.setObjectName(QStringLiteral("ImportGrid"));
    for (auto [button, name] :
         {std::pair{&btLoad, "btLoad"}, std::pair{&btLoadTemplate, "btLoadTemplate"},
          std::pair{&btNewtemplate, "btNewtemplate"}, std::pair{&btSaveTemplate, "btSaveTemplate"},
          std::pair{&btInport, "btInport"}})
        button->setObjectName(QString::fromLatin1(name));

    Memo.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo.setReadOnly(true);
    Memo.viewport()->installEventFilter(this);
    ImportTable.setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Format"),
                                           QStringLiteral("From"), QStringLiteral("Length")});
    ImportGrid.setModel(&ImportTable);
    ImportGrid.horizontalHeader()->setStretchLastSection(true);
    BuildFieldMenu();

    auto* layout = new QGridLayout(this);
    auto* browseFile = new QPushButton(QStringLiteral("..."), this);
    auto* browseTemplate = new QPushButton(QStringLiteral("..."), this);
    layout->addWidget(new QLabel(QStringLiteral("File"), this), 0, 0);
    layout->addWidget(&fneFilename, 0, 1);
    layout->addWidget(browseFile, 0, 2);
    layout->addWidget(&btLoad, 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("Template"), this), 1, 0);
    layout->addWidget(&fneFilenameTemplate, 1, 1);
    layout->addWidget(browseTemplate, 1, 2);
    layout->addWidget(&btLoadTemplate, 1, 3);
    layout->addWidget(&Memo, 2, 0, 1, 4);
    layout->addWidget(&ImportGrid, 3, 0, 4, 2);
    layout->addWidget(&btNewtemplate, 3, 3);
    layout->addWidget(&btSaveTemplate, 4, 3);
    layout->addWidget(&btInport, 5, 3);
    layout->setRowStretch(2, 3);
    layout->setRowStretch(6, 1);
    resize(900, 640);

    connect(&btLoad, &QPushButton::clicked, this, &TfmImportFromTextFile::LoadTextFile);
    connect(&btLoadTemplate, &QPushButton::clicked, this, &TfmImportFromTextFile::LoadTemplate);
    connect(&btNewtemplate, &QPushButton::clicked, this, &TfmImportFromTextFile::NewTemplate);
    connect(&btSaveTemplate, &QPushButton::clicked, this, &TfmImportFromTextFile::SaveTemplate);
    connect(&btInport, &QPushButton::clicked, this, &TfmImportFromTextFile::ConvertToAdif);
    connect(browseFile, &QPushButton::clicked, this, [this] {
        Browse(fneFilename, QString());
        LoadTextFile();
    });
    connect(browseTemplate, &QPushButton::clicked, this, [this] {
        Browse(fneFilenameTemplate, QStringLiteral("*.pos (*.pos)"));
        LoadTemplate();
    });

    fneFilename.setText(storage_.ReadValue(kWindow, kFile, QString()).toString());
    fneFilenameTemplate.setText(storage_.ReadValue(kWindow, kTemplate, QStringLiteral("*.pos")).toString());
    storage_.RestoreGeometry(*this);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
    // What the edits name is loaded when the window opens.
    LoadTextFile();
    LoadTemplate();
}

TfmImportFromTextFile::~TfmImportFromTextFile() {
    // The members go before the window: the text view's viewport must not
    // call back into a window whose menu and text view are being destroyed.
    RemoveEventFilters(*this);
    storage_.SaveValue(kWindow, kFile, fneFilename.text());
    storage_.SaveValue(kWindow, kTemplate, fneFilenameTemplate.text());
    storage_.SaveGeometry(*this);
}

void TfmImportFromTextFile::BuildFieldMenu() {
    FieldMenu.setObjectName(QStringLiteral("PopupMenu1"));
    for (const QString& field : TextLogConverter::FieldNames()) {
        const QStringList formats = TextLogConverter::Formats(field);
        if (formats.isEmpty()) {
            QAction* item = FieldMenu.addAction(field);
            item->setObjectName(field + QLatin1Char('1'));
            connect(item, &QAction::triggered, this, [this, field] { ChooseField(field); });
            continue;
        }
        QMenu* sub = FieldMenu.addMenu(field);
        sub->setObjectName(field + QLatin1Char('1'));
        for (const QString& format : formats) {
            QAction* item = sub->addAction(format);
            connect(item, &QAction::triggered, this, [this, field, format] { ChooseField(field, format); });
        }
    }
}

bool TfmImportFromTextFile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo.viewport() && event->type() == QEvent::MouseButtonRelease &&
        Memo.textCursor().hasSelection()) {
        MarkSelection();
        FieldMenu.popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    return QDialog::eventFilter(watched, event);
}

void TfmImportFromTextFile::Browse(QLineEdit& edit, const QString& filter) {
    const QString path =
        QFileDialog::getOpenFileName(this, windowTitle(), QFileInfo(edit.text()).absolutePath(), filter);
    if (!path.isEmpty())
        edit.setText(path);
}

void TfmImportFromTextFile::LoadTextFile() {
    QFile file(fneFilename.text().trimmed());
    if (fneFilename.text().trimmed().isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    Memo.setPlainText(TextCodec::Decode(file.readAll()).text);
}

void TfmImportFromTextFile::LoadTemplate() {
    const QString path = fneFilenameTemplate.text().trimmed();
    if (QFileInfo(path).isFile())
        SetColumns(TextColumnTemplate::Load(path));
    btSaveTemplate.setEnabled(false);
}

void TfmImportFromTextFile::SaveTemplate() {
    QString path = fneFilenameTemplate.text().trimmed();
    if (path.isEmpty() || path == QLatin1String("*.pos")) {
        path = hooks_.AskTemplateName ? hooks_.AskTemplateName() : QString();
        if (path.isEmpty())
            return;
        fneFilenameTemplate.setText(path);
    }
    QString error;
    if (!TextColumnTemplate::Save(path, Columns(), &error)) {
        Fail(QStringLiteral("Cannot write %1: %2").arg(path, error));
        return;
    }
    btSaveTemplate.setEnabled(false);
}

void TfmImportFromTextFile::NewTemplate() {
    const QString path = hooks_.AskTemplateName ? hooks_.AskTemplateName() : QString();
    if (path.isEmpty())
        return;
    ImportTable.removeRows(0, ImportTable.rowCount());
    fneFilenameTemplate.setText(path);
}

void TfmImportFromTextFile::MarkSelection() {
    const QTextCursor cursor = Memo.textCursor();
    QTextCursor end(Memo.document());
    end.setPosition(cursor.selectionEnd());
    markLength_ = cursor.selectionEnd() - cursor.selectionStart();
    markFrom_ = end.positionInBlock() - markLength_ + 1;
}

void TfmImportFromTextFile::ChooseField(const QString& field, const QString& format) {
    if (markLength_ <= 0)
        return;
    int row = 0;
    while (row < ImportTable.rowCount() && ImportTable.item(row, FieldColumn)->text() != field)
        ++row;
    if (row == ImportTable.rowCount())
        ImportTable.appendRow(
            {new QStandardItem(field), new QStandardItem, new QStandardItem, new QStandardItem});
    const bool flag = field == QLatin1String("QSL_SENT") || field == QLatin1String("QSL_RCVD");
    ImportTable.item(row, FormatColumn)->setText(format);
    ImportTable.item(row, FromColumn)->setText(QString::number(markFrom_));
    ImportTable.item(row, LengthColumn)->setText(QString::number(flag ? 1 : markLength_));
    btSaveTemplate.setEnabled(true);
    SaveTemplate();
}

QList<TextColumn> TfmImportFromTextFile::Columns() const {
    QList<TextColumn> columns;
    for (int row = 0; row < ImportTable.rowCount(); ++row) {
        const auto text = [&](int column) {
            const QStandardItem* item = ImportTable.item(row, column);
            return item ? item->text().trimmed() : QString();
        };
        columns.append(
            {text(FieldColumn), text(FormatColumn), text(FromColumn).toInt(), text(LengthColumn).toInt()});
    }
    return columns;
}

void TfmImportFromTextFile::SetColumns(const QList<TextColumn>& columns) {
    ImportTable.removeRows(0, ImportTable.rowCount());
    for (const TextColumn& column : columns)
        ImportTable.appendRow({new QStandardItem(column.TypeRec), new QStandardItem(column.FormatRec),
                               new QStandardItem(QString::number(column.FromPos)),
                               new QStandardItem(QString::number(column.ToPos))});
}

void TfmImportFromTextFile::ConvertToAdif() {
    lastAdifFile_.clear();
    lastErrorFile_.clear();
    const QString textFile = QFileInfo(fneFilename.text().trimmed()).absoluteFilePath();
    const QList<TextColumn> columns = Columns();
    if (columns.isEmpty())
        return;
    const QStringList lines = Memo.toPlainText().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    const TextLogConverter::Result result = TextLogConverter::Convert(lines, columns);
    QString error;
    if (!result.Rejected.isEmpty()) {
        const QString errorFile = TextLogConverter::ErrorFileName(textFile);
        if (!WriteText(errorFile,
                       (result.Rejected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(),
                       &error))
            return Fail(error);
        lastErrorFile_ = errorFile;
        ShowFile(errorFile);
    }
    const QString adifFile = TextLogConverter::AdifFileName(textFile, QDateTime::currentDateTime());
    if (!WriteText(adifFile, TextLogConverter::AdifText(result.Records), &error))
        return Fail(error);
    lastAdifFile_ = adifFile;
    ShowFile(adifFile);
    if (hooks_.ImportAdif && !result.Records.isEmpty())
        hooks_.ImportAdif(adifFile);
}

void TfmImportFromTextFile::ShowFile(const QString& path) {
    if (hooks_.OpenFile)
        hooks_.OpenFile(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TfmImportFromTextFile::Fail(const QString& message) {
    if (hooks_.ShowError)
        hooks_.ShowError(message);
}
