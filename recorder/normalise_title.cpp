#include "recorder/normalise_title.h"

#include <string_view>

namespace {

constexpr std::string_view kPlayerName = "Winamp";
// The player appends " - Winamp" to every title.
constexpr size_t kPlayerSuffixBytes = 9;

// False where the three tests give the empty title; otherwise `*stop` is the
// position of the first full stop.
bool FindListNumberStop(std::string_view text, size_t* stop) {
  if (text.starts_with(kPlayerName) || text.ends_with(']')) return false;
  *stop = text.find('.');
  return *stop != std::string_view::npos;
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

ShortText NormaliseTitle(const ShortText& raw) {
  std::string_view text = raw.view();
  // The three tests look at the whole raw text, before anything is removed.
  size_t stop = 0;
  if (!FindListNumberStop(text, &stop)) return ShortText();

  // The full stop of the list number and the blank after it.
  size_t cut = stop + 2;
  text = cut < text.size() ? text.substr(cut) : std::string_view();
  if (text.size() >= kPlayerSuffixBytes) text.remove_suffix(kPlayerSuffixBytes);
  return ShortText(text);
}

ShownText NormaliseShownTitle(const ShownText& raw) {
  std::string_view text = raw.view();
  size_t stop = 0;
  if (!FindListNumberStop(text, &stop)) return ShownText();
  // The full stop and the one character after it.
  size_t cut = stop + 1;
  if (cut < text.size()) ++cut;
  while (cut < text.size() && IsContinuation(text[cut])) ++cut;
  ShownText title(text.substr(cut));
  size_t characters = 0;
  for (char byte : title.view()) characters += IsContinuation(byte) ? 0 : 1;
  if (characters >= kPlayerSuffixBytes) title.DropLastCharacters(kPlayerSuffixBytes);
  return title;
}
