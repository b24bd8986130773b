// The award windows as the operator meets them: captions, placement, keys and
// the questions asked before an award list is replaced.
#include "AdmLogFixture.h"
#include "awards/AwardExchangeFile.h"
#include "awards/AwardOutputFiles.h"
#include "awards/AwardValuePicker.h"
#include "awards/NewQsoAwards.h"
#include "awards/TfmAdwardsReport.h"
#include "awards/TfmAwardsExNewQSO.h"
#include "awards/TfmAwardsList.h"
#include "data/awards/AwardTable.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"
#include "reference/TerritoryFinder.h"
#include "widgets/FormStorage.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct AwardListWindow {
    AdmLogFixture fixture;
    QTemporaryDir folder;
    FormStorage storage{folder.filePath("registry.ini")};
    TerritoryFinder finder{{}, {}, {}, {}};
    AwardTable table{fixture.Module().AwardsWorkQuery()};
    QString dataFolder = folder.path() + QLatin1Char('/');
    std::unique_ptr<TfmAwardsList> window;
    QStringList questions;
    QStringList messages;
    bool answer = true;

    // Opened as the menu opens it: on the awards stored by then.
    TfmAwardsList& Open(qint64 award) {
        window = std::make_unique<TfmAwardsList>(fixture.Module().AwardsWorkQuery(), dataFolder, finder, storage);
        window->Confirm = [this](const QString& question) {
            questions << question;
            return answer;
        };
        window->ShowMessage = [this](const QString& message) { messages << message; };
        window->SelectAward(award);
        EXPECT_EQ(window->CurrentAward(), award);
        return *window;
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

} // namespace

TEST(AwardValuePicker, TheCaptionShowsADescriptionOnlyWhenThereIsOne) {
    AwardValuePicker picker("AwardsEditEx", "Moscow", {{"MO-01", QStringLiteral("Арбат")}, {"MO-02", QString()}},
                            "=", QString());
    EXPECT_EQ(picker.windowTitle(), "Moscow");
    picker.AwardsValue.setEditText("MO-01");
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("MO-01=Арбат"));
    picker.AwardsValue.setEditText("MO-02");
    EXPECT_EQ(picker.windowTitle(), "MO-02");
    picker.AwardsValue.setEditText("XX");
    EXPECT_EQ(picker.windowTitle(), "XX");
    picker.AwardsValue.setEditText(QString());
    EXPECT_FALSE(picker.windowTitle().endsWith('=')) << picker.windowTitle().toStdString();
    // After a value, Clear shows the award's name again.
    picker.AwardsValue.setEditText("MO-01");
    QPushButton* clear = nullptr;
    for (QPushButton* button : picker.findChildren<QPushButton*>())
        if (button->text() == "Clear")
            clear = button;
    ASSERT_NE(clear, nullptr);
    clear->click();
    EXPECT_EQ(picker.Value(), "");
    EXPECT_EQ(picker.windowTitle(), "Moscow");
    // The list shows a description after its key, and a key without one alone.
    EXPECT_EQ(picker.AwardsValue.itemText(0), QStringLiteral("MO-01=Арбат"));
    EXPECT_EQ(picker.AwardsValue.itemText(1), "MO-02");
}

TEST(TfmAwardsExNewQSO, OpensUnderTheCallFieldNotOnTopAndClosesByButtonOrEsc) {
    QTemporaryDir folder;
    NewQsoAwards awards(folder.path() + QLatin1Char('/'));
    QWidget main;
    main.setGeometry(200, 150, 800, 500);
    QLineEdit call(&main);
    call.setGeometry(40, 60, 120, 22);
    // The main window has an Esc of its own, as the entry panel's.
    QAction mainEsc(&main);
    mainEsc.setShortcut(QKeySequence(Qt::Key_Escape));
    mainEsc.setShortcutContext(Qt::WindowShortcut);
    main.addAction(&mainEsc);
    QSignalSpy mainEscTriggered(&mainEsc, &QAction::triggered);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, kEventWaitMs));

    for (const bool byEsc : {false, true}) {
        auto* values = new TfmAwardsExNewQSO(awards, "UA3AAA", "UA", "UA3", &main);
        EXPECT_FALSE(values->windowFlags() & Qt::WindowStaysOnTopHint);
        values->PlaceUnder(call);
        values->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(values, kEventWaitMs));
        const QRect field(call.mapToGlobal(QPoint(0, 0)), call.size());
        EXPECT_GE(values->geometry().top(), field.bottom()) << "over the call field";
        EXPECT_NE(values->pos(), QPoint(0, 0));
        EXPECT_TRUE(values->screen()->availableGeometry().contains(values->frameGeometry().topLeft()));

        QSignalSpy closing(values, &TfmAwardsExNewQSO::Closing);
        QPointer<TfmAwardsExNewQSO> alive(values);
        if (byEsc) {
            values->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(values, kEventWaitMs));
            values->CallsignExList.setFocus();
            QTest::keyClick(&values->CallsignExList, Qt::Key_Escape);
            EXPECT_EQ(mainEscTriggered.count(), 0) << "the main window took the Esc";
        } else {
            EXPECT_TRUE(values->CloseButton.isVisible());
            values->CloseButton.click();
        }
        EXPECT_EQ(closing.count(), 1) << (byEsc ? "Esc" : "Close");
        QTRY_VERIFY(alive.isNull());
    }
}

