#include "widgets/FormTranslator.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "platform/DataFolder.h"
#include "widgets/TDXGridActionList.h"
#include "widgets/TUsedAction.h"

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A window with one of each kind of text the translation must reach or leave.
struct ProbeWindow {
    ProbeWindow() {
        dialog.setWindowTitle("Proxy");
        userName = new QLabel("User name", &dialog);
        remain = new QLabel("Time remain: ", &dialog);
        erase = new QLabel("Erase", &dialog);
        save = new QPushButton("&SAVE", &dialog);
        save->setToolTip("Save settings");
        map = new QAction("Show world map", &dialog);
        map->setToolTip("Show the map in its own window");
        plain = new QAction("Mode", &dialog);
        menu = new QMenu("Band", &dialog);
        group = new QGroupBox("Download:", &dialog);
        tabs = new QTabWidget(&dialog);
        tabs->addTab(new QWidget, "Log");
        table = new QTableWidget(1, 2, &dialog);
        table->setHorizontalHeaderLabels({"Call", "Band"});
        model.setHorizontalHeaderLabels({"Mode", "Unknown column"});
        tree = new QTreeView(&dialog);
        tree->setModel(&model);
        combo = new QComboBox(&dialog);
        combo->addItem("Call");
        edit = new QLineEdit("Call", &dialog);
    }
    QDialog dialog;
    QStandardItemModel model;
    QLabel* userName;
    QLabel* remain;
    QLabel* erase;
    QPushButton* save;
    QAction* map;
    QAction* plain;
    QMenu* menu;
    QGroupBox* group;
    QTabWidget* tabs;
    QTableWidget* table;
    QTreeView* tree;
    QComboBox* combo;
    QLineEdit* edit;
};

void InstallLanguageFile(const TestEnvironment& env) {
    ASSERT_TRUE(QFile::copy(VORNIK_TEST_DATA "/LanguageFile", env.Home() + "LanguageFile"));
}

} // namespace

TEST(FormTranslator, TranslatesCaptionsHintsAndColumnTitles) {
    TestEnvironment env;
    InstallLanguageFile(env);
    TAdm adm({"vornik"});
    adm.Language = 1;
    ProbeWindow w;
    EXPECT_TRUE(FormTranslator::TranslateWindow(adm.Language, adm.ProgramDir, &w.dialog));

    // Captions, from a file in the Windows code page, matched ignoring case.
    EXPECT_EQ(w.dialog.windowTitle(), Utf8("Прокси"));
    EXPECT_EQ(w.userName->text(), Utf8("Имя пользователя"));
    EXPECT_EQ(w.save->text(), Utf8("&Сохранить"));
    EXPECT_EQ(w.map->text(), Utf8("Показать карту мира"));
    EXPECT_EQ(w.plain->text(), Utf8("Вид"));
    EXPECT_EQ(w.menu->title(), Utf8("Диапазон"));
    EXPECT_EQ(w.group->title(), Utf8("Загрузка:"));
    EXPECT_EQ(w.tabs->tabText(0), Utf8("Журнал"));
    // Hints.
    EXPECT_EQ(w.save->toolTip(), Utf8("Сохранить настройки"));
    EXPECT_EQ(w.map->toolTip(), Utf8("Показать карту в отдельном окне"));
    // Grid column titles, of table widgets and of models behind views.
    EXPECT_EQ(w.table->horizontalHeaderItem(0)->text(), Utf8("Позывной"));
    EXPECT_EQ(w.table->horizontalHeaderItem(1)->text(), Utf8("Диапазон"));
    EXPECT_EQ(w.model.headerData(0, Qt::Horizontal).toString(), Utf8("Вид"));
    // An empty translation blanks the caption; an unknown one only loses its blanks.
    EXPECT_EQ(w.erase->text(), QString());
    EXPECT_EQ(w.remain->text(), "Time remain:");
    EXPECT_EQ(w.model.headerData(1, Qt::Horizontal).toString(), "Unknown column");
    // List items and edit texts are not captions.
    EXPECT_EQ(w.combo->itemText(0), "Call");
    EXPECT_EQ(w.edit->text(), "Call");
}

TEST(FormTranslator, UnknownTextsAreAddedToTheList) {
    const auto translator = FormTranslator::FromFile(VORNIK_TEST_DATA "/LanguageFile");
    ASSERT_TRUE(translator.has_value());
    FormTranslator t = *translator;
    ProbeWindow w;
    t.TranslateForm(&w.dialog);

    EXPECT_TRUE(t.Lines().contains("Unknown column=Unknown column"));
    EXPECT_TRUE(t.Lines().contains("Time remain:=Time remain:"));
    // Known texts and their translations are not taken for unknown ones.
    EXPECT_FALSE(t.Lines().contains("Proxy=Proxy"));
    EXPECT_FALSE(t.Lines().contains(Utf8("Вид=Вид")));
    EXPECT_EQ(t.TranslateText("  unknown COLUMN "), "Unknown column");
    EXPECT_EQ(t.TranslateText("This line has no equals sign"), "This line has no equals sign");
}

