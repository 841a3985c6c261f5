// Window tests need an application object; they run on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "qt/visual_style.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The runs' journals stay out of the home folder.
  const QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toUtf8());
  QApplication app(argc, argv);
  app.setFont(korrimet::WindowFont(8));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
