// A variable of this process's environment, which the programs it starts
// inherit, set for as long as a scope lasts.
#ifndef PLOG_TESTS_SUPPORT_SCOPED_VARIABLE_H_
#define PLOG_TESTS_SUPPORT_SCOPED_VARIABLE_H_

#include <optional>
#include <string>

// Sets `name` to `value` from its start and gives the earlier value back at
// its end, or removes the variable again when it had none, so that a test
// that returns early leaves the environment as it found it. Scoped variables
// of one name end in the reverse order of their start, as locals do.
class ScopedVariable {
 public:
  // A null `value` removes the variable meanwhile.
  ScopedVariable(const char* name, const char* value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

  // Sets the variable again (null: removes it); the end still gives back the
  // value from before the start.
  void Set(const char* value);

 private:
  std::string name_;
  std::optional<std::string> earlier_;
};

// Sets `name` in this process's environment, or removes it for a null
// `value` (on Windows, which keeps no empty variable, for "" too); one
// definition per platform, in program_run_posix.cpp and program_run_win32.cpp.
void SetVariable(const std::string& name, const char* value);

#endif  // PLOG_TESTS_SUPPORT_SCOPED_VARIABLE_H_
