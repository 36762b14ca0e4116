/*
 * Builds the default bolt kits, translates their names between the kept and the shown form, checks
 * names given by the user, and stores or loads the kit list. Kits are stored flat, under indexed
 * keys with counts that say how far to read. Loading checks those counts before it reads the lists
 * behind them and builds a separate list, so the current kits are replaced only by a complete
 * result. The current kit's index is checked last, against the list that is then in force.
 */
#include "core/FasteningCfg.h"

#include <array>

#include "mardune/ConfigStorage.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

using ConfigStorage::CountWithinLimit;
using ConfigStorage::Fields;
using ConfigStorage::IndexedKey;

namespace {

// These texts are themselves the values held in the kits and written to documents, so a changed
// wording does not reach kits already stored.
const wchar_t* const kBoltStd = L"Болт ГОСТ 22353-77";
const wchar_t* const kNutStd = L"Гайка ГОСТ 22354-77";
const wchar_t* const kWasherStd = L"Шайба ГОСТ 22355-77";
const wchar_t* const kSplitWasherStd = L"Нормальная пружинная шайба ГОСТ 6402-70 (исп. 1)";

// The names the four default kits are kept under, in their order, and the
// first of the texts they are shown under, in the same order.
const std::array<const wchar_t*, 4> kDefaultKitNames{L"Болт-шайба,гайка", L"Болт-шайба,гайка,гайка",
                                                      L"Болт,шайба-шайба,гайка", L"Болт-пружинная шайба,гайка"};
constexpr int kFirstDefaultKitText = 18693;
constexpr int kKitWithoutNameText = 13520;
constexpr int kKitNamedAsNewKitText = 13521;  // the name
constexpr int kKitNameTakenText = 13522;      // the name
constexpr int kCountAboveListedText = 19183;  // the count's key, the count, the parts listed

// The four texts must have consecutive identifiers in the order of kDefaultKitNames: index 0 gives
// 18693, index 3 gives 18696.
std::wstring DefaultKitText(std::size_t i) { return LoadStr(kFirstDefaultKitText + static_cast<int>(i)); }

FasteningSet MakeKit(const wchar_t* name, std::vector<FasteningElement> above, std::vector<FasteningElement> under) {
  FasteningSet kit;
  kit.setName = name;
  kit.bolt = kBoltStd;
  kit.above_fasteners = std::move(above);
  kit.under_fasteners = std::move(under);
  return kit;
}

// One side of a kit: "<side>Element_i_j" and "<side>Type_i_j" per part.
void WriteElements(const Fields& field, const std::wstring& side, std::uint32_t i,
                   const std::vector<FasteningElement>& elements) {
  // The locals are needed because the same field call also loads into its argument, while the
  // elements here are const. The second part above the joint of kit 0 goes under Above_Element_0_1
  // and Above_Type_0_1.
  for (std::uint32_t j = 0; j < elements.size(); ++j) {
    std::wstring name = elements[j].first;
    auto type = static_cast<std::uint32_t>(elements[j].second);
    field(IndexedKey(side + L"Element_", i, j), name);
    field(IndexedKey(side + L"Type_", i, j), type);
  }
}

// The parts listed behind a count: a count above what is listed is named
// to the user and the kit takes the parts listed.
std::vector<FasteningElement> LoadElements(const Fields& field, const std::wstring& side, std::uint32_t i,
                                           std::uint32_t count) {
  // LoadKit has already held count to kMaxKitElements, which bounds this reservation and the loop.
  std::vector<FasteningElement> elements;
  elements.reserve(count);
  for (std::uint32_t j = 0; j < count; ++j) {
    const std::wstring nameKey = IndexedKey(side + L"Element_", i, j);
    // The name's key decides whether a part exists, and reading stops at the first gap. With a
    // count of 5 and names only at 0, 1 and 2, the message gives 5 and 3 and three parts are
    // returned.
    if (!field.Storage()->GetValue(field.Key(nameKey))) {
      ZelkorAppl::Error(ZelkorAppl::FormatText(LoadStr(kCountAboveListedText),
                                               {field.Key(IndexedKey(side + L"Count_", i)),
                                                std::to_wstring(count), std::to_wstring(j)}));
      break;
    }
    std::wstring name;
    std::uint32_t type = 0;
    field(nameKey, name);
    field(IndexedKey(side + L"Type_", i, j), type);
    elements.emplace_back(std::move(name), static_cast<FasteningElementType>(type));
  }
  return elements;
}

// Nothing here removes keys. Loading goes by the counts, so entries left under higher indices by a
// longer list are not read.
void WriteKits(const Fields& field, const std::vector<FasteningSet>& kits) {
  auto count = static_cast<std::uint32_t>(kits.size());
  field(L"kitsCount", count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const FasteningSet& kit = kits[i];
    std::wstring name = kit.setName;
    std::wstring boltStd = kit.bolt;
    auto aboveCount = static_cast<std::uint32_t>(kit.above_fasteners.size());
    auto underCount = static_cast<std::uint32_t>(kit.under_fasteners.size());
    field(IndexedKey(L"KitName_", i), name);
    field(IndexedKey(L"Bolt_Element_", i), boltStd);
    field(IndexedKey(L"Above_Count_", i), aboveCount);
    field(IndexedKey(L"Under_Count_", i), underCount);
    WriteElements(field, L"Above_", i, kit.above_fasteners);
    WriteElements(field, L"Under_", i, kit.under_fasteners);
  }
}

// Kit i as stored; none when one of its counts is above the bound.
std::optional<FasteningSet> LoadKit(const Fields& field, std::uint32_t i) {
  FasteningSet kit;
  std::uint32_t aboveCount = 0;
  std::uint32_t underCount = 0;
  field(IndexedKey(L"KitName_", i), kit.setName);
  field(IndexedKey(L"Bolt_Element_", i), kit.bolt);
  field(IndexedKey(L"Above_Count_", i), aboveCount);
  field(IndexedKey(L"Under_Count_", i), underCount);
  // Both counts are checked before either list is read, so an excessive count costs no reservation
  // and no loop.
  if (!CountWithinLimit(field.Key(IndexedKey(L"Above_Count_", i)), aboveCount, FasteningCfg::kMaxKitElements) ||
      !CountWithinLimit(field.Key(IndexedKey(L"Under_Count_", i)), underCount, FasteningCfg::kMaxKitElements))
    return std::nullopt;
  kit.above_fasteners = LoadElements(field, L"Above_", i, aboveCount);
  kit.under_fasteners = LoadElements(field, L"Under_", i, underCount);
  return kit;
}

// The stored kits; none when the document stores no kit (count absent or 0)
// or a count is above its bound.
std::optional<std::vector<FasteningSet>> LoadKits(const Fields& field) {
  std::uint32_t count = 0;
  field(L"kitsCount", count);
  if (count == 0 || !CountWithinLimit(field.Key(L"kitsCount"), count, FasteningCfg::kMaxKits)) return std::nullopt;
  std::vector<FasteningSet> kits;
  kits.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    auto kit = LoadKit(field, i);
    // One refused kit discards the whole list, including kits already read. A partial list would
    // shift the later kits' positions, by which the current kit is chosen.
    if (!kit) return std::nullopt;
    kits.push_back(std::move(*kit));
  }
  return kits;
}

}  // namespace

