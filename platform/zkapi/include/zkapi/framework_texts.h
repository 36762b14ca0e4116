#pragma once
// The framework's own texts, compiled in from its tables (mardune_texts.tsv,
// ru/mardune_texts.tsv): the framework shows them, and the file layer words
// the reasons a file cannot be written with them.
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zkhost {

// The texts of a language: the English table, and for Russian the Russian
// one over it (a text it lacks stays English).
const std::map<int, std::wstring>& FrameworkTexts(const std::wstring& language);

// A value for a placeholder of a text: a whole number for "%i", "%d" or "%u",
// a text for "%s" or "%ls".
using TextValue = std::variant<long long, std::wstring>;
// A text with its placeholders replaced by the values in order ("%%" stands
// for a per cent sign). Texts come from files a user can change, so they are
// never used as printf formats: a text whose placeholders do not match the
// values in number and kind, or that holds any other conversion, comes back
// unformatted.
std::wstring FormatText(const std::wstring& text, const std::vector<TextValue>& values);

// The session's interface language as the framework knows it; the framework
// installs it when it is given the host application. Without it the
// locale's language (LanguageFromLocale) is used.
using LanguageSource = std::wstring (*)();
void SetSessionLanguageSource(LanguageSource source);

// A framework text in the session's language with its values, in UTF-8.
std::string SessionText(int id, const std::vector<std::string>& values = {});

}  // namespace zkhost
