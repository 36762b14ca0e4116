// Assemblies: part documents placed with a placement, edited in place,
// saved and opened; damaged assemblies are refused whole.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "host_model_support.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"

namespace hostmodel {
namespace {

// The process id in the name keeps test processes that run at the same time from overwriting each
// other's files. Within one process the same name gives the same path again.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("asm_" + std::to_string(::getpid()) + "_" + name)).string();
}

// A part with a box 100 long at x = 10 and a cut of it that refers to the box.
SmartPtr<HostDocument3D> BoxPart(Host& host) {
  auto part = SmartPtr<HostDocument3D>(host.app->NewDocument(zkDocumentPart));
  auto box = AddBoxTo(*part, 100, 10);
  auto cut = part->GetWorkPart()->CreateUserObject(kCutGuid, kCutType);
  // The reference carries the box's number in the part document. A placement gives the copy of the
  // box another number, so this is the value that has to be rewritten for the copied cut to find
  // its box.
  SmartPtr<HostUserObject>(cut)->SetParam(L"targets", std::vector<zkapi::ObjectRef>{{box->GetId(), -1, -1, -1}});
  part->GetWorkPart()->AddObject(cut);
  return part;
}

// The host's document made an assembly with the box part placed at x = 1000.
struct Assembly {
  // EXPECT is used because GoogleTest's fatal assertions return from the function, which a
  // constructor does not allow. After a failed placement the test body still runs, with placed
  // empty.
  Assembly() {
    document = SmartPtr<HostDocument3D>(host.app->NewDocument(zkDocumentAssembly));
    // The assembly's own box takes number 1 before the part comes in, so the part's objects cannot
    // simply keep numbers counted from 1.
    AddBoxTo(*document, 30);
    std::string error;
    placed = document->PlacePart(*BoxPart(host), L"beam", L"beam.zkd",
                                 MbMatrix3D::Translation(MbVector3D(1000, 0, 0)), error);
    EXPECT_TRUE(placed) << error;
  }
  // Declared first so that it is built before the constructor body uses host.app, and destroyed
  // last, after the document and the placed part.
  Host host;
  SmartPtr<HostDocument3D> document;
  SmartPtr<HostPart> placed;
};

// Least x of the object's first body, in the coordinates the body is stored in, with no placement
// applied. An object without bodies makes at(0) throw, which fails the test.
double XOfFirstBody(const HostUserObject& object) {
  return object.Bodies().at(0)->GetSolid()->GetBoundingBox().pmin.x;
}

TEST(Assembly, APlacedPartHasTheDocumentsNumbersItsOwnReferencesAndItsPlacement) {
  Assembly a;
  ASSERT_TRUE(a.placed);
  const auto& objects = a.placed->Objects();
  ASSERT_EQ(objects.size(), 2u);
  // The assembly's own box is object 1; the part's box and cut come after it.
  EXPECT_EQ(objects[0]->GetId(), 2u);
  EXPECT_EQ(objects[1]->GetId(), 3u);
  const auto targets = objects[1]->Record()->GetParam(L"targets");
  ASSERT_TRUE(targets);
  // The copied cut refers to 2, the number of the copied box, and not to object 1, which is the
  // assembly's own box.
  EXPECT_EQ(std::get<std::vector<zkapi::ObjectRef>>(*targets).at(0).object, 2u);
  // The cut acted on the copy's box (kept below x = 50 of the part's coordinates).
  EXPECT_NEAR(objects[0]->Bodies().at(0)->GetSolid()->CalculateMassProperties().volume, 4000, 1e-6);
  // Numbers 1 to 3 are taken by the assembly's box, the part's box and its cut, so the next free
  // one is 4. The document counts and finds objects of placed parts together with its own.
  EXPECT_EQ(a.document->NextObjectId(), 4u);
  EXPECT_EQ(a.document->AllObjects().size(), 3u);
  EXPECT_TRUE(a.document->FindObject({3, -1, -1, -1}));

  // Bodies stay in the part's coordinates; the placement carries them.
  EXPECT_NEAR(XOfFirstBody(*objects[0]), 10, 1e-6);
  // The matrix from the placed part to the top part is the placement itself: x = 10 goes to 10 +
  // 1000 = 1010. The opposite direction below must undo it, 1010 - 1000 = 10.
  const MbMatrix3D toTop = zkapi::MatrixFromPartToPart(*a.placed, *a.document->TopPart());
  EXPECT_NEAR(toTop.Apply(MbCartPoint3D(10, 0, 0)).x, 1010, 1e-9);
  const MbMatrix3D back = zkapi::MatrixFromPartToPart(*a.document->TopPart(), *a.placed);
  EXPECT_NEAR(back.Apply(MbCartPoint3D(1010, 0, 0)).x, 10, 1e-9);
}

// Data an object keeps per reference, under a key holding the referenced
// object's number, follows the number the placement gives that object, in
// the first placement of a part and in a second one alike; data of an
// object it does not refer to and other keys stay as they were.
TEST(Assembly, DataKeptPerReferenceFollowsTheNumbersOfThePlacedPart) {
  Assembly a;
  auto part = BoxPart(a.host);
  const auto& objects = part->TopPart()->Objects();
  ASSERT_EQ(objects.size(), 2u);
  // The second number is 1 here, unlike in BoxPart, so the targets are set again below. The keys
  // and the targets must hold the same reference for the data to count as kept for it.
  const zkapi::ObjectRef box{objects[0]->GetId(), 1, -1, -1};
  HostUserObject& cut = *objects[1];
  cut.SetParam(L"targets", std::vector<zkapi::ObjectRef>{box});
  cut.SetParam(zkapi::RefKey(L"section:", box), std::wstring(L"opening"));
  cut.SetParam(zkapi::RefKey(L"sectionFit:", box), 2.5);
  // This key has the same prefix but names object 9, which the cut does not refer to, so
  // renumbering has to leave it alone.
  cut.SetParam(L"section:9/1", std::wstring(L"of no reference"));
  cut.SetParam(L"dim:h", 7.0);
  // The same source document is placed twice, under two names because a name may be used once. The
  // second round also shows that the first placement left the source's own keys as they were.
  for (const std::wstring name : {L"first", L"second"}) {
    std::string error;
    const auto placed = a.document->PlacePart(*part, name, L"", MbMatrix3D(), error);
    ASSERT_TRUE(placed) << error;
    const zkapi::ObjectRef copy{placed->Objects().at(0)->GetId(), 1, -1, -1};
    // If the copy had kept the source's number, the checks below that the old keys are gone would
    // contradict those that the new ones exist.
    ASSERT_NE(copy.object, box.object);
    const auto& record = *placed->Objects().at(1)->Record();
    EXPECT_EQ(record.GetParam(zkapi::RefKey(L"section:", copy)), zkapi::ParamValue(std::wstring(L"opening")));
    EXPECT_EQ(record.GetParam(zkapi::RefKey(L"sectionFit:", copy)), zkapi::ParamValue(2.5));
    EXPECT_FALSE(record.GetParam(zkapi::RefKey(L"section:", box)));
    EXPECT_FALSE(record.GetParam(zkapi::RefKey(L"sectionFit:", box)));
    EXPECT_EQ(record.GetParam(L"section:9/1"), zkapi::ParamValue(std::wstring(L"of no reference")));
    EXPECT_EQ(record.GetParam(L"dim:h"), zkapi::ParamValue(7.0));
  }
}

// The refused calls share one assembly, so the count at the end also shows that a refusal leaves
// no part behind.
TEST(Assembly, WhatCannotBePlacedIsRefusedWithAReason) {
  Assembly a;
  Host& host = a.host;
  std::string error;
  const MbMatrix3D none;
  EXPECT_FALSE(a.document->PlacePart(*BoxPart(host), L"beam", L"", none, error));
  EXPECT_EQ(error, "the assembly has a part named beam already");
  EXPECT_FALSE(a.document->PlacePart(*a.document, L"self", L"", none, error));
  EXPECT_EQ(error, "only a part document can be placed");
  // Here the receiver is the host's own document, which is a part, while the document handed over
  // is a proper part.
  EXPECT_FALSE(host.document->PlacePart(*BoxPart(host), L"x", L"", none, error));
  EXPECT_EQ(error, "parts are placed in an assembly, not in a part");
  EXPECT_FALSE(a.document->PlacePart(*BoxPart(host), L"big", L"", MbMatrix3D::Scaling(2), error));
  EXPECT_EQ(error, "a placement may turn and shift the part, not scale, shear or mirror it");
  // Scaling by -1 keeps lengths but has the determinant (-1)(-1)(-1) = -1, so a check of lengths
  // alone would let this mirroring through.
  EXPECT_FALSE(a.document->PlacePart(*BoxPart(host), L"mirrored", L"", MbMatrix3D::Scaling(-1), error));
  EXPECT_EQ(error, "a placement may turn and shift the part, not scale, shear or mirror it");
  // The box, cut, runs from x = 10 to 50: placed at 9,999,990 it reaches past the extent.
  EXPECT_FALSE(a.document->PlacePart(*BoxPart(host), L"far", L"", MbMatrix3D::Translation(MbVector3D(9999990, 0, 0)), error));
  EXPECT_EQ(error, "the part placed there would reach beyond the model extent");
  // The cut box now ends at 9,999,900 + 50 = 9,999,950 and is accepted, whereas the refused one
  // would have ended at 10,000,040.
  EXPECT_TRUE(a.document->PlacePart(*BoxPart(host), L"near", L"", MbMatrix3D::Translation(MbVector3D(9999900, 0, 0)), error));
  // With the counter at the last number, the part's two objects no longer fit.
  a.document->SetNextObjectId(HostDocument3D::kLastObjectId);
  EXPECT_FALSE(a.document->PlacePart(*BoxPart(host), L"late", L"", none, error));
  EXPECT_EQ(error, "the document has no numbers left for the part's 2 objects");
  // The two parts are "beam" from the fixture and "near".
  EXPECT_EQ(a.document->TopPart()->SubParts().size(), 2u);
}

TEST(Assembly, APartEditedInPlaceIsTheWorkPartUntilItsEditEnds) {
  Assembly a;
  EXPECT_TRUE(a.document->BeginInPlaceEdit(a.placed));
  // Both sides are cast to the same interface, so the comparison is one of identity.
  EXPECT_EQ(a.document->GetWorkPart().get(), static_cast<zkapi::IPart*>(a.placed.get()));
  EXPECT_FALSE(a.document->BeginInPlaceEdit(a.placed));  // one at a time
  // The box is added through the document, yet it lands in the placed part, because that is the
  // work part during the edit.
  auto added = AddBoxTo(*a.document, 20);
  EXPECT_EQ(added->GetPart().get(), static_cast<zkapi::IPart*>(a.placed.get()));
  EXPECT_TRUE(a.document->EndInPlaceEdit());
  EXPECT_FALSE(a.document->EndInPlaceEdit());
  EXPECT_EQ(a.document->GetWorkPart().get(), static_cast<zkapi::IPart*>(a.document->TopPart().get()));
  // The box and the cut that came with the placement, and the box added during the edit.
  EXPECT_EQ(a.placed->Objects().size(), 3u);
  // The plug-in may close the edit through the part itself.
  a.document->BeginInPlaceEdit(a.placed);
  a.placed->EndInPlaceEdit();
  EXPECT_EQ(a.document->GetWorkPart().get(), static_cast<zkapi::IPart*>(a.document->TopPart().get()));
}

TEST(Assembly, ASavedAssemblyOpensWithItsPartsPlacementsAndNumbers) {
  Assembly a;
  const auto path = TempPath("assembly.zkd");
  ASSERT_TRUE(SaveDocument(*a.document, path).ok);
  SmartPtr<HostDocument> loaded;
  const auto opened = LoadDocument(path, loaded);
  // The file is removed before the assertions, so a failed load does not leave it behind.
  std::remove(path.c_str());
  ASSERT_TRUE(opened.ok) << opened.error;
  // The loader hands back a general document; the conversion has to succeed before the 3D members
  // can be used.
  SmartPtr<HostDocument3D> document(loaded);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->GetDocumentType(), zkDocumentAssembly);
  ASSERT_EQ(document->TopPart()->SubParts().size(), 1u);
  const auto part = document->TopPart()->SubParts()[0];
  EXPECT_EQ(part->GetName(), L"beam");
  EXPECT_EQ(part->Source(), L"beam.zkd");
  EXPECT_TRUE(part->GetPlacement().IsSame(a.placed->GetPlacement()));
  ASSERT_EQ(part->Objects().size(), 2u);
  EXPECT_EQ(part->Objects()[1]->GetId(), 3u);
  // The cut still acts after loading: the box runs from x = 10 to 50, and the volume equals the
  // one checked before saving.
  EXPECT_NEAR(part->Objects()[0]->Bodies().at(0)->GetSolid()->CalculateMassProperties().volume, 4000, 1e-6);
  EXPECT_EQ(document->NextObjectId(), 4u);
}

