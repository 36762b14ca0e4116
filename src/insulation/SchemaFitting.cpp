// How a schema follows its profile: the fragment fitted to the profile's
// section as it is now, by the rule the commands fit it with.
#include <filesystem>
#include <system_error>

#include "mardune/Fragments.h"
#include "mardune/SchemaFit.h"
#include "operations/FragmentSelector.h"

namespace {

// A table without the profile's typesize would give the fragment's own
// sizes: a section that fits another profile.
bool HasRowFor(FerrolanFragmentSelectorImp& selector, const IBodyPtr& profile) {
  return selector.GetVarTable().empty() ||
         selector.FindVarTableIndexByFormingProfile(IZelkorAPIObjectPtr(profile)) >= 0;
}

bool HasRow(const std::wstring& file, const IBodyPtr& profile) {
  FerrolanFragmentSelectorImp selector;
  selector.FillVarTableFromFragment(file);
  return HasRowFor(selector, profile);
}

SPtr<MbRegion> FitToProfile(const std::wstring& file, const IBodyPtr& profile, const mardune::VariableMap& extra) {
  FerrolanFragmentSelectorImp selector;
  selector.FillVarTableFromFragment(file);
  if (!HasRowFor(selector, profile)) return nullptr;
  const std::wstring copy = selector.ParametrisedCopy(file, IZelkorAPIObjectPtr(profile), extra);
  const auto fragment = mardune::ReadFragmentFile(copy);
  std::error_code error;
  std::filesystem::remove(copy, error);
  return fragment ? mardune::FragmentRegion(*fragment, mardune::FragmentValues(*fragment, {})) : nullptr;
}

const bool kFitterSet = [] {
  mardune::SetSchemaFitter(FitToProfile);
  mardune::SetSchemaRowCheck(HasRow);
  return true;
}();

}  // namespace
