#pragma once
// The object editor of flat plates. Every road that makes or changes a plate
// goes through it: the plate command and the plate's property sheet. It
// reads and writes the plates' parameters, has the framework build them and
// gives each built plate its material, mass settings and body properties
// (SheetObjectFinishing.h).
//
// "The first plate" is work object 0; setters marked "every plate" act on
// every work object.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PanelLimits.h"
#include "core/ed_Ferrolan.h"
#include "mardune/PlateParam.h"

class PlateStructEditor : public FerrolanShapeEditor {
public:
  PlateStructEditor(std::shared_ptr<ShapeMng> owner, bool editProc);
  ~PlateStructEditor() override;

  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override { return m_editCommand; }
  bool IsUseLCS() const override { return true; }

  // A new plate filled from the configuration's last-used values; false
  // when the framework made none.
  bool CreateNewObjectByConfig() override;
  // Loads a plate with its own create-specification-object switch.
  IAPIObjectPtr AddObject(const IModelObjectPtr& object) override;
  // Builds the plates and gives each its properties; a new plate's values
  // become the configuration's last-used values. False when a plate could
  // not be built (GetBuildErrors tells why; the model keeps what it had).
  bool CreateObject() override;
  // Tells the user why each plate of the last CreateObject was not built.
  void ReportBuildErrors() const;

  // The object as a plate; empty for anything else.
  static IUserObject3DPtr GetPlateStructObj(const IModelObjectPtr& object);
  IPlateObject3DParamPtr GetWorkObjectParam();
  IPlateObject3DParamPtr GetWorkObjectParamByIndex(std::int32_t index);

  // ---- sizes (mm); a value not above 1e-10 changes nothing
  // The least thickness the plate's fields take (the command's and the
  // property list's): a plate must have one.
  static constexpr double kLeastThickness = panel_limits::kLeastPlateSize;
  // The least length and width they take: a plate narrower would be a
  // sliver of no mass, not a part one could cut.
  static constexpr double kLeastSize = panel_limits::kLeastPlateSize;
  // Every plate: the thickness; a plate not imported loses its section
  // (source unknown, the editor's material name the default one).
  void SetThickness(double thickness);
  void SetWidth(double width);    // every plate
  void SetLength(double length);  // every plate
  void SetThickDir(PlateThickDirection direction);  // the first plate
  void SetIsWeightCentre(bool weightCentre);        // every plate
  double GetThickness();
  double GetWidth();
  double GetLength();
  PlateThickDirection GetThickDir();
  bool GetBuildAsASingleBody();
  void SetBuildAsASingleBody(const bool& single);

  // ---- section
  void SetAssortmentType(AssortmentType type);  // every plate
  AssortmentType GetAssortmentType();
  void SetPackedTarsaParams(const std::vector<std::uint8_t>& packed);
  // The first plate's catalogue bytes; its material becomes the editor's.
  std::vector<std::uint8_t> GetPackedTarsaParams();
  void SetPackedQuorrelParams(const std::vector<std::uint8_t>& packed);
  std::vector<std::uint8_t> GetPackedQuorrelParams();
  // A sheet section of the catalogue: type code "RECP" or "RECPS".
  static bool IsGoodSortament(const IShapeTarsaParamPtr& section);
  // The first plate's thickness from its catalogue section's "ts" and its
  // source the catalogue; the further plates take the first one's sheet.
  bool ApplyTarsaParamToAllPlates();

  // ---- specification section (value type 2 for the Materials section)
  void SetSpcSectionNumber(std::uint32_t section);
  std::uint32_t GetSpcSectionNumber();

  // ---- borders of the first plate (kept with a tight-fit and an
  // infinite-border flag each)
  static constexpr std::size_t kNoBorder = static_cast<std::size_t>(-1);
  std::size_t GetBorderObjectIndex(const IModelObjectPtr& object);
  // Adds a border (tight fit off, infinite on; true) or removes it (false).
  bool AddOrRemoveBorderObject(const IModelObjectPtr& object);
  void GetBordersNames(std::vector<std::wstring>& names);
  void RemoveBorderByIndex(std::size_t index);
  // Removes the borders at the indexes (any order, repeats allowed) from the
  // highest down, so that each removal leaves the others' indexes valid.
  void RemoveBordersByIndexes(std::vector<std::size_t> indexes);
  std::size_t GetBordersCount();
  bool GetTightFitByIndex(std::size_t index);
  void SetTightFitByIndex(std::size_t index, bool tight);
  bool GetInfiniteBorderByIndex(std::size_t index);
  void SetInfiniteBorderByIndex(std::size_t index, bool infinite);
  bool IsFittableObjByIndex(std::size_t index);
  bool CouldBeInfiniteByIndex(std::size_t index);

private:
  template <class Fn>
  void ForEachPlate(Fn fn);
  IModelObjectPtr BorderObject(const zkapi::ObjectRef& ref);
  void StoreLastUsedValues(std::uint32_t& section);

  int m_editCommand;
};
