#pragma once
// The specification wizard's answers for the plug-in's object kinds.
#include "mardune/SpcWizzard.h"

class FerrolanSpcWizzard : public BaseSpcWizzard {
public:
  explicit FerrolanSpcWizzard(std::shared_ptr<ShapeMng> mng) : BaseSpcWizzard(std::move(mng)) {}

  // 13386 as a warning when nothing was made, else 13385 with the count.
  void ShowBaloon(int count) override;
  ObjType GetObjectType(IModelObjectPtr object) override;
  ISpcSynchronizeParamPtr GetSPCParam(IAPIObjectPtr object) override;
  std::wstring GetPropLibraryName() const override { return L"Ferrolan.vqz"; }
  double GetUserLenPropID() const override { return 235833998283.0; }
  // Profiles, plates, stiffening plates and fastening elements, and the
  // other parts that have a bill-of-materials box (knee and butt-knee
  // plates, surface plates, belts, bladings, patches, unstitched pieces,
  // insulation).
  bool IsGoodObject(IBodyPtr body) const override;
};
