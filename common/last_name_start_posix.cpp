/*
 * Searches backward for the last '/'.
 */
#include "common/last_name_start.h"

size_t LastNameStart(std::string_view name) {
  size_t slash = name.rfind('/');
  // "a/" gives 2, its size: an empty last part.
  return slash == std::string_view::npos ? 0 : slash + 1;
}
