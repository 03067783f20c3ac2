// "Show in Files" where no file manager can show the folder: the user is told which folder, its
// name shown as it is.

#include "app/shell/FolderNotOpenedNotice.h"

#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(FolderNotOpenedNotice, SaysWhichFolderCouldNotBeOpened) {
    const QString folder = QStringLiteral("/luts/<b>Show</b> & Co");
    const std::unique_ptr<QMessageBox> box = makeFolderNotOpenedBox(folder);
    EXPECT_EQ(box->text(), QStringLiteral("The folder could not be opened."));
    EXPECT_TRUE(box->informativeText().contains(folder));
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

} // namespace
} // namespace zv
