// The property sheet of a selected object, chosen by its type number; the
// host owns the sheet with the one reference it is handed.
#include <string>
#include <vector>

#include "core/ObjectKinds.h"
#include "dispatch_support.h"
#include "enforcing_plates/EnforcingPlateEntries.h"
#include "holes_fastenings/HoleFasteningEntries.h"
#include "insulation/InsulationEntries.h"
#include "mardune/BaseLibProperies.h"
#include "operations/CuttingEntries.h"
#include "operations/EndOperationEntries.h"
#include "plates/PlateEntries.h"
#include "profiles/ProfileEntries.h"
#include "zkapi/host_actions.h"

namespace dispatch_test {
namespace {

// Whether a sheet is of a class.
using SheetCheck = bool (*)(zkapi::ILibraryPropertiesObject*);
template <class Sheet>
bool IsA(zkapi::ILibraryPropertiesObject* sheet) {
  return dynamic_cast<Sheet*>(sheet) != nullptr;
}

struct SheetCase {
  int typeNumber;
  SheetCheck isExpected;
};

const std::vector<SheetCase> kSheets = {
    {13, IsA<CuttingLibProperties>},
    {974, IsA<ButtKneeLibProperties>},
    {975, IsA<KneePlateStructLibProperties>},
    {976, IsA<ProfileInsulationLibProperties>},
    {977, IsA<BodyInsulationLibProperties>},
    {978, IsA<SurfaceInsulationLibProperties>},
    {981, IsA<BeltLibProperties>},
    {985, IsA<RoundingLibProperties>},
    {986, IsA<SpecialBladingLibProperties>},
    {987, IsA<HoleGroupLibsProperties>},
    {988, IsA<StiffeningPlateStructLibProperties>},
    {989, IsA<GrooveLibsProperties>},
    {990, IsA<ChamferLibsProperties>},
    {991, IsA<AngleCutLibProperties>},
    {992, IsA<JointCutLibProperties>},
    {993, IsA<PlateStructLibProperties>},
    {995, IsA<ShapeOperationLengthLibProperties>},
    {996, IsA<MetalStructLibProperties>},
    {997, IsA<MetalStructLibProperties>},
    {998, IsA<MetalStructLibProperties>},
};

// Patches, surface plates, unstitchings, punctures, fastening elements and
// numbers outside the table.
const std::vector<int> kWithoutSheet = {979, 980, 982, 983, 984, 994, 0, 1, 33, 969, 972, 999, -1};

constexpr const wchar_t* kForeignKind = L"{00000000-0000-0000-0000-000000000001}";

// A selected object: its parameter record with a type number, of the kind
// that type number edits (when there is one) or of another kind.
SmartPtr<zkapi::IZelkorAPIObject> ObjectOfType(int typeNumber, const wchar_t* kind = nullptr) {
  if (!kind)
    kind = KindOfEditCommand(typeNumber) ? KindOfEditCommand(typeNumber) : kForeignKind;
  return SmartPtr<zkapi::IZelkorAPIObject>(zkapi::MakeObject<zkhost::HostParameterRecord>(kind, typeNumber));
}

using PropertySheetTest = PluginTest;

TEST_F(PropertySheetTest, TheTypeNumberChoosesTheSheet) {
  for (const auto& c : kSheets) {
    zkapi::ILibraryPropertiesObject* sheet = GetLibraryPropertiesObject(ObjectOfType(c.typeNumber));
    ASSERT_NE(sheet, nullptr) << c.typeNumber;
    EXPECT_TRUE(c.isExpected(sheet)) << c.typeNumber;
    sheet->Release();
  }
}

TEST_F(PropertySheetTest, ObjectsWithoutASheetGetNone) {
  for (int typeNumber : kWithoutSheet) {
    ClearJournal();
    EXPECT_EQ(GetLibraryPropertiesObject(ObjectOfType(typeNumber)), nullptr) << typeNumber;
    EXPECT_TRUE(Notes().empty()) << typeNumber;
  }
}

// An object of another kind that carries a sheet's type number would be
// rewritten by that sheet: it gets none.
TEST_F(PropertySheetTest, ObjectsOfAnotherKindWithASheetsTypeNumberGetNone) {
  for (const auto& c : kSheets)
    EXPECT_EQ(GetLibraryPropertiesObject(ObjectOfType(c.typeNumber, kForeignKind)), nullptr) << c.typeNumber;
  EXPECT_EQ(GetLibraryPropertiesObject(ObjectOfType(996, PLATESTRUCT_GUID)), nullptr);
}

TEST_F(PropertySheetTest, ObjectsOfOtherLibrariesAndDocumentsOtherThan3DGetNone) {
  EXPECT_EQ(GetLibraryPropertiesObject(nullptr), nullptr);
  EXPECT_EQ(
      GetLibraryPropertiesObject(SmartPtr<zkapi::IZelkorAPIObject>(zkapi::MakeObject<zkhost::HostLayer>(1, L"A", 0))),
      nullptr);
  app->SetActiveDocument(app->NewDocument(zkDocumentDrawing));
  EXPECT_EQ(GetLibraryPropertiesObject(ObjectOfType(993)), nullptr);
  app->SetActiveDocument(nullptr);
  EXPECT_EQ(GetLibraryPropertiesObject(ObjectOfType(993)), nullptr);
  EXPECT_TRUE(Notes().empty());
}

TEST_F(PropertySheetTest, TheSheetIsEditableForThePluginAndTheActiveDocument) {
  zkapi::ILibraryPropertiesObject* sheet = GetLibraryPropertiesObject(ObjectOfType(987));
  auto* base = dynamic_cast<BaseLibProperies*>(sheet);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetLibName(), L"Ferrolan");
  EXPECT_EQ(base->GetResModule(), GetFerrolanResModule());
  EXPECT_TRUE(zkapi::SameObject(base->GetDocument(), part));
  EXPECT_FALSE(base->IsReadOnly());
  sheet->Release();
}

// The host's one reference is the only one: releasing it ends the sheet.
TEST_F(PropertySheetTest, TheHostsReferenceIsTheOnlyOne) {
  for (int typeNumber : {13, 993, 998}) {
    zkapi::ILibraryPropertiesObject* sheet = GetLibraryPropertiesObject(ObjectOfType(typeNumber));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(dynamic_cast<BaseLibProperies*>(sheet)->RefCount(), 1);
    EXPECT_EQ(sheet->Release(), 0) << typeNumber;
  }
}

TEST_F(PropertySheetTest, TheHostsPropertyListReleasesTheSheet) {
  zkhost::PropertyList list;
  list.Show(GetLibraryPropertiesObject(ObjectOfType(990)));
  EXPECT_TRUE(list.HasSheet());
  list.Clear();
  EXPECT_FALSE(list.HasSheet());
}

}  // namespace
}  // namespace dispatch_test
