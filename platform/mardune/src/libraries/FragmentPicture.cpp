#include "mardune/FragmentPicture.h"

#include <algorithm>

#include "gemkern/MbStepData.h"
#include "gemkern/SolidMaker.h"
#include "mardune/Fragments.h"
#include "zkapi/picture.h"

namespace mardune {

zkapi::Picture FragmentPicture(const std::wstring& path, std::wstring* why) {
  const std::optional<Fragment> fragment = ReadFragmentFile(path, why);
  const SPtr<MbRegion> region = fragment ? FragmentRegion(*fragment, FragmentValues(*fragment, {}), why) : nullptr;
  if (!region) return {};
  // A plate a twentieth as thick as the contour is wide, so that the
  // picture's shading shows its outline.
  const MbRect box = region->GetGabarit();
  const double depth = std::max(box.GetWidth(), box.GetHeight()) / 20.0;
  std::string error;
  const SPtr<MbSolid> plate = ExtrudeSolid(MbPlacement3D(), *region, MbVector3D(0.0, 0.0, depth), &error);
  zkhost::PictureItem item;
  if (!plate || !plate->CalculateMesh(MbStepData(ist_SpaceStep, depth / 10.0), item.mesh)) {
    if (why) *why = L"the fragment's contour makes no picture";
    return {};
  }
  item.colour = 0x808080;
  return zkhost::DrawPicture({item}, zkhost::kPictureWidth, zkhost::kPictureHeight);
}

}  // namespace mardune
