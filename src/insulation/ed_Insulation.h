#pragma once
// The object editors of the three insulation kinds: surface insulation (a
// layer on picked faces), body insulation (a layer around picked bodies)
// and profile insulation (a layer around profiles, shaped by an insulation
// schema). Every road that makes or changes an insulation goes through one
// of them: the insulation commands and the property sheets.
//
// The editors share one base, InsulationEditor: the vocabulary of insulation
// types (InsulationTypesEditor), the single parameters of the first work
// object, the borders and subtracted bodies, and object creation with the
// write-back of the values used into the kind's configuration record. The
// single-parameter operations act on work object 0; without one a setter
// does nothing and a getter answers its default.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/InsulationCfg.h"
#include "core/InsulationTypes.h"
#include "core/ed_Ferrolan.h"
#include "gemkern/MbAxis3D.h"
#include "mardune/InsulationParam.h"
#include "operations/FragmentSelector.h"

// The solids of an insulation as it would be built now, by number.
class InsulationSolidResult : public SolidKeeperResult {
public:
  SPtr<MbSolid> GetShapeSolid(std::uint32_t number) const override;
  // Replaces a solid of the same number.
  void AddSolid(std::uint32_t number, SPtr<MbSolid> solid) override;
  void SetResultNull() override { solidsByUint.clear(); }
  // One above the highest number kept (0 for none); the lowest free number
  // once the highest is the largest there is, so that no solid is replaced.
  std::uint32_t GenerateSolidNum() const override;

  std::map<std::uint32_t, SPtr<MbSolid>> solidsByUint;
};

// The vocabulary: the types of the insulation types file with their
// materials (and densities) and knots. Type names match exactly; with
// repeated type names the first entry gives materials, knots and density.
class InsulationTypesEditor {
public:
  virtual ~InsulationTypesEditor() = default;

  void GetInsulationTypes(std::vector<std::wstring>& types) const;
  void GetInsulationMaterials(const std::wstring& type, std::vector<std::wstring>& materials) const;
  void GetInsulationKnots(const std::wstring& type, std::vector<std::wstring>& knots) const;
  // kg/m3; 0 for an unknown type or material.
  double GetDensity(const std::wstring& type, const std::wstring& material) const;

  // The first work object's values. A material is stored with its density
  // in the object's type (0 until a known type is set).
  virtual void SetInsulationType(const std::wstring& type);
  virtual void GetInsulationType(std::wstring& type);
  virtual void SetInsulationMaterial(const std::wstring& material);
  virtual void GetInsulationMaterial(std::wstring& material);
  virtual void SetInsulationKnot(const std::wstring& knot);
  virtual void GetInsulationKnot(std::wstring& knot);

protected:
  virtual IInsulationObjectParamPtr FirstInsulation() = 0;
  const InsulationType* FindType(const std::wstring& type) const;

  InsulationTypesParam m_types;
};

class InsulationEditor : public FerrolanShapeEditor, public InsulationTypesEditor {
public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  InsulationEditor(std::shared_ptr<ShapeMng> owner, bool editProc);

  void SynchronizeWithConfig() override {}
  // A new insulation with the kind's configured type, material, knot,
  // thickness (and direction), colour and specification settings.
  bool CreateNewObjectByConfig() override;
  // Builds the objects; each gets its mass from the first object's material
  // and density, its colour, marking and body properties. Once they built,
  // the first object's values (and the specification-object switch) go
  // back into the configuration, so that the next insulation starts from
  // them; a build that failed leaves the configuration as it was.
  bool CreateObject() override;

  double GetThick();
  virtual void SetThick(double thick);
  std::uint32_t GetSectionNum();
  // Every work object, with the value type of the section (SetSpcSection):
  // the command's panel and the property sheet alike.
  void SetSpcSectionNumber(std::uint32_t section);
  std::uint32_t GetSpcSectionNumber() { return GetSectionNum(); }

  // ---- borders (a planar face or an object with one each; an offset and,
  // for body and profile insulation, an orientation each)
  bool AddOrRemoveBorderItem(const IModelObjectPtr& item);
  void GetBorderItemsNames(std::vector<std::wstring>& names);
  std::size_t GetBorderItemsCount();
  // Index past the end, or a record whose parallel lists differ: nothing.
  void RemoveBorderItemByIndex(std::size_t index);
  void SetBorderOffsetByIndex(std::size_t index, double offset);
  double GetBorderOffsetByIndex(std::size_t index);
  void SetBorderOrientByIndex(std::size_t index, bool orient);
  bool GetBorderOrientByIndex(std::size_t index);

