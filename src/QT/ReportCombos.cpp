/*
 * Holds the unit and rounding lists and translates between a stored code, a combo box position and
 * an entry's text.
 */
#include "QT/ReportCombos.h"

#include <QSignalBlocker>
#include <algorithm>

#include "QT/QtStrings.h"
#include "res/Ferrolan_res.h"

// Texts and codes are paired by position, so both must keep the same length and order.
const ReportCodeList kLengthUnitList{{30623, 30622, 30624, 30625}, {0, 1, 2, 3}, true};
const ReportCodeList kMassUnitList{{30626, 30627}, {0, 1}, true};
const ReportCodeList kLengthRoundingList{{30628, 30629, 30630, 30631, 30632, 30633}, {1, 2, 3, 4, 5, 6}, false};
const ReportCodeList kMassRoundingList{{30628, 30629, 30631, 30634, 30635}, {1, 2, 4, 7, 8}, false};

void FillReportCombo(QComboBox& combo, const ReportCodeList& list, std::int64_t storedCode, bool blockSignals) {
  // Given a null pointer, the blocker does nothing and signals go out as usual.
  const QSignalBlocker blocker(blockSignals ? &combo : nullptr);
  combo.clear();
  for (int id : list.textIds) combo.addItem(WideToQString(LoadStr(id)));
  const auto found = std::find(list.codes.begin(), list.codes.end(), storedCode);
  // Mass rounding code 7 is found at position 3. For an unknown code, the first entry, selected
  // when it was added, stays unless the list asks for none.
  if (found != list.codes.end())
    combo.setCurrentIndex(static_cast<int>(found - list.codes.begin()));
  else if (list.noEntryForUnknownCode)
    combo.setCurrentIndex(-1);
}

std::optional<std::uint32_t> ReportCodeAt(const ReportCodeList& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.codes.size()) return std::nullopt;
  return list.codes[static_cast<size_t>(index)];
}
