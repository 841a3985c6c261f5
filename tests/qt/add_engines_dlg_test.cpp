/*
 * Drives the engine list dialog through its own widgets, actions and click handlers, and checks
 * the order and marks of its entries. A test fills the list with Fill(), picks rows with Select()
 * and reads the paths back with List(). Two states of the list widget matter and are set apart
 * from each other: deletion goes by the selected rows, while the choice of the control goes by the
 * current row.
 */
#include "qt/add_engines_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace korrimet {
namespace {

class EngineListTest : public testing::Test {
 protected:
  void Fill(std::vector<std::string> engines) { dialog.SetEngines(engines); }
  std::vector<std::string> List() const { return dialog.Engines(); }
  // Replaces the selection and leaves the current row alone. The rows must exist, since item()
  // returns null outside the list.
  void Select(std::initializer_list<int> rows) {
    dialog.EnginesLstBx->clearSelection();
    for (int row : rows) dialog.EnginesLstBx->item(row)->setSelected(true);
  }
  TAddEnginesDlg dialog;
};

TEST_F(EngineListTest, AddsUpToTheLimitInTheChoosersOrder) {
  Fill({"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"});
  // The limit is 11: nine entries leave room for two, so /a and /b go in and the other three
  // choices are dropped. The button then stays off until a deletion makes room.
  dialog.chooseFiles = [] { return QStringList{"/a", "/b", "/c", "/d", "/e"}; };
  dialog.AddEnginesBtnClick();
  ASSERT_EQ(List().size(), 11u);
  EXPECT_EQ(List()[9], "/a");
  EXPECT_EQ(List()[10], "/b");
  EXPECT_FALSE(dialog.AddEnginesBtn->isEnabled());
  Select({3});
  dialog.Deleteengine1Click();
  EXPECT_TRUE(dialog.AddEnginesBtn->isEnabled());
}

TEST_F(EngineListTest, SameFileTwiceAndCancelledChooser) {
  Fill({"/a"});
  dialog.chooseFiles = [] { return QStringList{"/a"}; };
  dialog.AddEnginesBtnClick();
  EXPECT_EQ(List(), (std::vector<std::string>{"/a", "/a"}));
  // An empty choice stands for a cancelled chooser and must leave both entries in place.
  dialog.chooseFiles = [] { return QStringList{}; };
  dialog.AddEnginesBtnClick();
  EXPECT_EQ(List().size(), 2u);
}

TEST_F(EngineListTest, DeleteRemovesEverySelectedEntry) {
  Fill({"A", "B", "C", "D"});
  Select({});
  dialog.Deleteengine1Click();
  EXPECT_EQ(List().size(), 4u);
  Select({1, 3});
  // The list deletes on the release of the key, here with Shift held as well.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::ShiftModifier);
  QCoreApplication::sendEvent(dialog.EnginesLstBx, &release);
  EXPECT_EQ(List(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(EngineListTest, SetAsControlSwapsTheFocusedEntryWithTheFirst) {
  Fill({"A", "B", "C", "D"});
  // NoUpdate moves the current row without selecting it. The command swaps two entries rather than
  // moving one up: A takes C's place, while B and D stay where they are.
  dialog.EnginesLstBx->setCurrentRow(2, QItemSelectionModel::NoUpdate);
  dialog.Setascontrolbaseengine1->trigger();
  EXPECT_EQ(List(), (std::vector<std::string>{"C", "B", "A", "D"}));
  dialog.EnginesLstBx->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  dialog.Setascontrolbaseengine1Click();
  EXPECT_EQ(List(), (std::vector<std::string>{"C", "B", "A", "D"}));
  Fill({});
  dialog.Setascontrolbaseengine1Click();
  EXPECT_TRUE(List().empty());
}

// The list marks the control build and the files that are not there; Engines() keeps the
// paths themselves.
TEST_F(EngineListTest, TheListMarksTheControlAndTheMissingFiles) {
  // The running test program serves as a file that is sure to exist.
  const std::string here = QCoreApplication::applicationFilePath().toStdString();
  Fill({"/nowhere/a", here});
  const auto texts = [this] {
    QStringList texts;
    for (int i = 0; i < dialog.EnginesLstBx->count(); ++i)
      texts << dialog.EnginesLstBx->item(i)->text();
    return texts;
  };
  EXPECT_EQ(texts(), (QStringList{"/nowhere/a (control) (missing)", QString::fromStdString(here)}));
  dialog.EnginesLstBx->setCurrentRow(1, QItemSelectionModel::NoUpdate);
  dialog.Setascontrolbaseengine1Click();
  EXPECT_EQ(texts(),
            (QStringList{QString::fromStdString(here + " (control)"), "/nowhere/a (missing)"}));
  EXPECT_EQ(List(), (std::vector<std::string>{here, "/nowhere/a"}));
}

// The pop-up menu opens on a right click; the click must leave the selection and the focus
// where they were, so that the menu's commands act on them.
TEST_F(EngineListTest, RightClickKeepsTheSelectionAndTheFocus) {
  // Shown first so that the list is laid out and the click below can be aimed at the place of an
  // item.
  dialog.show();
  Fill({"A", "B", "C", "D"});
  Select({1, 3});
  dialog.EnginesLstBx->setCurrentRow(2, QItemSelectionModel::NoUpdate);
  const QPointF onA = dialog.EnginesLstBx->visualItemRect(dialog.EnginesLstBx->item(0)).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent click(type, onA, dialog.EnginesLstBx->viewport()->mapToGlobal(onA), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.EnginesLstBx->viewport(), &click);
  }
  EXPECT_EQ(dialog.EnginesLstBx->currentRow(), 2);
  // Swapping rows 0 and 2 leaves rows 1 and 3 selected, so the deletion after it takes B and D,
  // and C and A remain.
  dialog.Setascontrolbaseengine1->trigger();
  EXPECT_EQ(List(), (std::vector<std::string>{"C", "B", "A", "D"}));
  dialog.Deleteengine1->trigger();
  EXPECT_EQ(List(), (std::vector<std::string>{"C", "A"}));
}

}  // namespace
}  // namespace korrimet