TEST(FormTranslator, LanguageChoosesTheFile) {
    TestEnvironment env;
    InstallLanguageFile(env);
    ProbeWindow w;
    TAdm adm({"vornik"});

    adm.Language = 0; // English: the file is not read even though it exists
    EXPECT_FALSE(FormTranslator::TranslateWindow(adm.Language, adm.ProgramDir, &w.dialog));
    EXPECT_EQ(w.dialog.windowTitle(), "Proxy");

    adm.Language = 2; // the Spanish file is missing: nothing changes, nothing is shown
    EXPECT_TRUE(FormTranslator::TranslateWindow(adm.Language, adm.ProgramDir, &w.dialog));
    EXPECT_EQ(w.dialog.windowTitle(), "Proxy");

    adm.Language = 10; // beyond the table the caller's file is used
    FormTranslator::TranslateWindow(adm.Language, adm.ProgramDir, &w.dialog, adm.ProgramDir + "LanguageFile");
    EXPECT_EQ(w.dialog.windowTitle(), Utf8("Прокси"));

    EXPECT_EQ(FormTranslator::LanguageFileName(9), "LanguageFile_china");
    EXPECT_EQ(FormTranslator::LanguageFileName(5), "LanguageFile_ukraine");
}

// Texts shown outside a window's controls follow the program's language too:
// English without a file, the file's translation with one.
TEST(FormTranslator, ProgramTextsAndGridCommandsFollowTheProgramsLanguage) {
    TestEnvironment env;
    TAdm adm({"vornik"});
    SetAdm(&adm);
    struct Unset {
        ~Unset() { SetAdm(nullptr); }
    } unset;

    QTemporaryDir noShippedFiles; // neither the data folder nor the program has the file
    qputenv("VORNIK_SHARE", noShippedFiles.path().toUtf8());
    struct UnsetShare {
        ~UnsetShare() { qunsetenv("VORNIK_SHARE"); }
    } unsetShare;
    adm.Language = 1; // Russian chosen, but no file: English
    EXPECT_EQ(FormTranslator::ProgramText("Excel files (*.xlsx)"), "Excel files (*.xlsx)");
    EXPECT_FALSE(FormTranslator::LanguageFileExists(1, adm.ProgramDir));
    EXPECT_TRUE(FormTranslator::LanguageFileExists(0, adm.ProgramDir));
    EXPECT_EQ(TDXGridActionList().Action(uaExcelAll)->text(), "Send all to Excel");

    QFile file(adm.ProgramDir + "LanguageFile");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Utf8("Excel files (*.xlsx)=Файлы Excel (*.xlsx)\nExport log to the file:=Экспорт лога в файл:\n"
                    "Send all to Excel=Отправить в Excel все\nUntitled.xls=Без названия.xls\n")
                   .toUtf8());
    file.close();
    EXPECT_TRUE(FormTranslator::LanguageFileExists(1, adm.ProgramDir));
    EXPECT_EQ(FormTranslator::ProgramText("Excel files (*.xlsx)"), Utf8("Файлы Excel (*.xlsx)"));
    EXPECT_EQ(FormTranslator::ProgramText("Export log to the file:\r"), Utf8("Экспорт лога в файл:\r"))
        << "the text keeps its own line end";
    EXPECT_EQ(FormTranslator::ProgramText("No entry for this"), "No entry for this");
    TDXGridActionList list;
    EXPECT_EQ(list.Action(uaExcelAll)->text(), Utf8("Отправить в Excel все"));
    EXPECT_EQ(list.ExcelFileName(), Utf8("Без названия.xls"));

    adm.Language = 0;
    EXPECT_EQ(FormTranslator::ProgramText("Excel files (*.xlsx)"), "Excel files (*.xlsx)");
}

// The Russian file the program ships: UTF-8 text, one "English=translation"
// entry per line, one translation per English text (the look-up ignores case,
// so two spellings of one text would give one of them the other's), and
// an access key in the translation wherever the English text has one.
TEST(FormTranslator, TheShippedRussianFileIsWellFormed) {
    QFile file(DataFolder::SharePath() + "LanguageFile");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    ASSERT_FALSE(utf8.hasError());
    EXPECT_FALSE(text.contains('\r'));

    const QRegularExpression accessKey(QStringLiteral("(^|[^&])&[^&\\s]"));
    QHash<QString, QString> entries;
    int count = 0;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf('=');
        ASSERT_GT(eq, 0) << line.toStdString();
        const QString english = line.left(eq);
        const QString russian = line.mid(eq + 1);
        EXPECT_EQ(english, english.trimmed()) << line.toStdString();
        EXPECT_FALSE(russian.trimmed().isEmpty()) << line.toStdString();
        const auto earlier = entries.constFind(english.toCaseFolded());
        if (earlier != entries.constEnd()) {
            EXPECT_EQ(*earlier, russian) << english.toStdString() << " has two translations";
        }
        entries.insert(english.toCaseFolded(), russian);
        if (english.contains(accessKey)) {
            EXPECT_TRUE(russian.contains(accessKey)) << line.toStdString();
        }
        ++count;
    }
    EXPECT_GT(count, 500);

    const auto translator = FormTranslator::FromFile(file.fileName());
    ASSERT_TRUE(translator.has_value());
    FormTranslator russian = *translator;
    EXPECT_EQ(russian.TranslateText("Interface language"), Utf8("Язык интерфейса"));
    EXPECT_EQ(russian.TranslateText("&Delete log"), Utf8("&Удалить журнал"));
}