TEST(TfmAwardsList, InsertOnTheItemsPageStartsEditingTheNewKey) {
    AwardListWindow window;
    TfmAwardsList& list = window.Open(window.table.InsertAward("Moscow"));
    list.show();
    list.RzPageControl1.setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, kEventWaitMs));
    list.InsertItem();
    EXPECT_EQ(list.DBGrid1.rowCount(), 1);
    auto* editor = list.DBGrid1.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the new key is not being edited";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(list.DBGrid1.currentRow(), 0);
    EXPECT_EQ(list.DBGrid1.currentColumn(), 0);
    EXPECT_EQ(list.DBGrid1.indexAt(editor->geometry().center()), list.DBGrid1.model()->index(0, 0));
    QTest::keyClicks(editor, "MO-01");
    EXPECT_EQ(editor->text(), "MO-01");
}

TEST(TfmAwardsList, AFileThatIsNoAwardListIsRefusedAndReplacingItemsAsksFirst) {
    AwardListWindow window;
    const qint64 id = window.table.InsertAward("Moscow");
    const QList<AwardItem> items{{"MO-01", QString(), "one"}, {"MO-02", QString(), "two"}};
    window.table.Store(id, QString(), {}, items);
    TfmAwardsList& list = window.Open(id);

    QByteArray noise(20000, '\0');
    QRandomGenerator random(60);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    const QString garbage = window.WriteFile("noise.stc1", noise);
    EXPECT_FALSE(list.ImportAsJob(garbage).isEmpty());
    EXPECT_EQ(window.table.Items(id), items);
    EXPECT_FALSE(window.WriteFile("empty.stc1", "\r\n\r\n").isEmpty());
    EXPECT_FALSE(list.ImportAsJob(window.folder.filePath("empty.stc1")).isEmpty());
    EXPECT_EQ(window.table.Items(id), items);
    EXPECT_TRUE(window.questions.isEmpty());

    // The operator's import of a list for the selected award replaces its items only when he agrees.
    QString chosen;
    list.AskImportPath = [&](const QString&) { return chosen; };
    chosen = window.WriteFile("other.stc1", "K1,,One\r\n");
    window.answer = false;
    list.btImport->click();
    ASSERT_EQ(window.questions.size(), 1);
    EXPECT_TRUE(window.questions[0].contains("Moscow")) << window.questions[0].toStdString();
    EXPECT_EQ(window.table.Items(id), items);
    window.answer = true;
    list.btImport->click();
    EXPECT_EQ(window.table.Items(id), (QList<AwardItem>{{"K1", QString(), "One"}}));

    // A new award has nothing to replace; noise is refused with a word.
    window.questions.clear();
    window.messages.clear();
    chosen = window.WriteFile("new.stc1", "Description=Fresh\r\nK2,,Two\r\n");
    list.btImport->click();
    EXPECT_TRUE(window.questions.isEmpty());
    EXPECT_TRUE(window.table.FindByDescription("Fresh").has_value());
    chosen = garbage;
    list.btImport->click();
    EXPECT_TRUE(window.questions.isEmpty());
    EXPECT_EQ(window.messages.size(), 1);
}

TEST(TfmAwardsList, ExportStartsInTheDataFolderAndSaysWhenNoProgramOpensTheFile) {
    AwardListWindow window;
    TfmAwardsList& list = window.Open(window.table.InsertAward("Moscow"));
    QString startFolder;
    list.AskExportPath = [&](const QString& folder, const QString& proposed) {
        startFolder = folder;
        return QDir(folder).filePath(proposed);
    };
    list.OpenInEditor = [](const QString&) { return false; };
    list.btExport->click();
    EXPECT_EQ(startFolder, window.dataFolder);
    EXPECT_TRUE(QFile::exists(window.dataFolder + "Moscow.stc1"));
    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_TRUE(window.messages[0].contains("Moscow.stc1")) << window.messages[0].toStdString();
}

TEST(TfmAdwardsReport, TheSpreadsheetIsProposedInTheDataFolder) {
    AdmLogFixture fixture;
    QTemporaryDir folder;
    FormStorage storage{folder.filePath("registry.ini")};
    TfmAdwardsReport::Setup setup;
    setup.ProgramDir = folder.path() + QLatin1Char('/');
    TfmAdwardsReport report(fixture.Logs(), storage, setup);
    QString proposed;
    report.AskSpreadsheetFile = [&](const QString& path) {
        proposed = path;
        return QString();
    };
    report.ExportExecute();
    EXPECT_EQ(proposed, setup.ProgramDir + "Awards.xlsx");
}

TEST(AwardOutputFiles, ExportsInOneMinuteGetNamesOfTheirOwn) {
    QTemporaryDir folder;
    const QString dir = folder.path() + QLatin1Char('/');
    const QDateTime now(QDate(2024, 12, 15), QTime(18, 30, 12));
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        const QString path = AwardOutputFiles::UniquePath(dir, "Zayavka_", now, ".xlsx");
        EXPECT_FALSE(paths.contains(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        paths << path;
    }
    EXPECT_EQ(paths[0], dir + "Zayavka_2412151830.xlsx");
    EXPECT_EQ(paths[1], dir + "Zayavka_2412151830_2.xlsx");
    EXPECT_EQ(QDir(dir).entryList({"Zayavka_*"}, QDir::Files).size(), 6);
}
