// The log grid's rows under a skin and a chosen background, as the running
// program paints them.
#include "ProgramFixture.h"
#include "app/ProgramWiring.h"
#include "app/SkinManager.h"
#include "app/TfmEditNewQso.h"
#include "app/WindowColors.h"
#include "core/QsoRecord.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The tests look at the pixels of the grabbed grid and not only at the model's colours, because an
// application style sheet can paint over what the model asks for. Two contacts are saved, one
// without a QSL and one confirmed, so that both the chosen background and the QSL colours can be
// checked.
class GridColorsProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
        QsoRecord qso;
        qso.CallSign = "DL1AAA";
        qso.QSODate = QDate(2024, 3, 1);
        qso.QSOTime = "10:15";
        qso.QSOBand = "14.025";
        qso.QSOMode = "CW";
        qso.QSLSentAdv = "F";
        plain_ = SaveShown(qso);
        // The same record is saved a second time with a new call, so date, time, band and mode
        // carry over and the two rows differ only in the call and the QSL fields.
        qso.CallSign = "DL2BBB";
        qso.QSLRec = true;
        qso.QSLRecDate = QDate(2024, 4, 1);
        qso.QSLSentAdv = "T";
        confirmed_ = SaveShown(qso);
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        // The style sheet belongs to the application object, which outlives the test, so a skin
        // left in place would also colour the windows of later tests.
        qApp->setStyleSheet(QString());
    }

    struct Cell {
        QColor background; // near the cell's right end, where no text stands
        // Both limits start at the opposite end of the 0 to 255 range, so the first pixel looked
        // at replaces both.
        int darkest = 255;
        int lightest = 0;
    };
    // The call-sign cell of a contact as the grid shows it.
    Cell Shown(qint64 key) {
        LogGridView& grid = *window_->DBGrid1;
        // A selected row is painted in the highlight colour, which would be measured in place of
        // its own background.
        grid.clearSelection();
        const QModelIndex index =
            window_->LogModel().index(window_->LogModel().RowOfKey(key), window_->LogModel().ColumnOf("CallSign"));
        // The rectangle is in viewport coordinates, which is why the viewport is grabbed and not
        // the whole grid with its headers.
        const QRect rect = grid.visualRect(index);
        const QImage image = grid.viewport()->grab().toImage();
        Cell cell;
        cell.background = image.pixelColor(rect.right() - 6, rect.center().y());
        // Inside the cell, clear of grid lines and of a focus frame.
        for (int y = rect.top() + 3; y < rect.bottom() - 2; ++y)
            for (int x = rect.left() + 3; x < rect.right() - 3; ++x) {
                const int lightness = image.pixelColor(x, y).lightness();
                cell.darkest = std::min(cell.darkest, lightness);
                cell.lightest = std::max(cell.lightest, lightness);
            }
        return cell;
    }

    qint64 plain_ = -1;
    qint64 confirmed_ = -1;
};

} // namespace

TEST_F(GridColorsProgramTest, RowsTakeTheChosenBackgroundWithReadableTextUnderTheNightSkin) {
    WindowColors& colors = *program_->Colors();
    ASSERT_TRUE(colors.Skins().SetSkinName("Night"));
    colors.Skins().SetActive(true);
    // Tall enough for the log's rows above the cluster panel the standard interface shows under them.
    window_->resize(1200, 1000);
    window_->show();
    window_->DBGrid1->resizeColumnsToContents();
    LogGridModel& model = window_->LogModel();
    const QModelIndex confirmedCall = model.index(model.RowOfKey(confirmed_), model.ColumnOf("CallSign"));

    struct Case {
        const char* what;
        QColor chosen;
        bool darkText;
    };
    const Case cases[] = {
        {"a white log background under the dark skin", Qt::white, true},
        {"a dark log background", QColor(32, 32, 32), false},
    };
    for (const Case& c : cases) {
        // This stands in for the colour picker and returns the case's colour as if the user had
        // chosen it; the action triggered next asks for it.
        colors.ChooseColor = [&c](const QColor&) { return std::optional<QColor>(c.chosen); };
        colors.GridBkgndColor.trigger();
        const Cell plain = Shown(plain_);
        LogGridView& grid = *window_->DBGrid1;
        // The empty area is sampled 4 pixels above the viewport's bottom. If the last row starts
        // at 200 and is 20 high, this gives 224, and the viewport must be higher than 228, or the
        // sample could hit a row.
        const int below = grid.rowViewportPosition(model.rowCount() - 1) + grid.rowHeight(model.rowCount() - 1) + 4;
        ASSERT_LT(below, grid.viewport()->height() - 4) << "the grid shows an empty area under its rows";
        EXPECT_EQ(grid.viewport()->grab().toImage().pixelColor(5, grid.viewport()->height() - 4), c.chosen)
            << c.what << ": the empty area too";
        EXPECT_EQ(plain.background, c.chosen) << c.what << ": the rows take the colour, not only the empty area";
        if (c.darkText)
            EXPECT_LT(plain.darkest, 90) << c.what << ": dark text";
        else
            EXPECT_GT(plain.lightest, 170) << c.what << ": light text";
        const Cell confirmed = Shown(confirmed_);
        // The expected colour comes from the model, so the test holds no QSL colour of its own.
        // The next check is needed as well: without it, a model that simply returned the chosen
        // background would pass.
        EXPECT_EQ(confirmed.background, model.data(confirmedCall, Qt::BackgroundRole).value<QBrush>().color())
            << c.what << ": QSL colours still show";
        EXPECT_NE(confirmed.background, c.chosen) << c.what;
    }
}