// Qt's own texts (the standard buttons) follow the language when the system
// has Qt's translations for it, and go back to English with English.
TEST(FormTranslator, QtsOwnTextsFollowTheLanguage) {
    FormTranslator::UseQtTranslations(1);
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    FormTranslator::UseQtTranslations(0);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    if (!QFile::exists("/usr/share/qt6/translations/qtbase_ru.qm"))
        GTEST_SKIP() << "Qt's Russian translations are not installed";
    EXPECT_EQ(cancel, Utf8("Отмена"));
}

// The shipped language files are read where the program keeps them, not
// copied into the data folder, so a newer program's translations always
// serve; a file of the user's own in the data folder is read instead.
TEST(FormTranslator, TheShippedFileServesUnlessTheUserHasAnOwn) {
    TestEnvironment env;
    ASSERT_TRUE(DataFolder::EnsureSeeded());
    EXPECT_FALSE(QFile::exists(env.Home() + "LanguageFile"));
    EXPECT_TRUE(FormTranslator::LanguageFileExists(1, env.Home()));
    EXPECT_FALSE(FormTranslator::LanguageFileExists(2, env.Home()));
    QDialog window;
    window.setWindowTitle("Interface language");
    FormTranslator::TranslateWindow(1, env.Home(), &window);
    EXPECT_EQ(window.windowTitle(), Utf8("Язык интерфейса"));

    QFile own(env.Home() + "LanguageFile");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(Utf8("Interface language=Язык программы\n").toUtf8());
    own.close();
    window.setWindowTitle("Interface language");
    FormTranslator::TranslateWindow(1, env.Home(), &window);
    EXPECT_EQ(window.windowTitle(), Utf8("Язык программы"));
}

// A window that never translates itself is translated when it is first shown,
// once; one translated already, and Qt's own message boxes, are left alone.
TEST(FormTranslator, WindowsTranslateThemselvesWhenFirstShown) {
    TestEnvironment env;
    InstallLanguageFile(env);
    TAdm adm({"vornik"});
    SetAdm(&adm);
    struct Unset {
        ~Unset() { SetAdm(nullptr); }
    } unset;
    FormTranslator::TranslateEveryWindow();
    const QString proxy = Utf8("Прокси");

    adm.Language = 0; // English: shown as written
    ProbeWindow english;
    english.dialog.show();
    EXPECT_EQ(english.dialog.windowTitle(), "Proxy");
    EXPECT_FALSE(FormTranslator::IsTranslated(english.dialog));

    adm.Language = 1;
    ProbeWindow shown;
    shown.map->setIconText("Show world map");
    QDialog* inner = new QDialog(&shown.dialog);
    inner->setWindowTitle("Log");
    EXPECT_EQ(shown.dialog.windowTitle(), "Proxy") << "nothing changes before the window is shown";
    shown.dialog.show();
    EXPECT_EQ(shown.dialog.windowTitle(), proxy);
    EXPECT_EQ(shown.save->text(), Utf8("&Сохранить"));
    EXPECT_EQ(shown.map->iconText(), Utf8("Показать карту мира")) << "an icon text set apart is translated";
    EXPECT_TRUE(FormTranslator::IsTranslated(*inner)) << "a window the shown one holds was translated with it";
    // Texts set after the first showing stay as set.
    shown.dialog.hide();
    shown.dialog.setWindowTitle("Proxy");
    shown.dialog.show();
    EXPECT_EQ(shown.dialog.windowTitle(), "Proxy");

    ProbeWindow already;
    FormTranslator::TranslateWindow(adm.Language, adm.ProgramDir, &already.dialog);
    already.dialog.setWindowTitle("Proxy");
    already.dialog.show();
    EXPECT_EQ(already.dialog.windowTitle(), "Proxy") << "translated at its creation, not again";

    // A window shown translated has grown to its longer texts by the time its
    // own show handler places it.
    struct Placed : QWidget {
        QSize seen;
        void showEvent(QShowEvent*) override { seen = size(); }
    } placed;
    auto* row = new QHBoxLayout(&placed);
    for (int i = 0; i < 12; ++i)
        row->addWidget(new QLabel("Call"));
    placed.show();
    EXPECT_GE(placed.seen.width(), placed.minimumSizeHint().width());
    EXPECT_EQ(static_cast<QLabel*>(row->itemAt(0)->widget())->text(), Utf8("Позывной"));

    QMessageBox box(QMessageBox::Information, "Proxy", "Log");
    box.show();
    EXPECT_EQ(box.windowTitle(), "Proxy");
    EXPECT_EQ(box.text(), "Log");
}
