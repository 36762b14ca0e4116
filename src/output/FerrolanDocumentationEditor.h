#pragma once
// The documentation editor: what the drawing generator may draw of the
// plug-in's objects and how their views are laid out.
#include "mardune/DocEditor.h"

class FerrolanDocEditor : public BaseShapeDocEditor {
public:
  explicit FerrolanDocEditor(IZelkorDocument3DPtr doc) : BaseShapeDocEditor(std::move(doc)) {}

  // Profiles, plates, belts, knee, butt-knee and stiffening plates.
  bool IsGoodAssociationObject(IBodyPtr body) override;
  std::uint32_t GetHelpId() override { return 26; }
  double GetViewScaleK() override { return 0.5; }
  ISpcSynchronizeParamPtr GetSPCParam(IAPIObjectPtr object) override;
  bool CalcViewPort(IBodyPtr body, MbPlacement3D& place) override;
  // A profile, and a belt that is not straight.
  bool NeedProjView(IBodyPtr body) override;
  // A profile 0.2; a belt 1.0 straight, 0.5 curved; anything else 1.0.
  double GetMainViewQuota(IBodyPtr body) override;
  // The body's guide curve is straight; a belt, which has none, runs straight
  // when its faces lie in one plane.
  bool IsStraight(IBodyPtr body);
};
