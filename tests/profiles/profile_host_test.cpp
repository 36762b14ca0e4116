// Profiles in the host's model: the registered builder makes the body from
// the record, the mass follows the catalogue, an undefined profile is an
// invalid object with a reason, and saving and opening keeps the profile.
#include <filesystem>

#include "mardune/ObjectProperties.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ZelkorAppl.h"
#include "profiles_support.h"
#include "zkapi/host.h"

using namespace profiles_test;
using zkapi::SmartPtr;

namespace {

// Each test works in a host of its own: an application with one open part document, installed as
// the one ZelkorAppl works with. The constructor installs the application before it makes the
// document, and the destructor undoes this in reverse, closing the documents first.
struct Host {
  SmartPtr<zkhost::HostApplication> app = zkapi::MakeObject<zkhost::HostApplication>();
  SmartPtr<zkhost::HostDocument3D> document;
  IPartPtr part;

  Host() {
    ZelkorAppl::SetZelkor(*app);
    document = SmartPtr<zkhost::HostDocument3D>(app->NewDocument(zkDocumentPart));
    part = document->GetWorkPart();
  }
  ~Host() {
    // The loop ends only because CloseDocument takes the document out of Documents(). It also
    // closes documents a test opened besides the fixture's own.
    while (!app->Documents().empty())
      app->CloseDocument(app->Documents().back());
    ZelkorAppl::ResetZelkor();
  }

  // A new profile between two points with a catalogue section, put into the part.
  IUserObject3DPtr AddBeam(const mardune::SectionRecord& section, const MbCartPoint3D& from, const MbCartPoint3D& to) {
    // The section and both points are written through the view into the cloned record and handed
    // back with SetParameters. That comes before AddObject, so the object enters the part already
    // defined, and the tests read its body with no separate build call.
    IUserObject3DPtr object = part->CreateUserObject(mardune::kMetalStructKind, 996);
    const IUserParametersPtr record = object->CloneParameters();
    const IMetalStructObject3DParamPtr params(mardune::MakeMetalStructParamView(record));
    params->SetAssortmentType(at_Tarsa);
    params->GetTarsaParam()->SetPackedParams(mardune::PackSection(section));
    params->SetBuildingType(msb_Points);
    params->SetPoint(true, from);
    params->SetPoint(false, to);
    object->SetParameters(record);
    part->AddObject(object);
    return object;
  }
};

TEST(ProfileInHost, ParameterObjectOfAProfileIsItsView) {
  Host host;
  const IUserObject3DPtr object = host.part->CreateUserObject(mardune::kMetalStructKind, 998);
  ASSERT_TRUE(object);
  EXPECT_TRUE(IMetalStructObject3DParamPtr(object->GetParameterObject()));
  EXPECT_TRUE(IShapeObjectParamPtr(object->GetParameterObject()));
}

TEST(ProfileInHost, BuiltBodyHasTheCataloguesMass) {
  Host host;
  const mardune::SectionRecord& beam = CatalogueSection(L"GOST 26020-83", L"20Б1");
  const IUserObject3DPtr object = host.AddBeam(beam, {0, 0, 0}, {0, 6000, 0});
  const IFeaturePtr feature(object);
  ASSERT_TRUE(feature->IsValid());
  ASSERT_EQ(ZelkorAppl::GetResultBodies(IModelObjectPtr(object), true).size(), 2u);  // number 0 empty, 1 the body
  const MbMassProperties mass = mardune::MetalStructMassProperties(object);
  // The catalogue gives mass per metre and the path is 6000 mm, hence the factor 6. The body's
  // mass may differ from the catalogue's by 2 percent.
  EXPECT_NEAR(mass.mass, beam.mass * 6.0, beam.mass * 6.0 * 0.02);
  EXPECT_NEAR(mass.centre.y, 3000.0, 1e-6);

  // The density handed to the mass calculation wins over the section's.
  ZelkorAppl::SetMassInertiaParams(IModelObjectPtr(object), false, 2.7, 0.0, L"АД31", true);
  // The volume stays, so the mass scales with the density: 100 kg at 7.85 would become about 34.4
  // kg at 2.7.
  EXPECT_NEAR(mardune::MetalStructMassProperties(object).mass, mass.mass * 2.7 / 7.85, 1e-6);
}

TEST(ProfileInHost, UndefinedProfileIsInvalidWithAReason) {
  Host host;
  // AddBeam is not used here because it sets both points, and this profile must lack its end.
  IUserObject3DPtr object = host.part->CreateUserObject(mardune::kMetalStructKind, 996);
  const IUserParametersPtr record = object->CloneParameters();
  const IMetalStructObject3DParamPtr params(mardune::MakeMetalStructParamView(record));
  params->SetAssortmentType(at_Tarsa);
  params->GetTarsaParam()->SetPackedParams(mardune::PackSection(CatalogueSection(L"GOST 8509-93", L"50x50x5")));
  params->SetBuildingType(msb_Points);
  params->SetPoint(true, {0, 0, 0});  // no end point
  object->SetParameters(record);
  host.part->AddObject(object);
  const SmartPtr<zkhost::HostUserObject> hosted(object);
  ASSERT_TRUE(hosted);
  EXPECT_FALSE(hosted->IsValid());
  // Only the word "point" is looked for, so the rest of the reason may be reworded freely.
  EXPECT_NE(hosted->GetBuildError().find(L"point"), std::wstring::npos);
  EXPECT_TRUE(ZelkorAppl::GetResultBodies(IModelObjectPtr(object), true).empty());
  EXPECT_EQ(mardune::MetalStructMassProperties(object).mass, 0.0);
}

TEST(ProfileInHost, SavedAndOpenedProfileKeepsItsBody) {
  // The process number in the name keeps test processes running side by side from writing the same
  // file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("profile_" + std::to_string(::getpid()) + ".zkd")).string();
  double volume = 0;
  {
    // This host must be gone before the next one installs its application, so the inner scope
    // closes its document and resets ZelkorAppl first. Only the volume and the file outlive it.
    Host host;
    const IUserObject3DPtr object =
        host.AddBeam(CatalogueSection(L"GOST 8240-97 U", L"16У"), {0, 0, 0}, {2500, 0, 1000});
    volume = mardune::MetalStructMassProperties(object).volume;
    // Without this check a profile that was never built could pass, with a volume of zero before
    // and after.
    ASSERT_GT(volume, 0.0);
    ASSERT_TRUE(zkhost::SaveDocument(*host.document, path).ok);
  }
  Host host;
  SmartPtr<zkhost::HostDocument> loaded;
  ASSERT_TRUE(zkhost::LoadDocument(path, loaded).ok);
  const SmartPtr<zkhost::HostDocument3D> document(loaded);
  ASSERT_TRUE(document);
  const std::vector<IModelObjectPtr> objects = document->GetWorkPart()->GetModelObjects();
  // The loaded document is separate from the empty one the second Host makes, so the single object
  // found here came from the file.
  ASSERT_EQ(objects.size(), 1u);
  const IUserObject3DPtr object(objects.front());
  ASSERT_TRUE(object);
  EXPECT_NEAR(mardune::MetalStructMassProperties(object).volume, volume, volume * 1e-9);
  const IMetalStructObject3DParamPtr params(object->GetParameterObject());
  EXPECT_EQ(params->GetTarsaParam()->GetDesignation(), L"Швеллер 16У ГОСТ 8240-97");
  std::filesystem::remove(path);
}

}  // namespace
