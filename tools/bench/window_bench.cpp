// The window's own cost during a run, offscreen: CPU time of the user-interface thread and
// the process's peak memory, for a run of the given engines.
// Usage: window_bench TESTS COMMAND ENGINE...   prints "wall_s ui_cpu_s peak_kib runs".
#include <sys/resource.h>

#include <QApplication>
#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "qt/main_window.h"
#include "qt/visual_style.h"

namespace {

using namespace korrimet;

// Stands in for the message boxes so that nothing waits for a user: texts go to stderr and every
// question is answered yes.
struct Answers : MessageBoxes {
  void Show(const QString& text, const QString&) override {
    std::fprintf(stderr, "%s\n", qPrintable(text));
  }
  bool Confirm(const QString&) override { return true; }
  void ShowError(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

// Counts the calling thread only, so it must be called on the user-interface thread; work on other
// threads stays out of the figure.
double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: window_bench TESTS COMMAND ENGINE...\n");
    return 2;
  }
  // Must come before QApplication is constructed, which is when Qt picks its platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ApplyVisualStyle(app, kStyleName);
  app.setFont(WindowFont(8));
  const std::string settings =
      (std::filesystem::temp_directory_path() / "korrimet-window-bench.ini").string();
  // Removes what an earlier, interrupted run may have left, so that each measurement starts
  // without a settings file.
  std::filesystem::remove(settings);
  Answers answers;
  auto* engines = new TAddEnginesDlg;
  TForm1 window(*engines, {settings, &answers, nullptr});
  window.show();
  WindowPresenter& presenter = window.Presenter();
  std::vector<std::string> list(argv + 3, argv + argc);
  presenter.SetEngines(list);
  presenter.SetTestsPerBuild(std::atoi(argv[1]));
  presenter.SetCommandLine(argv[2]);
  presenter.SetWarmup(false);

  // Both clocks start after the window is built and shown, so set-up is not in the times. The peak
  // memory read below covers the whole life of the process.
  const auto start = std::chrono::steady_clock::now();
  const double cpu0 = ThreadCpuSeconds();
  window.TestBtnClick();
  while (!presenter.Finished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double cpu = ThreadCpuSeconds() - cpu0;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  // The last figure is engines times tests: 3 engines at 100 tests print 300.
  std::printf("%.4f %.4f %ld %zu\n", wall, cpu, usage.ru_maxrss,
              list.size() * static_cast<std::size_t>(std::atoi(argv[1])));
  std::filesystem::remove(settings);
  return 0;
}