  // ---- subtracted bodies
  bool AddOrRemoveSubstractedBody(const IBodyPtr& body);
  void GetSubstractedBodiesNames(std::vector<std::wstring>& names);
  // Appends the bodies (an entry that no longer resolves is an empty one).
  void GetSubstractedBodies(std::vector<IBodyPtr>& bodies);
  void RemoveSubstractedBodyByIndex(std::size_t index);
  void ResetSubstractedBodies(const std::vector<IBodyPtr>& bodies);
  // The first insulation's solids as it would be built now; false when it
  // cannot be built.
  bool GetPhantomBodies(SolidKeeperResult& result);
  // Lists as subtracted bodies every solid body of the work part and of the
  // parts placed in it that meets (or touches) the insulation as it would be
  // built now, except the insulation's own bodies and the bodies, faces and
  // profiles it is laid on. The list is cleared first and stays empty unless
  // the insulation builds as exactly one solid; false when it cannot be
  // built.
  bool SearchInterferenceBodies();

  // Removes the entries at the indexes of a list (any order, repeats
  // allowed) from the highest down, so that each removal leaves the others'
  // positions valid.
  template <class Remove>
  static void RemoveByIndexes(std::vector<std::size_t> indexes, Remove remove);
  // The current index after the item at 'removed' went: shifted down when a
  // lower one went, none when it was the one removed or is past the count.
  static std::size_t IndexAfterRemoval(std::size_t current, std::size_t removed, std::size_t count);

  // The object's name as the lists show it (framework text 30318 for an
  // entry that no longer resolves).
  std::wstring NameOf(const zkapi::ObjectRef& ref);
  // Whether the object a reference of a list names is gone from the model.
  bool IsMissing(const zkapi::ObjectRef& ref);

  // The brush: the first insulation takes the values of another insulation
  // of any kind (type, material with its density, knot, thickness, name,
  // use-material switch, section, marking, bill-of-materials switch, and
  // what the kind adds when the source is of the same kind). What it lies on, its borders and its subtracted
  // bodies stay its own. False when either is no insulation.
  bool TakeValuesOf(const IModelObjectPtr& source);

protected:
  IInsulationObjectParamPtr FirstInsulation() override;
  IInsulationObjectParamPtr InsulationAt(std::size_t index);
  // The kind's configuration record; null without a configuration.
  virtual InsulationCfg* KindConfig() = 0;
  virtual int ObjectNameText() const = 0;
  // The kind's own values of a new object, and their write-back.
  virtual void ApplyKindConfig(const InsulationCfg& config) { (void)config; }
  virtual void StoreKindConfig(InsulationCfg& config) { (void)config; }
  // What the insulation lies on (left out of the interference search).
  virtual std::vector<zkapi::ObjectRef> BaseRefs() = 0;
  // The kind's own values of a brush source when it is of the same kind
  // (the thickness is taken after them).
  virtual void TakeKindValuesOf(const IInsulationObjectParamPtr& source) { (void)source; }

private:
  // The first object's values into the kind's configuration record.
  void StoreConfig(InsulationCfg& kind);
  bool BorderListsInStep(std::vector<zkapi::ObjectRef>& items, std::vector<double>& offsets,
                         std::vector<bool>& orients, std::size_t index);
};

class SurfaceInsulationEditor : public InsulationEditor {
public:
  using InsulationEditor::InsulationEditor;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;

