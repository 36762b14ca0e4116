#pragma once
// The finishing steps shared by the editors of sheet objects (plates,
// surface plates, belts): after the framework has built the objects, each
// built object gets its material and density for the mass calculation, its
// reference-book location, its colour or layer, its marking and the
// properties of its result bodies.
//
// How to use it in an editor's CreateObject (a FerrolanShapeEditor):
//
//   SheetBuild build;
//   build.material = SheetMaterialOf(source, tarsa, quorrel);   // the section material rule
//   build.section = <the specification section number, or kNoSpcSection>;
//   TakeImportedMaterials(*this, build);                       // imported objects' own material
//   return BuildSheetObjects(*this, build, [this] { return FerrolanShapeEditor::CreateObject(); });
//
// BuildSheetObjects runs the framework's build (the callable) and then the
// finishing steps for every work object that is in the model, in list order;
// its answer is the build's.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "mardune/MetalStructParam.h"

inline constexpr std::uint32_t kNoSpcSection = 0xFFFFFFFFu;

// Material name, reference-book location and density (g/cm3) of a build.
struct SheetMaterial {
  std::wstring name;
  std::wstring location;
  double density = 7.856;
};

struct SheetBuild {
  SheetMaterial material;                       // every object without its own
  std::map<std::size_t, SheetMaterial> imported;  // by work-object index: an import record's material
  std::uint32_t section = kNoSpcSection;        // the specification section of the build
  // The library properties the document's cache must hold before the build.
  std::span<const std::int64_t> cachedProperties = kPlatePropertyIds;
};

// The section material rule: the default material (framework text 30595,
// density 7.856); a catalogue section gives its density, material and
// location, a Quorrel section its density and name; other sources keep the
// default.
SheetMaterial SheetMaterialOf(AssortmentType source, const IShapeTarsaParamPtr& tarsa,
                              const IShapeQuorrelParamPtr& quorrel);

// Fills sheet.imported for every work object whose section an import gave:
// its record's material, or the configured steel with a journal note
// (import_xml::ImportedMaterial); a material name the object was given wins.
void TakeImportedMaterials(FerrolanShapeEditor& editor, SheetBuild& sheet);

// Whether work object i stands in the model as the editor's last
// CreateObject built it: neither left out nor taken back to what it was
// because its build failed (its work record then holds values it was not
// built with).
bool BuiltInModel(FerrolanShapeEditor& editor, std::size_t i);

// Whether each work object is still to be made (not yet in the model).
std::vector<bool> ObjectsToMake(FerrolanShapeEditor& editor);

// Numbers every work object marked new that the last build put in the model
// after its name ("Plate:1", "Plate:2", ...): each part gets a name of its
// own, so that its NC file, drawing and lofting and the piece mark they give
// tell it from the others. The bill drops the number (equal parts still make
// one position).
void IndexNewObjectNames(FerrolanShapeEditor& editor, const std::vector<bool>& isNew);

// Makes sure of the cached properties, runs build, then finishes every work
// object that it built; the answer is build's.
bool BuildSheetObjects(FerrolanShapeEditor& editor, const SheetBuild& sheet, const std::function<bool()>& build);

// The plate-thickness property of the plug-in's property library on every
// result body of the object, in metres (thick in mm), when the document's
// property cache has (or takes) the property.
void SetBodyUserProperties(const IModelObjectPtr& object, double thick, const IZelkorDocument3DPtr& document);

