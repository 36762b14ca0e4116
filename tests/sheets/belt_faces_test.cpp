// The framework's belt editor part: picking base faces in and out, a chain
// that closes, faces joined automatically, border faces, and endings brought
// up to date with their files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mardune/Converters.h"
#include "scratch_folder.h"
#include "sheets_support.h"

using namespace sheets_test;

namespace {

// The framework part over one belt that is not in the model yet.
class OneBelt : public SharedBeltEditor {
public:
  explicit OneBelt(Host& host)
      : m_host(host),
        m_belt(host.document->GetWorkPart()->CreateUserObject(mardune::kBeltKind, 981)->GetParameterObject()) {}
  IBeltObjectParamPtr GetWorkBeltObjectParam() override { return m_belt; }
  IBeltObjectParamPtr GetWorkBeltObjectParamByIndex(int index) override { return index == 0 ? m_belt : nullptr; }
  std::size_t GetParamCount() const override { return 1; }
  std::wstring GetEndingsPath() override { return {}; }
  IZelkorDocument3DPtr GetBeltDocument() override { return IZelkorDocument3DPtr(m_host.document); }
  const IBeltObjectParamPtr& Belt() const { return m_belt; }

private:
  Host& m_host;
  IBeltObjectParamPtr m_belt;
};

class BeltFacesTest : public test_files::ScratchFolderTest {
protected:
  BeltFacesTest() : ScratchFolderTest("ferrolan_belt_faces_") {}
  std::vector<int> Chain() const {
    std::vector<int> faces;
    for (const zkapi::ObjectRef& ref : belt.Belt()->GetBaseFaces())
      faces.push_back(ref.face);
    return faces;
  }
  Host host;
  IUserObject3DPtr column = host.AddBox({0, 0, 0}, {200, 200, 1000});
  OneBelt belt{host};
};

TEST_F(BeltFacesTest, APickedFaceJoinsTheChainAndLeavesItWhenPickedAgain) {
  EXPECT_TRUE(belt.AddOrRemoveBaseFace(host.FaceObject(column, 0)));
  EXPECT_TRUE(belt.AddOrRemoveBaseFace(host.FaceObject(column, 2)));
  EXPECT_EQ(Chain(), (std::vector<int>{0, 2}));
  EXPECT_FALSE(belt.AddOrRemoveBaseFace(host.FaceObject(column, 0)));
  EXPECT_EQ(Chain(), (std::vector<int>{2}));
  // Only faces join: a body, or nothing, changes nothing.
  EXPECT_FALSE(belt.AddOrRemoveBaseFace(IModelObjectPtr(column)));
  EXPECT_FALSE(belt.AddOrRemoveBaseFace(nullptr));
  EXPECT_EQ(Chain(), (std::vector<int>{2}));
  belt.RemoveBaseFaceByIndex(1);
  EXPECT_EQ(Chain(), (std::vector<int>{2}));
  belt.RemoveBaseFaceByIndex(0);
  EXPECT_TRUE(Chain().empty());
}

TEST_F(BeltFacesTest, TheChainIsClosedOnceItsLastFaceMeetsItsFirst) {
  for (int face : {0, 2, 1})
    belt.AddOrRemoveBaseFace(host.FaceObject(column, face));
  EXPECT_FALSE(belt.Belt()->IsClosed());
  belt.AddOrRemoveBaseFace(host.FaceObject(column, 3));
  EXPECT_TRUE(belt.Belt()->IsClosed());
  belt.RemoveBaseFaceByIndex(1);
  EXPECT_FALSE(belt.Belt()->IsClosed());
}

TEST_F(BeltFacesTest, JoinedFacesContinueTheChainAcrossEdgesAlongItsWidth) {
  belt.AddOrRemoveBaseFace(host.FaceObject(column, 0));
  belt.AddOrRemoveBaseFace(host.FaceObject(column, 2));
  EXPECT_TRUE(belt.JoinConnectedFaces(host.FaceObject(column, 2), false));
  EXPECT_EQ(Chain(), (std::vector<int>{0, 2, 1, 3}));
  EXPECT_TRUE(belt.Belt()->IsClosed());
  // Nothing more to join.
  EXPECT_FALSE(belt.JoinConnectedFaces(host.FaceObject(column, 2), true));
}

TEST_F(BeltFacesTest, AChainAlongShortEdgesGoesRoundThePlate) {
  const IUserObject3DPtr plate = host.AddBox({500, 0, 0}, {300, 100, 10});
  // The plate's sides meet along its 10 mm high edges: the chain goes round
  // them, not over its top and bottom.
  belt.AddOrRemoveBaseFace(host.FaceObject(plate, 2));
  belt.AddOrRemoveBaseFace(host.FaceObject(plate, 1));
  EXPECT_TRUE(belt.JoinConnectedFaces(host.FaceObject(plate, 1), false));
  EXPECT_EQ(Chain(), (std::vector<int>{2, 1, 3, 0}));
  EXPECT_TRUE(belt.Belt()->IsClosed());
}

TEST_F(BeltFacesTest, BorderFacesAndTheGapPointAreKeptAndCleared) {
  belt.SetBorderFace(true, host.FaceObject(column, 4));
  EXPECT_EQ(belt.Belt()->GetBorderFace(true).face, 4);
  EXPECT_EQ(belt.Belt()->GetBorderFace(false).object, 0u);
  belt.SetBorderFace(true, nullptr);
  EXPECT_EQ(belt.Belt()->GetBorderFace(true).object, 0u);
  belt.SetGapVertex(host.FaceObject(column, 1));
  EXPECT_EQ(belt.Belt()->GetGapVertex().face, 1);
}

TEST_F(BeltFacesTest, AnEndingTakesTheVariablesOfItsFile) {
  const std::filesystem::path file = folder / "Taper.ending";
  std::ofstream(file) << "variables S B\nsize small W=100 S=50 B=40\nsize large W=300 S=80 B=200\n"
                         "zone S\npoint 0 -B/2\npoint S -W/2\npoint S W/2\npoint 0 B/2\n";
  belt.SetEndingFileNames({Converters::FromUtf8(file.string())});
  const IBeltEndingParamPtr endings = belt.Belt()->GetEndingParam();
  belt.Belt()->SetWidth(280);

  // Chosen: the first typesize; the belt keeps the file's text.
  belt.SetCurrentEndingIndex(true, 0);
  EXPECT_EQ(endings->GetEndingType(true), bet_userEnding);
  EXPECT_EQ(belt.GetCurrentEndingName(true), L"Taper.ending");
  EXPECT_EQ(endings->GetTyposizes(true), (VariableMap{{L"B", 40.0}, {L"S", 50.0}}));
  EXPECT_NE(std::get<std::wstring>(*IUserParametersPtr(belt.Belt())->GetParam(L"ending1.text")).find(L"zone S"),
            std::wstring::npos);
  // A value of the user's stays; a missing one comes from the first typesize.
  endings->SetTyposizes(true, {{L"B", 70.0}, {L"X", 1.0}});
  belt.UpdateEndingParam(true);
  EXPECT_EQ(endings->GetTyposizes(true), (VariableMap{{L"B", 70.0}, {L"S", 50.0}}));
  // Automatic: the typesize made for the nearest width.
  endings->SetAuto(true, true);
  belt.UpdateEndingParam(true);
  EXPECT_EQ(endings->GetTyposizes(true), (VariableMap{{L"B", 200.0}, {L"S", 80.0}}));
  // A plain ending is left as it is; an index past the list chooses nothing.
  EXPECT_EQ(endings->GetEndingType(false), bet_freeEnding);
  belt.UpdateEndingParam(false);
  EXPECT_TRUE(endings->GetTyposizes(false).empty());
  belt.SetCurrentEndingIndex(false, 1);
  EXPECT_EQ(endings->GetEndingType(false), bet_freeEnding);
  EXPECT_EQ(belt.GetCurrentEndingName(false), L"");
}

// A file with a fault is refused when chosen, with the host's error naming
// the file and its line, and the ending stays as it was. A chosen file that
// breaks later leaves the belt the text it read before, without a word; an
// ending that has no text to go on says why.
TEST_F(BeltFacesTest, AnEndingFileWithAFaultIsToldAndChangesNothing) {
  const std::filesystem::path good = folder / "Good.ending";
  const std::filesystem::path broken = folder / "Broken.ending";
  const char* const text = "variables S\nsize a S=50\nzone S\npoint 0 0\npoint S -W/2\npoint S W/2\n";
  std::ofstream(good) << text;
  std::ofstream(broken) << "variables S B\nsize a S=50\n";
  belt.SetEndingFileNames({Converters::FromUtf8(good.string()), Converters::FromUtf8(broken.string())});
  const IBeltEndingParamPtr endings = belt.Belt()->GetEndingParam();
  const auto errors = [&] { return host.app->GetJournal().OfKind(zkhost::JournalEntry::Error); };

  EXPECT_FALSE(belt.SetCurrentEndingIndex(true, 1));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].text, Converters::FromUtf8(broken.string()) + L": line 2: typesize \"a\" gives no \"B\"");
  EXPECT_EQ(endings->GetEndingType(true), bet_freeEnding);
  EXPECT_EQ(belt.GetCurrentEndingIndex(true), 0u) << "as it was";

  ASSERT_TRUE(belt.SetCurrentEndingIndex(true, 0));
  std::ofstream(good) << "zone";  // the file breaks after it was read
  EXPECT_FALSE(belt.UpdateEndingParam(true));
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(std::get<std::wstring>(*IUserParametersPtr(belt.Belt())->GetParam(L"ending1.text")),
            Converters::FromUtf8(text));

  endings->SetEndingType(false, bet_userEnding);  // a file never read
  endings->SetFile(false, Converters::FromUtf8(good.string()));
  EXPECT_FALSE(belt.UpdateEndingParam(false));
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[1].text.rfind(Converters::FromUtf8(good.string()) + L": line 1: ", 0), 0u);
}

}  // namespace
