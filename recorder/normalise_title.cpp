#include "recorder/normalise_title.h"

#include <string_view>

namespace {

constexpr std::string_view kPlayerName = "Winamp";
// The player appends " - Winamp" to every title.
constexpr size_t kPlayerSuffixBytes = 9;

}  // namespace

ShortText NormaliseTitle(const ShortText& raw) {
  std::string_view text = raw.view();
  // The three tests look at the whole raw text, before anything is removed.
  if (text.starts_with(kPlayerName)) return ShortText();
  if (text.ends_with(']')) return ShortText();
  size_t stop = text.find('.');
  if (stop == std::string_view::npos) return ShortText();

  // The full stop of the list number and the blank after it.
  size_t cut = stop + 2;
  text = cut < text.size() ? text.substr(cut) : std::string_view();
  if (text.size() >= kPlayerSuffixBytes) text.remove_suffix(kPlayerSuffixBytes);
  return ShortText(text);
}