TEST(Assembly, DamagedAssembliesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* reason;
  };
  // The return type is spelled out as a reference, since a plain auto would return a copy and the
  // damage would miss the document.
  const auto part = [](nlohmann::json& j) -> nlohmann::json& { return j["model"]["parts"][0]; };
  // Placement entries are counted from 0 in the JSON and from 1 in the messages, so index 12 is
  // reported as number 13. Erasing index 15 leaves 15 of the 16 values. Some reasons leave out the
  // leading "part at place 1", because they are searched for within the message.
  const Case cases[] = {
      {"parts in a part document", [](auto& j) { j["type"] = 4; }, "\"parts\": only an assembly holds placed parts"},
      {"a placement of 15 numbers", [&](auto& j) { part(j)["placement"].erase(15); },
       "part at place 1: \"placement\": expected 16 numbers, found 15 values"},
      {"a placement that scales", [&](auto& j) { part(j)["placement"][0] = 2.0; },
       "part at place 1: \"placement\": not a placement: it must only turn and shift the part"},
      {"a placement that mirrors", [&](auto& j) { part(j)["placement"][0] = -1.0; },
       "part at place 1: \"placement\": not a placement: it must only turn and shift the part"},
      {"a placement that projects", [&](auto& j) { part(j)["placement"][3] = 0.5; },
       "\"placement\": not a placement"},
      {"a placement that is no number", [&](auto& j) { part(j)["placement"][12] = "far"; },
       "\"placement\": number 13: expected a number, found \"far\""},
      {"a placement not finite", [&](auto& j) { part(j)["placement"][12] = "inf"; },
       "\"placement\": number 13 is not finite"},
      {"a part beyond the model extent", [&](auto& j) { part(j)["placement"][12] = 1e9; },
       "\"placement\": the part stands outside the model extent"},
      {"a part without name", [&](auto& j) { part(j)["name"] = ""; }, "\"name\": the part has no name"},
      {"two parts of one name", [&](auto& j) { j["model"]["parts"].push_back(part(j)); },
       "part at place 2: \"name\": the name is used twice"},
      {"a part in a part", [&](auto& j) { part(j)["parts"] = nlohmann::json::array(); },
       "\"parts\": a placed part holds no parts of its own"},
      {"an object number of the assembly in a part", [&](auto& j) { part(j)["objects"][0]["id"] = 1; },
       "part at place 1: \"objects\": object 1: the number is used twice"},
      {"parts that are no list", [](auto& j) { j["model"]["parts"] = 3; },
       "\"parts\": expected a list [...], found 3"},
  };
  // A fresh assembly is saved for each case, so one damage does not carry over into the next.
  for (const auto& c : cases) {
    Assembly a;
    const auto path = TempPath("damaged.zkd");
    ASSERT_TRUE(SaveDocument(*a.document, path).ok);
    std::ifstream in(path);
    auto j = nlohmann::json::parse(in);
    in.close();
    c.damage(j);
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is loaded.
    std::ofstream(path) << j.dump();
    SmartPtr<HostDocument> loaded;
    const auto result = LoadDocument(path, loaded);
    std::remove(path.c_str());
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
    // A refused file must not hand over a partly built document.
    EXPECT_FALSE(loaded) << c.what;
  }
}

}  // namespace
}  // namespace hostmodel
