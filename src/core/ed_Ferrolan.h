#pragma once
// The plug-in's shape manager and the base of its object editors.
//
// A shape manager is made for every command and every change made through a
// property sheet (CreateShapeMng), so the configuration is read from the
// document each time; it starts the process of a command kind (RunProcess).
// The values a command copies into its manager's configuration last as long
// as that command: only the settings command, the layer-colour panel and the
// insertion of a standard solution store the configuration in the document.
// Every editor of the plug-in is a FerrolanShapeEditor: it reads the
// configuration, limits the phantoms shown, and colours result bodies and
// puts them on the layer of their kind.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/Configuration.h"
#include "core/FerrolanProcessType.h"
#include "mardune/MetalStructParam.h"
#include "IFC/MetalStructIFCData.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ShapeEditor.h"
#include "mardune/ShapeMng.h"
#include "zkapi/zkapi.h"

class FerrolanShapeMng : public ShapeMng {
public:
  // Installs a configuration manager over a default FerrolanConfig and the
  // document's storage "FerrolanCfg"; reads nothing from the document.
  FerrolanShapeMng(const std::wstring& libname, void* ResModule, IZelkorDocument3DPtr doc, IPartPtr topPart);
  ~FerrolanShapeMng() override;

  // Shows the plug-in's settings (the settings command on this manager).
  void RunConfiguration() override;
  // Starts the process of a command kind through the feature's factory.
  // A manager without a 3D document, or a kind outside the table, raises the
  // framework assertion and starts nothing.
  void RunProcess(FerrolanProcessType kind);
};

// A new manager for the document's work part with the configuration read
// from the document; empty without a document or a work part.
ShapeMngPtr CreateShapeMng(const std::wstring& libname, void* ResModule, IZelkorDocument3DPtr doc);

// The plug-in's property library, the plate-thickness property in it, and the
// properties every plate, surface plate, belt and enforcing plate takes into
// the document's property cache.
inline constexpr const wchar_t* kFerrolanPropertyLibrary = L"Ferrolan.vqz";
inline constexpr std::int64_t kPlateThicknessProperty = 226778862707;
inline constexpr std::array<std::int64_t, 7> kPlatePropertyIds = {
    226778862707, 235833998283, 334229340093, 276039607982, 316618764777, 289516577711, 276893548975};

class FerrolanShapeEditor : public ShapeEditor {
public:
  // The specification switch starts as the configuration's profile setting.
  FerrolanShapeEditor(std::shared_ptr<ShapeMng> owner, bool editProc);
  ~FerrolanShapeEditor() override;

  // The owner's configuration, shared with it; empty without an owner or
  // when the configuration is not the plug-in's.
  FerrolanConfigPtr GetWorkConfig();

  // Shows the phantoms of the work objects, at most as many as the
  // configuration allows unless it shows all; true when each shown one
  // succeeded (every one is tried).
  using ShapeEditor::ShowPhantom;
  bool ShowPhantom() override;
  // Puts the result bodies of one work object on the layer of the editor's
  // kind (new objects only, when layers are used) and gives them the
  // object's colour (when the body-colour switch is on).
  void SetColorToBodies(UserObjectParam& object) override;

  // Gives an object's specification settings the twelve values of the
  // configuration's (all but the flat-dimensions switch).
  static void GiveConfiguredSpc(const FerrolanConfig& config, const zkapi::SmartPtr<ISpcSynchronizeParam>& spc);

  // Material name and density of an import record's material; the density
  // goes from kilograms per cubic metre to grams per cubic centimetre, the
  // unit of the host's mass calculation.
  static void getImportParams(const MaterialIFCData& material, std::wstring& name, double& density);

  // The properties every result body of the plug-in's objects gets after a
  // build: the editor's create-specification-object switch; the host's
  // format property (1) keeps its text, or takes the framework text 30345
  // when empty, for a body of the Detail section and is emptied for any other
  // section; the plug-in's library name in property 262716908739 of
  // "PDM_data.vqz". The body is then updated.
  void GiveBodyProperties(const IBodyPtr& body, std::uint32_t section);
  // An object loaded for editing keeps its own create-specification-object
  // switch (its body's), which every rebuild writes back; nothing without a
  // body.
  void TakeCreateSpcObjOf(const IModelObjectPtr& object);
  // A new work object's colour: the layer colour of the editor's kind when
  // layers are used and one is set for it (all work objects then take their
  // layer's), else the source colour or its own as configured; the colour
  // itself in any case.
  void TakeConfiguredColour(UserObjectParam& entry, bool sourceColour, std::uint32_t colour);
  // A new object's specification settings from the configuration's (all
  // of them but the flat-dimensions switch).
  static void WriteSpcSettings(ISpcSynchronizeParam& spc, const SpcSyncParamStruct& settings);
  // Sets an object's specification section and the kind of value the
  // specification counts for it (2, the mass, in a materials section; else
  // 1), wherever the section is chosen: a command's panel or a property sheet.
  static void SetSpcSection(const zkapi::SmartPtr<ISpcSynchronizeParam>& spc, std::uint32_t section);

  // Makes sure the document's property cache holds these properties of a
  // property library (the plug-in's own unless named), in this order, before
  // the objects that carry them are built.
  void CacheLibraryProperties(std::span<const std::int64_t> ids, const wchar_t* library = kFerrolanPropertyLibrary);

private:
  void PutBodyOnKindLayer(const IBodyPtr& body);
  static void ColourBody(IColorParam& color, const UserObjectParam& object);
};

// The document's 3D layer of that name, made when missing; empty when it
// cannot be had.
ILayer3DPtr getOrCreateLayerBaName(IZelkorDocument3DPtr doc, const std::wstring& name);

// The user object behind object when its kind GUID is guidStr (letter case
// ignored); empty otherwise or when either is missing. A user object is
// examined itself, anything else through the feature that made it.
IUserObject3DPtr GetUserObjCheckGUID(const wchar_t* guidStr, IModelObjectPtr object);
