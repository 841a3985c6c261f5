#pragma once

// What the fake engine does in the way of its system.
#include <string>

// The option that starts the fake engine as the grandchild of --grandchild-ms.
inline constexpr const char* kGrandchildOption = "--as-grandchild-ms";

// Writes text, byte for byte, to standard output (1) or standard error (2).
void Write(int stream, const std::string& text);
// Ends the process the way a crash does.
[[noreturn]] void Crash();
// Leaves a process behind that holds standard output open and runs GrandchildBody.
void StartGrandchild(int sleepMs);
// Sleeps, then prints "grandchild done".
void GrandchildBody(int sleepMs);
// The CPUs this process may run on, as 0-3 or 0,2.
std::string AllowedCpus();
