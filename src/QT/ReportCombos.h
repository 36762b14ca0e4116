#pragma once
// The unit and rounding lists of the report settings: which texts a combo box
// lists and which code the record stores for each entry. The settings dialog
// and the report settings widget fill and read their combo boxes here.
#include <QComboBox>
#include <cstdint>
#include <optional>
#include <vector>

struct ReportCodeList {
  std::vector<int> textIds;            // the entries, in order
  std::vector<std::uint32_t> codes;    // the code stored for each entry
  bool noEntryForUnknownCode = false;  // a code the list lacks selects no entry (else the first stays)
};

// Units of lengths and thicknesses: the position in the list (it begins with
// 30623, then 30622).
extern const ReportCodeList kLengthUnitList;
// Units of mass: the position in the list.
extern const ReportCodeList kMassUnitList;
// Rounding of lengths: codes 1 to 6 (the text of code c is string 30627 + c).
extern const ReportCodeList kLengthRoundingList;
// Rounding of mass: codes 1, 2, 4, 7 and 8.
extern const ReportCodeList kMassRoundingList;

// Clears the combo box, lists the entries (texts by LoadStr) and selects the
// entry of the stored code. With blockSignals the combo box reports nothing
// while it is refilled.
void FillReportCombo(QComboBox& combo, const ReportCodeList& list, std::int64_t storedCode, bool blockSignals);

// The code of the entry at index, or nothing for an index outside the list.
std::optional<std::uint32_t> ReportCodeAt(const ReportCodeList& list, int index);

// Stores the code of the entry at index; an index outside the list (-1: no
// entry) leaves the value as it is.
template <class Code>
void StoreReportCode(const ReportCodeList& list, int index, Code& value) {
  if (const auto code = ReportCodeAt(list, index)) value = static_cast<Code>(*code);
}
