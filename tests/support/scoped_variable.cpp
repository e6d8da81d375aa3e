/*
 * Copies the earlier value before the first Set, because changing the environment may invalidate
 * the pointer that getenv returned.
 */
#include "tests/support/scoped_variable.h"

#include <cstdlib>

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
  const char* earlier = std::getenv(name);
  if (earlier != nullptr) earlier_ = earlier;
  Set(value);
}

ScopedVariable::~ScopedVariable() { Set(earlier_ ? earlier_->c_str() : nullptr); }

void ScopedVariable::Set(const char* value) { SetVariable(name_, value); }
