// The macro of an applied solution keeps the user-parameter block and the
// base objects by position, and gives both back when it is reopened.
#include <gtest/gtest.h>

#include "std_support.h"
#include "zkapi/host_model.h"
#include "zkapi/macro.h"

namespace {

// Exercises what an editor leaves in a macro object and gets back from it. Each test adds an empty
// macro to the top part and fills it through an editor or, for an older block, through a cloned
// parameter record. The result is then checked through the macro's parameter object, a second
// editor or the document. The editor and the macro share no state beyond what was written, so a
// fresh editor shows what the macro really holds.
class Macro : public std_test::Fixture {
protected:
  IModelObjectPtr MakeMacro() {
    const IPartPtr part = document->GetTopPart();
    IUserObject3DPtr macro = part->CreateUserObject(zkapi::kMacroObjectKind, 0);
    EXPECT_TRUE(part->AddObject(macro));
    return IModelObjectPtr(macro);
  }
  // The same parameter object is also queried as IMacroObject3D in the tests below, so library
  // data and macro data are two views of one object.
  static zkapi::SmartPtr<zkapi::ILibraryParameters> Library(const IModelObjectPtr& macro) {
    return zkapi::SmartPtr<zkapi::ILibraryParameters>(IUserObject3DPtr(macro)->GetParameterObject());
  }
};

}  // namespace

TEST_F(Macro, UserParametersAreWrittenInFullAndReadBack) {
  const VersionContainer before = VersionContainer::defaultVersionContainer();
  ZelkorAppl::VersionChangerHelper older(22);  // whatever the default, the block carries every field
  auto editor = MakeEditor();
  editor->GetParam().m_FragmentName = L"Knot 7";
  editor->GetParam().m_rowName = L"Row B";
  editor->SetRotationState(rs_state2);
  const IModelObjectPtr macro = MakeMacro();
  editor->SetUserParam(macro);
  // Writing the block must leave the version set by the helper in force, although the block itself
  // does not follow it.
  EXPECT_EQ(VersionContainer::defaultVersionContainer().AppVersion(), 22u);

  const auto library = Library(macro);
  const std::vector<std::uint8_t> bytes = library->GetUserParams();
  // Stops the test here on a short block, since the next line indexes into it.
  ASSERT_GE(bytes.size(), 16u);
  EXPECT_EQ(bytes[0], 25);
  EXPECT_EQ(library->GetLibraryName(), L"Ferrolan");
  EXPECT_EQ(library->GetEditCommand(), 33);
  EXPECT_FALSE(library->GetLibraryFileName().empty());
  const auto asMacro = zkapi::SmartPtr<zkapi::IMacroObject3D>(IUserObject3DPtr(macro)->GetParameterObject());
  EXPECT_TRUE(asMacro->GetSetting(1));
  EXPECT_FALSE(asMacro->GetSetting(2));

  // A new editor has none of the values set above, so a match can only come from the macro.
  auto reader = MakeEditor();
  reader->GetUserParam(macro);
  EXPECT_EQ(reader->GetParam().m_FragmentName, L"Knot 7");
  EXPECT_EQ(reader->GetParam().m_rowName, L"Row B");
  EXPECT_EQ(reader->GetParam().m_rotationState, 2u);
}

TEST_F(Macro, OlderBlockKeepsTheFieldsItLacks) {
  const IModelObjectPtr macro = MakeMacro();
  StandartSolParam old;
  old.m_FragmentName = L"Old knot";
  old.m_rotationState = rs_state5;
  std::vector<std::uint8_t> bytes;
  {
    // The inner scope limits version 23 to the write; the read further down happens outside it.
    ZelkorAppl::VersionChangerHelper v23(23);
    ZelkorAppl::WriteUserParam(old, bytes);
  }
  const IUserObject3DPtr object(macro);
  // The bytes go into a cloned record, and SetParameters then hands that record back to the
  // object.
  auto record = object->CloneParameters();
  zkapi::SmartPtr<zkapi::ILibraryParameters>(zkhost::MakeParameterObject(record))->SetUserParams(bytes);
  object->SetParameters(record);

  auto editor = MakeEditor();
  // Set before the read, so that a reader resetting absent fields to a default would be caught.
  editor->GetParam().m_rowName = L"mine";
  editor->GetUserParam(macro);
  EXPECT_EQ(editor->GetParam().m_FragmentName, L"Old knot");
  EXPECT_EQ(editor->GetParam().m_rotationState, 5u);
  EXPECT_EQ(editor->GetParam().m_sectionSpcNum, 20u);  // kept
  EXPECT_EQ(editor->GetParam().m_rowName, L"mine");
}

