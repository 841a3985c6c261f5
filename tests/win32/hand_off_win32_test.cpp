// The window's hand-offs when its message queue is full: none is lost, and they run in the
// order issued once the window's timer has found them.
#include "win32/hand_off_win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace korrimet {
namespace {

Win32HandOff* handOff = nullptr;
bool queueFull = false;

// As PostMessageW fails when the thread's queue holds 10,000 messages; Wine takes any number.
BOOL WINAPI Post(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (!queueFull) return PostMessageW(window, message, wp, lp);
  SetLastError(ERROR_NOT_ENOUGH_QUOTA);
  return FALSE;
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == Win32HandOff::kMessage) {
    handOff->RunOne();
    return 0;
  }
  return DefWindowProcW(window, message, wp, lp);
}

void RunMessages(HWND window) {
  MSG message;
  while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

TEST(Win32HandOff, AFullMessageQueueLosesNoHandOff) {
  WNDCLASSW kind{};
  kind.lpfnWndProc = Proc;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = L"KorrimetHandOffTest";
  RegisterClassW(&kind);
  const HWND window = CreateWindowExW(0, kind.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, kind.hInstance, nullptr);
  ASSERT_TRUE(window);
  Win32HandOff off(Post);
  handOff = &off;
  off.Attach(window);
  std::vector<int> order;
  off.Queue([&order] { order.push_back(1); });
  queueFull = true;
  for (int i = 2; i <= 4; ++i) off.Queue([&order, i] { order.push_back(i); });
  RunMessages(window);  // the first one's message came through, and it ran
  EXPECT_EQ(order, std::vector<int>{1});
  RunMessages(window);
  EXPECT_EQ(order, std::vector<int>{1});  // none could be posted for the others
  queueFull = false;
  off.Retry();  // as the window's timer does
  RunMessages(window);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  off.Attach(nullptr);
  DestroyWindow(window);
}

}  // namespace
}  // namespace korrimet
