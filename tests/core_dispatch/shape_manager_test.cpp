// The shape manager: the kind table, the guard against kinds outside it, and
// the configuration it reads.
#include <algorithm>
#include <string>
#include <vector>

#include "dispatch_support.h"

namespace dispatch_test {
namespace {

// The entry each kind reaches (the copy and import entries with the kind).
const std::vector<std::wstring> kKindEntries = {
    L"CreateShapeLength",       L"CreateMetalStructByCurve",  L"CreateMetalStructByPointAndVector",
    L"CreateMetalStructByTwoPoints", L"CreateMetalStructByGnx", L"CreatePlateStruct",
    L"CreateShapeCut",          L"CreateEditShapeCut",        L"CreateJointCut",
    L"CreateShapeAngleCut",     L"CreateGroove",              L"CreateChamfer",
    L"CreateStiffeningPlate",   L"RunCopyStructures",         L"RunCopyStructures",
    L"CreateHoleGroup",         L"CreateSpecialBlading",      L"CreateRounding",
    L"SaveStandartSolution",    L"CreateStandartSolution",    L"CreateFastenings",
    L"CreatePuncture",          L"CreateUnstitch",            L"CreateBeltStruct",
    L"CreateSurfacePlate",      L"CreatePatch",               L"RunLoadStructuresByIFC",
    L"CreateSurfaceInsulation", L"CreateBodyInsulation",      L"CreateProfileInsulation",
    L"CreateKneePlate",         L"CreateButtKneePlate",       L"RunLoadStructuresByAveva",
    L"FLCreateAllowance",       L"FLCreateLinkage",           L"",  // 35: the layer-colour panel
    L"FLCreateLofting",
};

// The kinds of the profile commands, which are built.
bool IsProfileKind(int kind) { return kind >= ptMetalStructByCurve && kind <= ptMetalStructByGnx; }
// The kinds of the other commands, which are built.
bool IsBuiltKind(int kind) {
  // A linear search through the kinds, with the profile kinds answered by their range afterwards.
  // The layer-colour kind is absent on purpose of the tests below: it gives false here and has its
  // own test. A kind added to the enumeration must be added here too, or EveryKindHasACommand
  // fails.
  for (int built : {ptCreatePlate, ptCreateSpecBlading, ptCreateBelt, ptCreateSurfacePlate, ptCreateShapeLength,
                    ptCreateShapeCut, ptEditShapeCut, ptCreateJointCut, ptCreateShapeAngleCut, ptCreateGroove,
                    ptCreateChamfer, ptCreateRounding, ptCreatePuncture, ptCreateUnstitch, ptCreatePatch,
                    ptCreateStiffeningPlate, ptCreateKneePlate, ptCreateButtKneePlate, ptCreateHole,
                    ptCreateFasteningElement, ptCreateSurfaceInsulation, ptCreateBodyInsulation,
                    ptCreateProfileInsulation, ptCreateAllowance, ptCreateLinkage, ptDXFConvert,
                    ptLoadMetalStructByIFC, ptCopyStructuresByPoints, ptCopyStructuresByPlace,
                    ptLoadMetalStructByAveva, ptSaveStandartSolution, ptCreateStandartSolution})
    if (kind == built) return true;
  return IsProfileKind(kind);
}

class ShapeManagerTest : public PluginTest {
protected:
  // Makes a new manager on each call, so two calls never share a configuration. The factory
  // returns the base type; the cast gives null if it made some other manager.
  std::shared_ptr<FerrolanShapeMng> Manager() {
    return std::dynamic_pointer_cast<FerrolanShapeMng>(
        CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(part)));
  }
};

TEST_F(ShapeManagerTest, EveryKindHasACommand) {
  // The loop below indexes the table by kind, so a wrong size has to stop the test here. The table
  // has 37 entries, which fits a last kind of 36.
  ASSERT_EQ(kKindEntries.size(), static_cast<size_t>(ptLastProcessType + 1));
  for (int kind = 0; kind <= ptLastProcessType; ++kind) {
    if (kind != ptLayersConfiguration) {
      EXPECT_TRUE(IsBuiltKind(kind)) << kKindEntries[kind];
    }
  }
}

TEST_F(ShapeManagerTest, TheBuiltKindsStartTheirCommands) {
  for (int kind = 0; kind <= ptLastProcessType; ++kind) {
    if (!IsBuiltKind(kind)) continue;
    ClearJournal();
    // The manager is a temporary and the test lets go of it at the end of this statement. The
    // command it started must still be running on the next line.
    Manager()->RunProcess(static_cast<FerrolanProcessType>(kind));
    // This has to be an assertion that ends the test, because the process is dereferenced below to
    // stop it.
    ASSERT_TRUE(part->RunningProcess()) << kind;
    EXPECT_TRUE(Notes().empty()) << kind;
    // Stopping the command leaves the part free for the next kind. Otherwise the check for a
    // running process could be met by the command of the kind before.
    part->RunningProcess()->Stop();
  }
}

TEST_F(ShapeManagerTest, TheEnforcingPlateKindsStartTheirCommands) {
  for (int kind : {ptCreateStiffeningPlate, ptCreateKneePlate, ptCreateButtKneePlate}) {
    ClearJournal();
    Manager()->RunProcess(static_cast<FerrolanProcessType>(kind));
    ASSERT_TRUE(part->RunningProcess()) << kind;
    EXPECT_TRUE(Notes().empty()) << kind;
    part->RunningProcess()->Stop();
  }
}

TEST_F(ShapeManagerTest, TheLayerColourKindOpensItsPanel) {
  Manager()->RunProcess(ptLayersConfiguration);
  EXPECT_TRUE(part->RunningProcess());
  EXPECT_TRUE(Notes().empty());
  part->RunningProcess()->Stop();
}

TEST_F(ShapeManagerTest, KindsOutsideTheTableRaiseTheAssertionAndStartNothing) {
  auto manager = Manager();
  // Both sides of the table are tried, right at its edges (-1 and the last kind plus one) and far
  // from them, so a guard that checks just one bound fails.
  for (int kind : {-1, -1000, ptLastProcessType + 1, 1000}) {
    ClearJournal();
    // The count grows over the loop, so each kind is measured against the value just before its
    // own run: exactly one more assertion, not merely some.
    const int asserts = debug::AssertCount();
    manager->RunProcess(static_cast<FerrolanProcessType>(kind));
    EXPECT_EQ(debug::AssertCount(), asserts + 1) << kind;
    EXPECT_EQ(debug::LastAssert().text, "(false)");
    // The file name ties the assertion to the manager's own source, so one raised elsewhere does
    // not pass for the guard.
    EXPECT_NE(debug::LastAssert().file.find("ed_Ferrolan"), std::string::npos);
    EXPECT_TRUE(Notes().empty()) << kind;
  }
}

TEST_F(ShapeManagerTest, AManagerWithoutADocumentStartsNothing) {
  // Built directly, because CreateShapeMng gives no manager at all for a null document, as the
  // next test shows.
  FerrolanShapeMng manager(LIBRARYNAMEW(), GetFerrolanResModule(), nullptr, nullptr);
  manager.RunProcess(ptCreateHole);
  // An absolute count, unlike the difference taken above: it holds only if the counter stands at
  // zero when the test begins.
  EXPECT_EQ(debug::AssertCount(), 1);
  EXPECT_TRUE(Notes().empty());
}

TEST_F(ShapeManagerTest, NoDocumentNoManager) {
  EXPECT_FALSE(CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), nullptr));
}