// A moved-from string or vector is only guaranteed to be valid, not empty, hence the explicit
// clears. Because of them the self-check is essential: assigning a kit to itself would otherwise
// erase it.
FasteningSet& FasteningSet::operator=(FasteningSet&& other) noexcept {
  if (this == &other) return *this;
  setName = std::move(other.setName);
  bolt = std::move(other.bolt);
  above_fasteners = std::move(other.above_fasteners);
  under_fasteners = std::move(other.under_fasteners);
  other.setName.clear();
  other.bolt.clear();
  other.above_fasteners.clear();
  other.under_fasteners.clear();
  return *this;
}

std::wstring ShownKitName(const std::wstring& name) {
  for (std::size_t i = 0; i < kDefaultKitNames.size(); ++i)
    if (name == kDefaultKitNames[i]) {
      const std::wstring text = DefaultKitText(i);
      // A default kit whose text is not available is shown under its kept name, not as a blank
      // entry.
      return text.empty() ? name : text;
    }
  return name;
}

// The reverse of ShownKitName. Empty texts are skipped, since an empty shown name would otherwise
// match one and turn into a default kit.
std::wstring KeptKitName(const std::wstring& shown) {
  for (std::size_t i = 0; i < kDefaultKitNames.size(); ++i)
    if (const std::wstring text = DefaultKitText(i); !text.empty() && shown == text) return kDefaultKitNames[i];
  return shown;
}

// The caller must leave the kit being named out of otherKits, or its own unchanged name counts as
// taken. A name of only spaces and tabs counts as no name.
std::wstring KitNameFault(const std::wstring& shown, const std::vector<std::wstring>& otherKits) {
  if (shown.find_first_not_of(L" \t") == std::wstring::npos) return LoadStr(kKitWithoutNameText);
  if (shown == LoadStr(IDS_NEW_KIT)) return ZelkorAppl::FormatText(LoadStr(kKitNamedAsNewKitText), {shown});
  const std::wstring kept = KeptKitName(shown);
  // Both comparisons are needed. Typing a default kit's Russian name in another interface language
  // matches by kept name. A user's kit whose own name equals a default kit's shown text matches
  // only by shown name, because KeptKitName turns that text into the default's.
  for (const std::wstring& other : otherKits)
    if (other == kept || ShownKitName(other) == shown)
      return ZelkorAppl::FormatText(LoadStr(kKitNameTakenText), {shown});
  return {};
}

// The order must follow kDefaultKitNames, and m_currentKit starts at the first kit. Only the third
// has a part on the bolt-head side.
FasteningCfg::FasteningCfg() {
  m_kits.push_back(MakeKit(kDefaultKitNames[0], {}, {{kWasherStd, washer}, {kNutStd, nut}}));
  m_kits.push_back(MakeKit(kDefaultKitNames[1], {}, {{kWasherStd, washer}, {kNutStd, nut}, {kNutStd, nut}}));
  m_kits.push_back(MakeKit(kDefaultKitNames[2], {{kWasherStd, washer}}, {{kWasherStd, washer}, {kNutStd, nut}}));
  m_kits.push_back(MakeKit(kDefaultKitNames[3], {}, {{kSplitWasherStd, splitWasher}, {kNutStd, nut}}));
}

void FasteningCfg::Assign(const FasteningCfg& other) {
  if (this != &other) *this = other;
}

void FasteningCfg::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  Fields field(prefix, storage, write);
  field(L"currentKit", m_currentKit);
  field(L"direction", m_direction);
  if (write) {
    // When LoadKits returns nothing, m_kits stays as it was: the default kits in a newly built
    // object. The index check below then applies to that list. With four kits the range is 0 to 3,
    // so a stored 4 becomes 0. The test for an empty list comes first because size() - 1 would
    // wrap round to a huge bound.
    WriteKits(field, m_kits);
  } else if (auto kits = LoadKits(field)) {
    m_kits = std::move(*kits);
  }
  // The current kit is one of the kits.
  if (!write && !m_kits.empty() &&
      !ConfigStorage::WithinLimits(field.Key(L"currentKit"), m_currentKit, 0, static_cast<double>(m_kits.size() - 1), 0))
    m_currentKit = 0;
}
