#include <windows.h>

#include <mutex>

#include "run/command_output.h"
#include "run/engine_output.h"
#include "text/wide_text.h"

namespace korrimet {
namespace {

// Owns one handle.
class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  void Close() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

// A child inherits every inheritable handle of the tool, so a pipe's write end made
// inheritable for one engine would keep another engine's pipe open. Handles are inheritable
// only while this lock is held, for the one process being started.
std::mutex inheritLock;

CommandResult NotStarted(DWORD error) {
  return {"", {ProcessEnd::Kind::kNotStarted, 0, SystemMessage(error)}};
}

// cmd.exe from the system folder, not one that the search order would find first beside
// the tool or in the working directory.
std::wstring SystemShell() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder, length > 0 && length < MAX_PATH ? length : 0) + L"\\cmd.exe";
}

// Starts the shell suspended, so that it joins its job before it can start anything; the
// error of a failed start, or 0.
DWORD StartShell(const std::string& commandLine, const std::string& workDir, HANDLE output,
                 PROCESS_INFORMATION& process) {
  std::wstring line = L"cmd.exe /C " + Widen(commandLine);
  const std::wstring folder = Widen(workDir);
  // A new process takes this error mode: an engine that crashes or misses a DLL ends at
  // once instead of waiting for someone to close the system's error box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  std::lock_guard lock(inheritLock);
  Handle input;
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_INPUT_HANDLE), GetCurrentProcess(),
                  input.out(), 0, TRUE, DUPLICATE_SAME_ACCESS);
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = input.get();
  startup.hStdOutput = output;
  startup.hStdError = output;
  const bool started =
      CreateProcessW(SystemShell().c_str(), line.data(), nullptr, nullptr, TRUE,
                     CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  const DWORD error = started ? 0 : GetLastError();
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
  return error;
}

std::string ReadToEnd(HANDLE pipe) {
  std::string bytes;
  char buffer[65536];
  DWORD n = 0;
  // A failed read is the broken pipe once the last writer has closed its end.
  while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  return bytes;
}

double Seconds(LARGE_INTEGER hundredNanoseconds) {
  return static_cast<double>(hundredNanoseconds.QuadPart) / 1e7;
}

// The job counts the time of every process that ran in it, those that have ended too. No
// time at all is none counted: Wine's job objects count none, and a shell that ran takes
// more than a tick of Windows' clock.
std::optional<double> JobCpuSeconds(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
  if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                 nullptr))
    return std::nullopt;
  const double seconds = Seconds(info.TotalUserTime) + Seconds(info.TotalKernelTime);
  if (seconds == 0) return std::nullopt;
  return seconds;
}

}  // namespace

// A run's id is its job object's handle.
void KillRun(std::intptr_t id) {
  TerminateJobObject(reinterpret_cast<HANDLE>(id), 1);
}

CommandResult GetCommandOutput(const std::string& commandLine, const std::string& workDir,
                               RunningCommand* running) {
  Handle readEnd, writeEnd;
  if (!CreatePipe(readEnd.out(), writeEnd.out(), nullptr, 0)) return NotStarted(GetLastError());
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (!job.get()) return NotStarted(GetLastError());

  PROCESS_INFORMATION process{};
  const DWORD startError = StartShell(commandLine, workDir, writeEnd.get(), process);
  // End-of-file arrives only once every writer, ours included, has closed its end.
  writeEnd.Close();
  if (startError != 0) return NotStarted(startError);
  Handle shell(process.hProcess), thread(process.hThread);
  // The job is what ends the whole tree at once and counts its time.
  if (!AssignProcessToJobObject(job.get(), shell.get())) {
    const DWORD error = GetLastError();
    TerminateProcess(shell.get(), 1);
    return NotStarted(error);
  }

  // A new process takes the tool's affinity, not that of the thread starting it as on
  // POSIX; the engines are to run where this thread was pinned.
  GROUP_AFFINITY pinned{};
  if (GetThreadGroupAffinity(GetCurrentThread(), &pinned))
    SetProcessAffinityMask(shell.get(), pinned.Mask);

  std::string bytes;
  {
    RunningCommandScope scope(running, reinterpret_cast<std::intptr_t>(job.get()),
                              process.dwProcessId);
    ResumeThread(thread.get());
    bytes = ReadToEnd(readEnd.get());
    WaitForSingleObject(shell.get(), INFINITE);
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(shell.get(), &exitCode);
  return {BytesToText(std::move(bytes)),
          {ProcessEnd::Kind::kExited, static_cast<int>(exitCode), ""},
          JobCpuSeconds(job.get())};
}

std::string CurrentDirectory() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(length, L'\0');
  if (length == 0 || GetCurrentDirectoryW(length, folder.data()) != length - 1) return "";
  folder.resize(length - 1);
  return Narrow(folder);
}

}  // namespace korrimet
