#include "widgets/TextFileEditor.h"

#include "platform/SaveFileCommit.h"
#include "platform/TextCodec.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

TextFileEditor::TextFileEditor(const QString& path, QWidget* parent) : QDialog(parent), path_(path) {
    setObjectName(QStringLiteral("TextFileEditor"));
    setWindowTitle(QFileInfo(path).fileName());
    Text = new QPlainTextEdit(this);
    Text->setObjectName(QStringLiteral("Text"));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        Text->setPlainText(TextCodec::Decode(file.readAll()).text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text, 1);
    layout->addWidget(buttons);
    resize(360, 420);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!SaveClick())
            QMessageBox::warning(this, windowTitle(), error_);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TextFileEditor::SaveClick() {
    QSaveFile file(path_);
    QString text = Text->toPlainText();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = CannotWriteText(path_, file.errorString());
        return false;
    }
    file.write(text.toUtf8());
    if (!CommitSaveFile(file, &error_))
        return false;
    accept();
    return true;
}