TEST_F(Macro, BaseObjectsByPositionPlaceTheKnotAgain) {
  const auto column = Profile(MbCartPoint3D(0, 0, 0), MbCartPoint3D(0, 0, 3000));
  const auto beam = Profile(MbCartPoint3D(100, 0, 2500), MbCartPoint3D(3000, 0, 2500));
  auto editor = MakeEditor();
  editor->SetSolutionType(sst_pillar_beam_join);
  editor->RewriteDefaultBaseObjParams(sst_pillar_beam_join);
  editor->AppendBaseObject(ssbt_link, IBodyPtr());  // a position without a body
  editor->SetBaseObjectBody(ssbt_pillar, 0, BodyOf(column));
  editor->SetBaseObjectBody(ssbt_beam, 0, BodyOf(beam));
  const IModelObjectPtr macro = MakeMacro();
  editor->WriteAssociationObjs(macro);

  auto reopened = MakeEditor();
  // Bodies are matched by position, so the same solution type and the same list of positions must
  // be set up before reading.
  reopened->SetSolutionType(sst_pillar_beam_join);
  reopened->RewriteDefaultBaseObjParams(sst_pillar_beam_join);
  // Filled on purpose: the read has to clear this body, not merely leave an empty position alone.
  reopened->AppendBaseObject(ssbt_link, BodyOf(column));
  reopened->ReadAssociationObjs(macro);
  EXPECT_TRUE(zkapi::SameObject(reopened->GetBaseObjectBody(ssbt_pillar, 0), BodyOf(column)));
  EXPECT_TRUE(zkapi::SameObject(reopened->GetBaseObjectBody(ssbt_beam, 0), BodyOf(beam)));
  EXPECT_FALSE(reopened->GetBaseObjectBody(ssbt_link, 0));  // empty position: empty body
  MbPlacement3D place;
  reopened->GetKnotPlace(place);
  // The column axis stands at x = 0 and the beam axis runs along z = 2500, so their lines meet at
  // height 2500.
  EXPECT_NEAR(place.GetOrigin().z, 2500.0, 1e-9);
}

// The macro holds the objects it groups; taking it out of the part takes
// them with it and leaves the other objects.
TEST_F(Macro, ContentGoesWithTheMacro) {
  const IModelObjectPtr kept(Plate());
  const IModelObjectPtr grouped(Plate());
  const IModelObjectPtr macro = MakeMacro();
  auto editor = MakeEditor();
  editor->m_createdObjs = {grouped};
  editor->WriteMacroContent(macro);
  const auto asMacro = zkapi::SmartPtr<zkapi::IMacroObject3D>(IUserObject3DPtr(macro)->GetParameterObject());
  ASSERT_EQ(asMacro->GetObjects().size(), 1u);
  EXPECT_EQ(asMacro->GetObjects()[0].object, grouped->GetRef().object);
  // Counted once both plates and the macro exist; removal then takes two, the macro and the
  // grouped plate.
  const std::size_t before = document->AllObjects().size();
  ASSERT_TRUE(document->GetTopPart()->RemoveObject(macro));
  EXPECT_EQ(document->AllObjects().size(), before - 2);
  EXPECT_TRUE(document->FindObject(kept->GetRef()));
  EXPECT_FALSE(document->FindObject(grouped->GetRef()));
}
