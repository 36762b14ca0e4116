#pragma once
// The editor of special bladings: a short piece of a GOST angle, I-beam or
// channel attached at a specific point of a profile's end. It decides which
// bodies may carry a blading, attaches the blading to a point of a body's end
// or detaches it, bounds its indent along the body, writes the section table,
// typesize and dimensions from the GOST tables, takes over the section of a
// picked profile (the brush) and has the host build the piece. It works on
// its first object only.
#include <memory>
#include <optional>
#include <string>

#include "core/ed_Ferrolan.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/SpecBladingParam.h"

class SpecBladingEditor : public FerrolanShapeEditor {
public:
  SpecBladingEditor(std::shared_ptr<ShapeMng> owner, bool editProc);

  // A new blading from the configuration: table, typesize with its
  // dimensions, blading type and unequal-angle placement (no body, no indent).
  bool CreateNewObjectByConfig() override;
  // A new blading writes its values into the configuration first; then the
  // objects are built and given their mass settings.
  bool CreateObject() override;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
  // Shows the face each blading lies on its body with over its phantom.
  void UpdateOperationFacesHighlighting() override;

  // The blading parameters of the first object; empty without one.
  ISpecBladingOperationParamPtr GetBladingParam();
  // The body the first object is attached to; empty when none.
  IBodyPtr GetAssociatedBody();

  // Table, typesize and dimensions together, from the GOST table (an empty
  // name: the table's first row). Nothing (false) when the table has no
  // such row.
  bool SetBladingSketchParam(SpcBladingProfile table, const std::wstring& typosize);
  // Whether the body may carry a blading: a profile with a straight end, a
  // plate or a stiffening plate.
  bool IsGoodAssociationObject(const IBodyPtr& body);
  // Whether the body is a profile whose path is straight at that end.
  bool IsCanDoBladingOnTheButt(const IBodyPtr& body, bool begin);
  // The points a blading may sit at on a body: a profile's section points
  // at the ends where its path is straight (also when it bends between
  // them), the corners and side middles of a plate or stiffening plate.
  // Empty when the body offers none.
  ISpecificPoints3DParamPtr GetBladingPoints(const IBodyPtr& body);
  // Whether the body belongs to a plate.
  static bool IsPlate(const IBodyPtr& body);
  // Whether the body belongs to a stiffening plate: its points are the
  // corners and side middles of its two faces.
  static bool IsStiffeningPlate(const IBodyPtr& body);
  // Attaches the blading to a point of the body's end; the same point at the
  // same end again detaches it. A new body starts with indent 0. A
  // profile's end that is not straight takes none.
  void AcceptNewAssociationObject(const IBodyPtr& body, bool begin, SpecificPointType pointType);
  // Sets the indent when 0 <= value < GetMaxIndentLen (within tolerance);
  // other values change nothing. True when it was set.
  bool SetIndent(double value);
  // The largest indent the body allows: the length of the straight run of
  // its path from the chosen end (up to a bend or a corner) less the
  // piece's thickness ("d", else "e"); 0 when it cannot be had.
  double GetMaxIndentLen();
  // The largest indent SetIndent takes, as the command's field and hot point
  // offer it: kIndentStep below GetMaxIndentLen, which is itself refused.
  // Nullopt when the body has no room for an indent.
  std::optional<double> GetLargestIndentTaken();
  static constexpr double kIndentStep = 1e-6;
  // Takes table and typesize from a profile of a GOST section the tables
  // have; false, and nothing changed, when its section gives no row.
  bool TryBrushProfileParam(const IModelObjectPtr& profile);
  // The steel grade of the member the piece is attached to ("" when none).
  std::wstring SteelOfAssociatedMember();
  // Tells the host why objects of the last CreateObject were not built.
  void ReportBuildErrors() const;
};
