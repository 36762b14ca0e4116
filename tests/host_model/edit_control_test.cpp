// A text edit's validator: what it takes and refuses, and a pasted text of any
// length checked without running out of stack.
#include "host_model_support.h"

namespace hostmodel {
namespace {

struct PatternCase {
  const wchar_t* pattern;
  std::wstring text;
  bool taken;
};

TEST(EditControl, AValidatorTakesWhatItsPatternMatchesHoweverLongTheText) {
  const wchar_t* const fileName = LR"(^[^\\/:*?"<>|]+$)";
  const PatternCase cases[] = {
      {fileName, L"Column base", true},
      {fileName, L"", false},
      {fileName, L"a/b", false},
      {fileName, L"a\\b", false},
      {fileName, L"a]b", true},
      // Some ten thousand characters overflowed the stack of a recursive
      // whole-text match; the last character still counts.
      {fileName, std::wstring(200000, L'N'), true},
      {fileName, std::wstring(200000, L'N') + L"?", false},
      {L"[a-z]*", L"", true},
      {L"[a-z]*", L"abc", true},
      {L"[a-z]*", L"abC", false},
      // Other patterns are matched whole, on texts of bounded length.
      {L"^M[0-9]+$", L"M16", true},
      {L"^M[0-9]+$", L"16", false},
      {L"^M[0-9]+$", L"M" + std::wstring(zkhost::HostEditControl::kLongestCheckedText, L'1'), false},
  };
  for (const PatternCase& c : cases) {
    auto edit = zkapi::MakeObject<zkhost::HostEditControl>(zkControlEdit);
    edit->SetValidator(c.pattern, 0, 0);
    edit->SetText(L"before");
    EXPECT_EQ(edit->SetValueText(c.text), c.taken) << c.pattern << " on " << c.text.size() << " characters";
    EXPECT_EQ(edit->GetText(), c.taken ? c.text : L"before");
  }
}

}  // namespace
}  // namespace hostmodel
