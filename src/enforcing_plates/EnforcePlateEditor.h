#pragma once
// The editors of the enforcing plates: stiffening plates (ribs), knee plates
// and butt-knee plates. A new plate starts from the configuration's record of
// its kind; a created one writes its values back, so the next plate starts
// with them; an edited one leaves the configuration alone. Each created or
// rebuilt plate gets its mass, colour, marking and specification properties.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "mardune/EnforcePlate.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ZCSObjects.h"
#include "plates/SheetObjectFinishing.h"

using mardune::EnforcePlateRecord;
using FormMaps = std::map<std::int32_t, VariableMap>;

// The maps a plate is given from a record's maps. forms: the forms in the
// order they are given; required: the forms whose maps must all hold sizes,
// else no map is given (a form of the list without a map gets an empty one
// in the record). A plate's own form (skip) is left out.
std::vector<std::pair<std::int32_t, VariableMap>> SizeMapsToGive(FormMaps& maps, const std::vector<std::int32_t>& forms,
                                                                   const std::vector<std::int32_t>& required,
                                                                   std::int32_t skip = 0);

// How a plate's first two base faces stand (StffeningPlateFacesTypes): flat
// faces of bodies, cylinders or construction planes.
std::uint32_t BaseFacesTypeOf(const IZelkorDocument3DPtr& document, const EnforcePlateRecord& plate);

// The sizes of a plate's form as bytes (docs/data.md, "Packed typesizes"),
// and back; none for bytes that do not read whole.
std::vector<std::uint8_t> PackTyposizes(const VariableMap& sizes);
std::optional<VariableMap> UnpackTyposizes(const std::vector<std::uint8_t>& bytes);

class BaseEnforcePlateEditor : public FerrolanShapeEditor, public SharedBaseEnforcePlateEditor {
public:
  BaseEnforcePlateEditor(std::shared_ptr<ShapeMng> owner, bool editProc);

  // The plate of entry i; none past the entries.
  std::optional<EnforcePlateRecord> GetWorkObjectParamByIndex(std::int64_t index);
  std::optional<EnforcePlateRecord> GetWorkObjectParam() { return GetWorkObjectParamByIndex(0); }
  std::size_t GetParamCount() const { return GetWorkObjects().size(); }

  bool CreateNewObjectByConfig() override;
  // A plate taken into editing keeps its own specification-object flag (its
  // body's), not the configuration's.
  IAPIObjectPtr AddObject(const IModelObjectPtr& object) override;
  // Writes a new plate's values back to the configuration, builds every
  // entry and gives it its properties. False when a plate did not build.
  bool CreateObject() override;
  // The plates that did not build, told to the user.
  void ReportBuildErrors() const;
  // The material text a plate's section gives it: a catalogue sheet's
  // designation, a Quorrel section's name, or the default material.
  static std::wstring SectionMaterialText(const EnforcePlateRecord& plate);

  // Setters act on every plate of the editor.
  // A typed thickness: the plates leave their catalogue or Quorrel section.
  void SetThickness(double thickness);
  void SetOffset(double offset);
  void SetAngle(double degrees);
  void SetCylinderCylinderPosition(SPlateCylinderCylinderPosition position);
  void SetForm(std::int32_t form);
  void SetVariableValue(std::int32_t form, const std::wstring& name, double value);
  void SetVariables(std::int32_t form, const VariableMap& sizes);
  // The sizes of the first plate's form as bytes (docs/data.md, "Packed
  // typesizes"); empty without a plate.
  std::vector<std::uint8_t> GetPackedCurrentTyposizeParams();
  // Gives every plate those sizes for its own form; false, nothing changed,
  // for bytes that do not read whole.
  bool SetPackedCurrentTyposizeParams(const std::vector<std::uint8_t>& bytes);
  void SetThickDir(PlateThickDirection dir);
  void SetLocation(std::int32_t location);
  void SetTightFit(bool tight);
  // The offset of base face 1 to 3.
  void SetFaceOffset(int index, double offset);
  void SetSpcSection(std::int32_t section);
  // Base face index of every plate set to face (none clears it).
  void SetBaseFace(int index, const std::optional<zkapi::ObjectRef>& face);
  // Two base faces change places.
  void SwapBaseFaces(int first, int second);
  // The flat face: a face not yet the flat face becomes it, the flat face
  // picked again stops being it; none clears it.
  void AddRemoveFlatFace(const std::optional<zkapi::ObjectRef>& face);
  // Whether the first plate may fit tight to its first base face: that
  // face is a face of a body.
  bool IsFittableObjByIndex(std::int64_t index);
  // Name, use of material and material name are the plates' own.
  void SetDisplayBodyName(const std::wstring& name) override;
  void GetDisplayBodyName(std::wstring& name) override;
  bool GetUseMaterial() override;
  void SetUseMaterial(bool use) override;
  void SetMaterialName(const std::wstring& name) override;
  void GetMaterialName(std::wstring& name) override;
  // A catalogue sheet as the plates' section: source Tarsa, the packed
  // section, the sheet's thickness. False (nothing changed) for a section
  // that is not a sheet.
  bool ApplyTarsaParam(const std::vector<std::uint8_t>& packed);
  static bool IsGoodSortament(const IShapeTarsaParamPtr& tarsa);
  // The sheet thickness of a catalogue section; 0 when it is none.
  static double SheetThickness(const IShapeTarsaParamPtr& tarsa);

