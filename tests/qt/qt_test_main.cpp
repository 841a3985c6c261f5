// Window tests need an application object; they run on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "qt/visual_style.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  app.setFont(korrimet::WindowFont(8));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
