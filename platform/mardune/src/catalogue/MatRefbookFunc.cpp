/*
 * Lets the user choose a catalogue section with its material and stores the choice, packed into
 * bytes, in a parameter object. GetMaterialFromDialog opens the module's catalogue, narrows its
 * standards to the requested type, presets the dialog from the location and then from the section
 * already stored, and writes back only after an accepted, resolvable choice. Inside the dialog a
 * change of standard refills the sizes and adjusts the material. InitDefaultParam takes the same
 * packed route without a dialog, with a fixed section and the catalogue's default material.
 */
#include "mardune/MatRefbookFunc.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include "mardune/DialogDriver.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ZelkorAppl.h"

namespace MatRefbookFunc {

namespace {

using mardune::SectionCatalogue;
using mardune::SectionRecord;
using mardune::SectionShape;
using mardune::SectionStandard;

// Framework texts of the section chooser.
constexpr int kSectionDialogTitle = 31500;
constexpr int kStandardLabel = 31501;
constexpr int kSizeLabel = 31502;
constexpr int kOkText = 31507;
constexpr int kCancelText = 31508;
constexpr int kMaterialLabel = 31509;
constexpr int kCatalogueUnreadable = 31526;

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

// True when both sides agree: a sheet standard for the type lists, or any other shape for any
// other type.
bool OfType(const SectionStandard& standard, RavelinDlgType type) {
  return (standard.shape == SectionShape::Sheet) == (type == lists);
}

// Matches whole path steps, not just leading characters: "A/B" lies under "A", while "AB" does
// not, because the character after the prefix must be a slash. An empty location matches only an
// empty place or one that starts with a slash.
bool UnderLocation(const SectionStandard& standard, const std::wstring& location) {
  const std::wstring& place = standard.location;
  return place.compare(0, location.size(), location) == 0 &&
         (place.size() == location.size() || place[location.size()] == L'/');
}

// The standards the dialog offers (every one of the type, in catalogue
// order) and the index of the first one placed at or under the location.
std::pair<std::vector<const SectionStandard*>, int> OfferedStandards(const SectionCatalogue& catalogue,
                                                                     RavelinDlgType type,
                                                                     const std::wstring& location) {
  std::vector<const SectionStandard*> offered;
  int placed = -1;
  for (const SectionStandard& standard : catalogue.Standards()) {
    if (!OfType(standard, type))
      continue;
    // The index counts offered standards, not catalogue ones, so it is taken before the push. If
    // the catalogue holds a sheet and then two profiles, the second profile gets index 1 in a
    // profile dialog.
    if (placed < 0 && UnderLocation(standard, location))
      placed = static_cast<int>(offered.size());
    offered.push_back(&standard);
  }
  // With no standard at the location the first one is preselected; the index is 0 for an empty
  // list too, so the caller must test the list.
  return {offered, std::max(placed, 0)};
}

class SectionDialog : public QDialog {
public:
  SectionDialog(const SectionCatalogue& catalogue, std::vector<const SectionStandard*> standards)
      : m_catalogue(catalogue), m_standards(std::move(standards)) {
    setObjectName(QStringLiteral("SectionDialog"));
    setWindowTitle(Q(ZelkorAppl::LoadMarduneStr(kSectionDialogTitle)));
    m_standard.setObjectName(QStringLiteral("cb_standard"));
    m_section.setObjectName(QStringLiteral("cb_section"));
    m_material.setObjectName(QStringLiteral("cb_material"));
    // The combo rows follow m_standards one to one, which lets a row index serve as an index into
    // that vector everywhere below.
    for (const SectionStandard* standard : m_standards)
      m_standard.addItem(Q(standard->title));
    for (const mardune::SectionMaterial& material : m_catalogue.Materials())
      m_material.addItem(Q(material.grade));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("pb_ok"));
    buttons->button(QDialogButtonBox::Ok)->setText(Q(ZelkorAppl::LoadMarduneStr(kOkText)));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("pb_cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Q(ZelkorAppl::LoadMarduneStr(kCancelText)));
    auto* layout = new QFormLayout(this);
    layout->addRow(Q(ZelkorAppl::LoadMarduneStr(kStandardLabel)), &m_standard);
    layout->addRow(Q(ZelkorAppl::LoadMarduneStr(kSizeLabel)), &m_section);
    layout->addRow(Q(ZelkorAppl::LoadMarduneStr(kMaterialLabel)), &m_material);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the combo is filled, so filling it does not run this handler. That is why
    // the first standard's sizes and material are set by the two direct calls that follow. The
    // sizes are refilled before the material is fitted.
    connect(&m_standard, &QComboBox::currentIndexChanged, this, [this](int index) {
      FillSections(index);
      FitMaterialToStandard(index);
    });
    FillSections(0);
    FitMaterialToStandard(0);
  }

  void SelectStandard(int index) { m_standard.setCurrentIndex(index); }
  // Starts at a section when the dialog offers it, and at its material when
  // the catalogue has that grade.
  void Select(const SectionRecord& section) {
    for (std::size_t i = 0; i < m_standards.size(); ++i)
      if (m_standards[i]->key == section.standard.key) {
        // Changing the standard refills the size list through the signal, so the size can be
        // looked up only after this line. If the index is already current, the list already
        // belongs to this standard.
        m_standard.setCurrentIndex(static_cast<int>(i));
        m_section.setCurrentIndex(std::max(0, m_section.findText(Q(section.designation))));
      }
    // Set last, because a change of standard above may have moved the material. A grade that is
    // not listed falls back to the first row, since findText gives -1.
    m_material.setCurrentIndex(std::max(0, m_material.findText(Q(section.material.grade))));
  }