// The constructor reads nothing; every manager reads the configuration as
// the document stores it when the manager is made: a value one command
// changes stays in its own manager's copy until WriteConfig stores it.
TEST_F(ShapeManagerTest, EachManagerReadsTheConfigurationStoredWhenItIsMade) {
  auto first = Manager();
  // GetWorkConfig hands out the manager's own configuration object, not a copy. The 7 set through
  // this pointer is therefore what first->WriteConfig() stores further down.
  auto firstConfig = std::dynamic_pointer_cast<FerrolanConfig>(first->GetWorkConfig());
  ASSERT_TRUE(firstConfig);
  EXPECT_EQ(firstConfig->m_showPhantomsCount, FerrolanConfig().m_showPhantomsCount);
  firstConfig->m_showPhantomsCount = 7;

  // Made with the constructor alone, so it shows the defaults without any reading of the document.
  FerrolanShapeMng unread(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(part), part->GetWorkPart());
  EXPECT_EQ(std::dynamic_pointer_cast<FerrolanConfig>(unread.GetWorkConfig())->m_showPhantomsCount,
            FerrolanConfig().m_showPhantomsCount);

  auto second = Manager();
  auto secondConfig = std::dynamic_pointer_cast<FerrolanConfig>(second->GetWorkConfig());
  // Separate objects are needed here: with a shared one, the 7 would already show in the second
  // manager before anything was written.
  EXPECT_NE(secondConfig, firstConfig);
  EXPECT_EQ(secondConfig->m_showPhantomsCount, FerrolanConfig().m_showPhantomsCount);

  first->WriteConfig();
  // A manager made after the write reads 7, while the second one, made before it, keeps the
  // default. Managers are not refreshed when the document changes.
  EXPECT_EQ(std::dynamic_pointer_cast<FerrolanConfig>(Manager()->GetWorkConfig())->m_showPhantomsCount, 7);
  EXPECT_EQ(secondConfig->m_showPhantomsCount, FerrolanConfig().m_showPhantomsCount);
}

}  // namespace
}  // namespace dispatch_test