  ISurfaceInsulationObjectParamPtr GetSurfaceParam();
  // Toggles a face: true when it was added. With the pick's ray the face
  // keeps the surface parameters of the place the ray meets it first;
  // (0, 0) without a ray or where it misses.
  bool AddOrRemoveBaseFace(const IFacePtr& face, const std::optional<MbAxis3D>& pickAxis = std::nullopt);
  // Adds (add) or removes a group of faces; a listed face keeps its point, a
  // new one gets (0, 0). The list is written back without repeats, in the
  // order of the faces' references. A list whose faces and points differ in
  // number is left alone.
  void AddOrRemoveBaseFaces(bool add, const std::vector<IFacePtr>& faces);
  void GetBaseFacesNames(std::vector<std::wstring>& names);
  void RemoveBaseFaceByIndex(std::size_t index);
  InsulationThickDirection GetThickDir();
  void SetThickDir(InsulationThickDirection direction);
  bool GetSimplify();
  void SetSimplify(bool simplify);

protected:
  InsulationCfg* KindConfig() override;
  int ObjectNameText() const override;
  void ApplyKindConfig(const InsulationCfg& config) override;
  void StoreKindConfig(InsulationCfg& config) override;
  std::vector<zkapi::ObjectRef> BaseRefs() override;
  void TakeKindValuesOf(const IInsulationObjectParamPtr& source) override;
};

class BodyInsulationEditor : public InsulationEditor {
public:
  using InsulationEditor::InsulationEditor;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;

  IBodyInsulationObjectParamPtr GetBodyParam();
  bool AddOrRemoveBody(const IBodyPtr& body);
  void GetBodiesNames(std::vector<std::wstring>& names);
  void RemoveBodyByIndex(std::size_t index);
  bool AddOrRemoveExFace(const IFacePtr& face);
  // As AddOrRemoveBaseFaces of the surface insulation, without points.
  void AddOrRemoveExFaces(bool add, const std::vector<IFacePtr>& faces);
  void GetExFacesNames(std::vector<std::wstring>& names);
  void RemoveExFaceByIndex(std::size_t index);
  InsulationThickDirection GetThickDir();
  void SetThickDir(InsulationThickDirection direction);
  // The section source of the profile a body belongs to; at_Unknown for a
  // body of anything else.
  static AssortmentType GetAssortmentType(const IBodyPtr& body);

protected:
  InsulationCfg* KindConfig() override;
  int ObjectNameText() const override;
  void ApplyKindConfig(const InsulationCfg& config) override;
  void StoreKindConfig(InsulationCfg& config) override;
  std::vector<zkapi::ObjectRef> BaseRefs() override;
  void TakeKindValuesOf(const IInsulationObjectParamPtr& source) override;
};

class ProfileInsulationEditor : public InsulationEditor, public FerrolanFragmentSelectorImp {
public:
  // The schemas are the fragments of the insulation folder.
  ProfileInsulationEditor(std::shared_ptr<ShapeMng> owner, bool editProc);
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override;
  // Lists an existing insulation; its schema becomes the current one.
  IAPIObjectPtr AddObject(const IModelObjectPtr& object) override;

  IProfileInsulationObjectParamPtr GetProfileParam();
  // A profile the current schema is for.
  bool IsGoodFormingObject(const IBodyPtr& body) const;
  // Toggles a profile; an added one gets the current schema made for it.
  bool AddOrRemoveProfile(const IBodyPtr& body);
  void GetProfilesNames(std::vector<std::wstring>& names);
  void RemoveProfileByIndex(std::size_t index);
  // Makes current the schema of the type and the first of the profile types
  // that is for the profiles picked, and gives it to the first insulation;
  // false (nothing changed) when there is none, saying why when one is not
  // for the profiles.
  bool SetCurrentFileName_(const std::wstring& type, const std::vector<std::wstring>& profileTypes);
  // Gives the current schema to every profile of the first insulation, made
  // for each profile and the thickness; false without a current schema.
  bool SetSectionFromCurrentFile();
  // Thickness changes remake the schemas, which depend on it.
  void SetThick(double thick) override;

protected:
  InsulationCfg* KindConfig() override;
  int ObjectNameText() const override;
  std::vector<zkapi::ObjectRef> BaseRefs() override;
  // The source's schema becomes the current one.
  void TakeKindValuesOf(const IInsulationObjectParamPtr& source) override;

private:
  // The schema an insulation was made with becomes the current one (none
  // for an empty name).
  void TakeSchema(const std::wstring& file);
  // The current schema made for one profile of the first insulation.
  bool GiveSchema(const IProfileInsulationObjectParamPtr& params, const IBodyPtr& profile);
};

template <class Remove>
void InsulationEditor::RemoveByIndexes(std::vector<std::size_t> indexes, Remove remove) {
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  for (auto index = indexes.rbegin(); index != indexes.rend(); ++index) remove(*index);
}