  // The chosen section with the chosen material.
  std::optional<SectionRecord> Chosen() const {
    const int standard = m_standard.currentIndex();
    if (standard < 0 || standard >= static_cast<int>(m_standards.size()))
      return std::nullopt;
    // The catalogue is asked by standard key and shown size, so an empty size list ends as no
    // choice.
    const SectionRecord* section = m_catalogue.Find(m_standards[static_cast<std::size_t>(standard)]->key,
                                                    m_section.currentText().toStdWString());
    const std::wstring grade = m_material.currentText().toStdWString();
    const mardune::SectionMaterial* material = m_catalogue.FindMaterial(grade);
    // An empty grade is a valid answer and gives a section without material; a grade that is shown
    // but unknown to the catalogue is not.
    if (!section || (!material && !grade.empty()))
      return std::nullopt;
    SectionRecord chosen = *section;
    chosen.material = material ? *material : mardune::SectionMaterial{};
    return chosen;
  }

private:
  void FillSections(int index) {
    // Cleared before the range test, so an index of -1 leaves no sizes of the former standard
    // behind.
    m_section.clear();
    if (index < 0 || index >= static_cast<int>(m_standards.size()))
      return;
    for (const std::wstring& designation : m_catalogue.Designations(m_standards[static_cast<std::size_t>(index)]->key))
      m_section.addItem(Q(designation));
  }

  // A standard is weighed in a grade of its own density: the grade shown
  // stays when it has it, else the first grade that has it, else no grade
  // (an empty first item: an aluminium angle is not weighed as steel).
  void FitMaterialToStandard(int index) {
    if (index < 0 || index >= static_cast<int>(m_standards.size()) ||
        m_standards[static_cast<std::size_t>(index)]->density <= 0)
      return;
    // The empty item, when present, is always row 0; this test keeps it from being inserted twice
    // or a real grade from being removed.
    const bool hasNone = m_material.count() > 0 && m_material.itemText(0).isEmpty();
    const mardune::SectionMaterial* grade = m_catalogue.GradeOfStandard(
        *m_standards[static_cast<std::size_t>(index)], m_material.currentText().toStdWString());
    if (grade) {
      // Removing row 0 shifts the grades up by one, so the row to select is looked up afterwards.
      if (hasNone)
        m_material.removeItem(0);
      m_material.setCurrentIndex(m_material.findText(Q(grade->grade)));
      return;
    }
    if (!hasNone)
      m_material.insertItem(0, QString());
    m_material.setCurrentIndex(0);
  }

  // A reference, and m_standards points into the same catalogue, so the catalogue must outlive the
  // dialog.
  const SectionCatalogue& m_catalogue;
  std::vector<const SectionStandard*> m_standards;
  // The combo boxes are members and also children of the dialog. Members are destroyed before the
  // QDialog base and leave its child list then, so the base does not delete them again.
  QComboBox m_standard{this};
  QComboBox m_section{this};
  QComboBox m_material{this};
};

}  // namespace

// Returns no bytes when the catalogue cannot be opened or lacks this section; InitDefaultParam
// turns that into false and leaves the parameters as they were.
std::vector<std::uint8_t> DefaultPackedSection(void* resModule) {
  const auto catalogue = SectionCatalogue::OfModule(resModule);
  const SectionRecord* section = catalogue ? catalogue->Find(L"GOST 8509-93", L"50x50x5") : nullptr;
  if (!section)
    return {};
  // Works on a copy, since the catalogue is shared and read-only, and its records carry no
  // material of their own.
  SectionRecord withMaterial = *section;
  withMaterial.material = catalogue->DefaultMaterial();
  return mardune::PackSection(withMaterial);
}

bool InitDefaultParam(const IShapeTarsaParamPtr& tarsa, void* resModule) {
  std::vector<std::uint8_t> packed = DefaultPackedSection(resModule);
  if (!tarsa || packed.empty())
    return false;
  tarsa->SetPackedParams(packed);
  return true;
}

std::wstring GetRavelinProfileLocation() { return L"Сортаменты"; }
std::wstring GetRavelinSheetLocation() { return L"Сортаменты/Листы"; }

bool GetMaterialFromDialog(const std::wstring& /*libName*/, void* resModule, const IShapeTarsaParamPtr& tarsa,
                           const std::wstring& location, RavelinDlgType type) {
  std::wstring error;
  const auto catalogue = SectionCatalogue::OfModule(resModule, &error);
  if (!catalogue) {
    ZelkorAppl::Error(ZelkorAppl::LoadMarduneStr(kCatalogueUnreadable) + L": " + error);
    return false;
  }
  if (!tarsa || !mardune::GetDialogDriver().EnsureApplication())
    return false;
  const auto [standards, placed] = OfferedStandards(*catalogue, type, location);
  if (standards.empty())
    return false;
  // The local shared pointer keeps the catalogue alive for as long as the dialog runs.
  SectionDialog dialog(*catalogue, standards);
  dialog.SelectStandard(placed);
  // A stored section overrides the standard chosen by location, so this must come after
  // SelectStandard. Bytes that do not unpack leave the location's choice in place.
  if (const auto current = mardune::UnpackSection(tarsa->GetPackedParams()))
    dialog.Select(*current);
  if (mardune::GetDialogDriver().Exec(dialog) != QDialog::Accepted)
    return false;
  const std::optional<SectionRecord> chosen = dialog.Chosen();
  if (!chosen)
    return false;
  // Reached only with a resolved choice; every earlier return leaves the parameters unchanged.
  tarsa->SetPackedParams(mardune::PackSection(*chosen));
  return true;
}

}  // namespace MatRefbookFunc
