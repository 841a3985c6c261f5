#pragma once

// The presenter driven as the windows drive it: a recording view stands in for the window,
// the worker runs the fake engine through the real shell.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/hand_off_queue.h"
#include "support/still_facts.h"
#include "support/temp_dir.h"
#include "window/window_presenter.h"

namespace korrimet::test {

struct RecordingView : WindowView {
  void Changed(Parts parts) override {
    if ((parts & kProgressPart) && presenter) {
      captions.push_back(presenter->BuildBar().caption);
      times.push_back(presenter->TimeText());
    }
  }
  void Measured(Parts parts) override { Changed(parts); }
  void ShowMessage(const std::string& text, const std::string& details) override {
    shown.push_back(text);
    this->details = details;
  }
  bool Confirm(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void PutText(const std::string& text) override { clipboard = text; }
  std::string PutPicture(const std::vector<std::string>& lines) override {
    pictureLines = lines.size();
    return "JPEG";
  }
  void Close() override { ++closes; }

  const WindowPresenter* presenter = nullptr;
  std::vector<std::string> shown, asked, errors, captions, times;
  std::string clipboard;
  std::string details;  // of the last plain box
  std::size_t pictureLines = 0;
  int closes = 0;
  bool answer = true;
};

class PresenterTest : public testing::Test {
 protected:
  // Starts the presenter on a settings file with these options and engines.
  void Open(const std::string& options, const std::vector<std::string>& engines = {}) {
    std::ofstream file(settings);
    file << "[Options]\n" << options;
    if (options.find("WarmupCPU") == std::string::npos) file << "WarmupCPU=0\n";
    for (std::size_t i = 0; i < engines.size(); ++i)
      file << "Engine" << i + 1 << "=" << engines[i] << "\n";
    file.close();
    presenter = std::make_unique<WindowPresenter>(
        view, queue,
        PresenterServices{settings, std::make_unique<test::StillFacts>(), "1.2.3", nullptr, runs});
    view.presenter = presenter.get();
    presenter->Start();
    presenter->OfferInterrupted();
  }
  // Carries out the worker's hand-offs until pred holds.
  void RunUntil(const std::function<bool()>& pred) { queue.RunUntil(pred); }
  void RunToEnd() {
    RunUntil([&] { return presenter->Finished(); });
  }
  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (int p = 0; p < presenter->RowCount(); ++p) numbers.push_back(presenter->Row(p).no);
    return numbers;
  }
  // Three builds whose F is 8: "Passed" at 95 %, "Failed" at 99.5 %.
  std::vector<std::string> EightF() {
    return {dir.Engine("a", "--perf 100,101,99 --sig 1000"),
            dir.Engine("b", "--perf 104,105,103 --sig 1000"),
            dir.Engine("c", "--perf 100,102,98 --sig 1000")};
  }

  TempDir dir;
  std::string settings = dir.File("korrimet.ini");
  std::string runs = dir.File("runs");  // the runs' journals
  test::CurrentDir inDir{dir.Path()};   // the CSV and the picture go there
  RecordingView view;
  HandOffQueue queue;
  std::unique_ptr<WindowPresenter> presenter;
};

}  // namespace korrimet::test
