/*
 * Does the fake engine's system work through the Win32 API. With no fork to call, it starts its
 * own program again with the grandchild option and hands over its standard handles, so a pipe on
 * them stays open after this process ends.
 */
#include <windows.h>

#include "fake_engine/fake_engine.h"

void Write(int stream, const std::string& text) {
  const HANDLE out = GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD n = 0;
    if (!WriteFile(out, text.data() + done, static_cast<DWORD>(text.size() - done), &n, nullptr) ||
        n == 0)
      return;
    done += n;
  }
}

void Crash() {
  RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  ExitProcess(EXCEPTION_ACCESS_VIOLATION);
}

// The same program again, in the option's mode, with this one's standard handles.
void StartGrandchild(int sleepMs) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::string option = kGrandchildOption;  // ASCII
  // The quotes keep a path with spaces in one argument.
  std::wstring line = L"\"" + std::wstring(self) + L"\" " +
                      std::wstring(option.begin(), option.end()) + L" " + std::to_wstring(sleepMs);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the mutable buffer; TRUE lets the child
  // inherit the handles named in startup.
  if (!CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process))
    return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

std::string AllowedCpus() {
  DWORD_PTR process = 0, system = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
  std::string list;
  // Each pass skips one clear bit or takes a whole run of set ones: the binary mask 1101 gives
  // "0", then "2-3", joined as "0,2-3". A zero mask gives empty text.
  for (int cpu = 0; cpu < 64;) {
    if (!(process & (DWORD_PTR{1} << cpu))) {
      ++cpu;
      continue;
    }
    int last = cpu;
    while (last + 1 < 64 && (process & (DWORD_PTR{1} << (last + 1)))) ++last;
    list += (list.empty() ? "" : ",") + std::to_string(cpu);
    if (last > cpu) list += "-" + std::to_string(last);
    cpu = last + 1;
  }
  return list;
}