  // How many base faces the kind takes.
  virtual int GetMaxBaseFaces() const { return 2; }
  // The object's kind text, as a plate of this editor; empty for others.
  IUserObject3DPtr PlateObject(const IModelObjectPtr& object) const;

protected:
  // Fills the new plate from the kind's configuration record.
  virtual void FillFromConfig(EnforcePlateRecord& plate, FerrolanConfig& config) = 0;
  // Writes a created plate back to the kind's configuration record.
  virtual void StoreInConfig(const EnforcePlateRecord& plate, FerrolanConfig& config) = 0;
  // The name of a new plate in the model tree.
  virtual std::wstring NewObjectName() const = 0;
  // Whether new plates are numbered after that name ("Stiffening plate:1"),
  // as new flat plates are: parts of the NC export, each of which needs a
  // file and a piece mark of its own.
  virtual bool NumbersNewObjects() const { return false; }

  // Shared parts of filling and storing, for the three records.
  template <class Cfg>
  void FillCommon(EnforcePlateRecord& plate, const Cfg& record, FerrolanConfig& config);
  template <class Cfg>
  void StoreCommon(const EnforcePlateRecord& plate, Cfg& record, FerrolanConfig& config);

private:
  // The plate's material for the mass calculation: its section's, or steel.
  static SheetMaterial MaterialOf(const EnforcePlateRecord& plate);
};

class StiffeningPlateEditor : public BaseEnforcePlateEditor {
public:
  using BaseEnforcePlateEditor::BaseEnforcePlateEditor;
  IAPIObjectPtr AddObject(const IModelObjectPtr& object) override;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
  int GetMaxBaseFaces() const override { return 3; }
  static IUserObject3DPtr GetStiffeningPlateObj(const IModelObjectPtr& object);

protected:
  void FillFromConfig(EnforcePlateRecord& plate, FerrolanConfig& config) override;
  void StoreInConfig(const EnforcePlateRecord& plate, FerrolanConfig& config) override;
  std::wstring NewObjectName() const override;
  bool NumbersNewObjects() const override { return true; }
};

class KneePlateEditor : public BaseEnforcePlateEditor {
public:
  using BaseEnforcePlateEditor::BaseEnforcePlateEditor;
  IAPIObjectPtr AddObject(const IModelObjectPtr& object) override;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
  static IUserObject3DPtr GetKneePlateObj(const IModelObjectPtr& object);

  void SetCornerForm(KneeCornerForm form);
  void SetChamfer(int which, double value);
  // Changes the bent flange of every plate.
  void ChangeFlange(const std::function<void(mardune::KneeFlange&)>& change);

protected:
  void FillFromConfig(EnforcePlateRecord& plate, FerrolanConfig& config) override;
  void StoreInConfig(const EnforcePlateRecord& plate, FerrolanConfig& config) override;
  std::wstring NewObjectName() const override;
};

class ButtKneePlateEditor : public BaseEnforcePlateEditor, public SharedButtKneePlateEditor {
public:
  using BaseEnforcePlateEditor::BaseEnforcePlateEditor;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
  static IUserObject3DPtr GetButtKneePlateObj(const IModelObjectPtr& object);

protected:
  void FillFromConfig(EnforcePlateRecord& plate, FerrolanConfig& config) override;
  void StoreInConfig(const EnforcePlateRecord& plate, FerrolanConfig& config) override;
  std::wstring NewObjectName() const override;
};
