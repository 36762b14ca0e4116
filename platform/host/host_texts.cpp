/*
 * Keeps the host's messages as pairs of English and Russian patterns in one constant table and
 * fills them in on request. The enum value itself is the table index, so a lookup needs no search;
 * a compile-time check keeps the two in step. The language is asked of the application on each
 * call, so a switch of language takes effect with the next message.
 */
#include "host_texts.h"

#include <iterator>

#include "zkapi/host.h"

namespace zkhost {
namespace {

// The "{}" carry no numbers and are filled from left to right, so both patterns of a row must take
// their values in the same order: for Exported the body count comes first and the file second in
// either language.
struct Texts {
  HostText id;
  const char* english;
  const char* russian;
};

// In the order of HostText.
constexpr Texts kTexts[] = {
    {HostText::Summary, "objects: {}, bodies: {}", "объектов: {}, тел: {}"},
    {HostText::SummaryFailed, ", failed to build: {}", ", не построено: {}"},
    {HostText::ObjectMass, "  {}: {} kg", "  {}: {} кг"},
    {HostText::TotalMass, "total mass: {} kg", "общая масса: {} кг"},
    {HostText::Exported, "exported {} bodies to {}", "записано тел: {} в {}"},
    {HostText::Specification, "specification: {} positions, total mass {} kg, written to {}",
     "спецификация: позиций: {}, общая масса {} кг, записана в {}"},
    {HostText::Registrations, "registrations: {} ({} command, {} resource)",
     "регистраций: {} (команд: {}, ресурсов: {})"},
    {HostText::NoContextMenu, "(the command has no context menu)", "(у команды нет контекстного меню)"},
    {HostText::Prompt, "prompt: {}", "подсказка: {}"},
    {HostText::Help, "help: {}, topic {}: this host shows no help pages; the documentation is in {}",
     "справка: {}, раздел {}: этот хост не показывает страниц справки; документация в {}"},
    {HostText::PlaceUndefined, "undefined", "не задана"},
    {HostText::PlaceLeftBottom, "left bottom", "слева снизу"},
    {HostText::PlaceLeftMiddle, "left middle", "слева посередине"},
    {HostText::PlaceLeftTop, "left top", "слева сверху"},
    {HostText::PlaceTopCentre, "top centre", "сверху по центру"},
    {HostText::PlaceRightTop, "right top", "справа сверху"},
    {HostText::PlaceRightMiddle, "right middle", "справа посередине"},
    {HostText::PlaceRightBottom, "right bottom", "справа снизу"},
    {HostText::PlaceBottomCentre, "bottom centre", "снизу по центру"},
    {HostText::PlaceCentre, "centre", "по центру"},
    {HostText::Deleted, "\"{}\" is deleted: {}", "\"{}\" удалён: {}"},
    {HostText::DeletedUnbuilt, "object {} \"{}\" cannot be built: {}", "объект {} \"{}\" не может быть построен: {}"},
    {HostText::DeletedWithout, "object {} \"{}\" cannot use it and is built without it",
     "объект {} \"{}\" не может его использовать и построен без него"},
    {HostText::DeletedMember, "object {} \"{}\" was made on it and has lost that member (re-opened, it asks for one)",
     "объект {} \"{}\" был создан на нём и лишился этого элемента (при изменении он запросит его)"},
    {HostText::ChangedUnbuilt, "property {} is changed: {}", "свойство {} изменено: {}"},
    {HostText::PlacedUnbuilt, "part {} is placed: {}", "деталь {} размещена: {}"},
    {HostText::InPlaceEditUnbuilt, "the edit of part {} in place ends: {}", "редактирование детали {} на месте закончено: {}"},
};

// Checks that row i holds the enum value i, since Say indexes the table without looking at id.
constexpr bool InOrder() {
  for (size_t i = 0; i < std::size(kTexts); ++i)
    if (static_cast<size_t>(kTexts[i].id) != i) return false;
  // The last enumerator is named here to catch a missing or extra row; a text added after it must
  // take its place in this line.
  return std::size(kTexts) == static_cast<size_t>(HostText::InPlaceEditUnbuilt) + 1;
}
static_assert(InOrder(), "one entry per HostText, in its order");

}  // namespace

std::string Say(const HostApplication& app, HostText text, std::initializer_list<std::string> values) {
  const Texts& texts = kTexts[static_cast<size_t>(text)];
  const std::string pattern = app.GetLanguage() == L"ru" ? texts.russian : texts.english;
  std::string out;
  auto value = values.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A "{}" left over when the values run out is copied as it stands, and surplus values are
    // dropped. With "3" and "a.stp", "exported {} bodies to {}" gives "exported 3 bodies to
    // a.stp".
    if (pattern.compare(i, 2, "{}") == 0 && value != values.end()) {
      // The value goes straight to the output and is not scanned again, so an object name that
      // itself contains "{}" takes no later value.
      out += *value++;
      // Steps over the "{"; the loop's own increment then passes the "}".
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace zkhost
