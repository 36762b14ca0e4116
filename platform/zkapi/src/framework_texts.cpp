#include "zkapi/framework_texts.h"

#include <atomic>
#include <cwchar>
#include <optional>
#include <sstream>

#include "zkapi/host.h"

namespace zkhost {
extern const char* const kFrameworkTexts;
extern const char* const kFrameworkTextsRu;

namespace {

std::map<int, std::wstring> ReadBuiltInTexts(const char* table, const char* source) {
  std::istringstream in(table);
  return ReadTextTable(in, source).texts;
}

// The kind of value a conversion at the text's position takes, and its
// length; none for any other conversion.
struct Conversion {
  std::size_t length;
  bool text;
};
std::optional<Conversion> ConversionAt(const std::wstring& text, std::size_t at) {
  for (const auto& [mark, isText] : {std::pair{L"%ls", true}, std::pair{L"%s", true}, std::pair{L"%i", false},
                                      std::pair{L"%d", false}, std::pair{L"%u", false}}) {
    const std::size_t length = std::wcslen(mark);
    if (text.compare(at, length, mark) == 0) return Conversion{length, isText};
  }
  return std::nullopt;
}

std::atomic<LanguageSource> sessionLanguage{nullptr};

}  // namespace

const std::map<int, std::wstring>& FrameworkTexts(const std::wstring& language) {
  static const std::map<int, std::wstring> english = ReadBuiltInTexts(kFrameworkTexts, "mardune_texts.tsv");
  static const std::map<int, std::wstring> russian = [] {
    std::map<int, std::wstring> texts = ReadBuiltInTexts(kFrameworkTextsRu, "ru/mardune_texts.tsv");
    texts.insert(english.begin(), english.end());
    return texts;
  }();
  return language == L"ru" ? russian : english;
}

std::wstring FormatText(const std::wstring& text, const std::vector<TextValue>& values) {
  std::wstring out;
  std::size_t next = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != L'%') {
      out += text[at];
      continue;
    }
    if (text.compare(at, 2, L"%%") == 0) {
      out += L'%';
      ++at;
      continue;
    }
    const auto conversion = ConversionAt(text, at);
    if (!conversion || next == values.size()) return text;
    const TextValue& value = values[next++];
    if (conversion->text != std::holds_alternative<std::wstring>(value)) return text;
    out += conversion->text ? std::get<std::wstring>(value) : std::to_wstring(std::get<long long>(value));
    at += conversion->length - 1;
  }
  return next == values.size() ? out : text;
}

void SetSessionLanguageSource(LanguageSource source) { sessionLanguage = source; }

std::string SessionText(int id, const std::vector<std::string>& values) {
  const LanguageSource source = sessionLanguage;
  const auto& texts = FrameworkTexts(source ? source() : LanguageFromLocale());
  const auto text = texts.find(id);
  if (text == texts.end()) return {};
  std::vector<TextValue> filled;
  for (const std::string& value : values) filled.emplace_back(FromUtf8(value));
  return ToUtf8(FormatText(text->second, filled));
}

}  // namespace zkhost
