#include "widgets/AwardCodePictures.h"
#include "awards/AwardCrossTabPrint.h"

#include <QImage>
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {

TEST(AwardCodePictures, EachCodeHasAPictureOfItsOwnAndOtherTextsNone) {
    const QStringList codes{"Auto", "Wkd", "Wkd.", "Cfm", "Cfm."};
    QList<QImage> images;
    for (const QString& code : codes) {
        const QPixmap picture = AwardCodePictures::Picture(code);
        ASSERT_EQ(picture.size(), QSize(32, 16)) << code.toStdString();
        const QImage image = picture.toImage();
        for (const QImage& other : images)
            EXPECT_NE(image, other) << code.toStdString();
        images << image;
    }
    EXPECT_TRUE(AwardCodePictures::Picture(" ").isNull());
    EXPECT_TRUE(AwardCodePictures::Picture("1.0.0").isNull());
}

TEST(AwardCrossTabPrint, ThePageHoldsEveryHeaderAndCellEscaped) {
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({"AKey", "Description", "14"});
    model.setData(model.index(0, 0), "<b>007");
    model.setData(model.index(0, 1), "Tula & region");
    model.setData(model.index(0, 2), "Cfm.");
    const QString html = AwardCrossTabPrint::Html(model, "R-100-O");
    EXPECT_TRUE(html.contains("<h3>R-100-O</h3>"));
    EXPECT_TRUE(html.contains("<th>Description</th>"));
    EXPECT_TRUE(html.contains("<td>&lt;b&gt;007</td>"));
    EXPECT_TRUE(html.contains("<td>Tula &amp; region</td>"));
    EXPECT_TRUE(html.contains("<td>Cfm.</td>"));
}

} // namespace
