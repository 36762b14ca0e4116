// The command dispatch and the property-sheet dispatch: what the host's
// command and property-object callbacks do.
#include "core/FerrolanDispatch.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "DSTV/vp_NCConverter.h"
#include "QT/QtApp.h"
#include "core/Configuration.h"
#include "core/Ferrolan.h"
#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "enforcing_plates/EnforcingPlateEntries.h"
#include "holes_fastenings/HoleFasteningEntries.h"
#include "insulation/InsulationEntries.h"
#include "mardune/ZelkorAppl.h"
#include "operations/CuttingEntries.h"
#include "operations/EndOperationEntries.h"
#include "output/OutputEntries.h"
#include "plates/PlateEntries.h"
#include "profiles/ProfileEntries.h"
#include "res/Ferrolan_res.h"

namespace {

// ---- the command table

enum class Action { Kind, Wireframe, Welding, Settings, Drawing, NcExport };

// One row serves two ids, so creating an object and editing it reach the same action.
// METALL_CREATE_BY_CURVE_COMMAND and EDIT_CMD_METALSTRUCT_BY_CURVE, for example, both run
// ptMetalStructByCurve.
struct CommandRow {
  int command;  // the host command id
  int editId;   // the object edit id leading to the same action, 0 for none
  Action action;
  // Its meaning depends on the action. Settings, Drawing and NcExport do not read it and carry 0.
  int argument;  // the command kind, or the sibling library's command number
};

// Help (22) and the specification wizard (23) are answered before the table;
// ids 18, 25, 35 and 47, the edit ids 970, 971, 973 and 994 and every id not
// listed do nothing.
constexpr CommandRow kCommands[] = {
    {METALL_CREATE_BY_CURVE_COMMAND, EDIT_CMD_METALSTRUCT_BY_CURVE, Action::Kind, ptMetalStructByCurve},
    {METALL_BY_POINT_VECTOR_COMMAND, EDIT_CMD_METALSTRUCT_BY_POINT_AND_VECTOR, Action::Kind,
     ptMetalStructByPointAndVector},
    {4, 0, Action::Wireframe, 1},
    {WIREFRAME_DYNAXIS, 0, Action::Wireframe, 2},
    {METALL_BY_TWO_POINTS_COMMAND, EDIT_CMD_METALSTRUCT_BY_POINTS, Action::Kind, ptMetalStructByTwoPoints},
    {METALL_BY_GENERATRIXES, 0, Action::Kind, ptMetalStructByGnx},
    {CONFIGURATION_COMMAND, 0, Action::Settings, 0},
    {CREATE_SHAPE_LENGTH, EDIT_CMD_SHAPE_LENGTH, Action::Kind, ptCreateShapeLength},
    {CREATE_SHAPE_CUT, 0, Action::Kind, ptCreateShapeCut},
    {PLATE_CREATE_COMMAND, EDIT_CMD_PLATE, Action::Kind, ptCreatePlate},
    {CREATE_JOINT_CUT, EDIT_CMD_JOINT_CUT, Action::Kind, ptCreateJointCut},
    {EDIT_SHAPE_CUT, 0, Action::Kind, ptEditShapeCut},
    {CREATE_ANGLE_CUT, EDIT_CMD_ANGLE_CUT, Action::Kind, ptCreateShapeAngleCut},
    {CREATE_CHAMFER, EDIT_CMD_CHAMFER, Action::Kind, ptCreateChamfer},
    {CREATE_GROOVE, EDIT_CMD_GROOVE, Action::Kind, ptCreateGroove},
    {STIFFENING_PLATE_CREATE, EDIT_CMD_STIFFENING_PLATE, Action::Kind, ptCreateStiffeningPlate},
    {COPY_IN_POINTS_COMMAND, 0, Action::Kind, ptCopyStructuresByPoints},
    {COPY_IN_PLACE_COMMAND, 0, Action::Kind, ptCopyStructuresByPlace},
    {CREATE_HOLE, EDIT_CMD_HOLE_GROUP, Action::Kind, ptCreateHole},
    {CREATE_SPEC_BLADING, EDIT_CMD_SPEC_BLADING, Action::Kind, ptCreateSpecBlading},
    {CREATE_DRAWING, 0, Action::Drawing, 0},
    {27, 0, Action::Welding, 2},
    {28, 0, Action::Welding, 3},
    {CREATE_ROUNDING, EDIT_CMD_ROUNDING, Action::Kind, ptCreateRounding},
    {SAVE_STANDART_SOLUTION, 0, Action::Kind, ptSaveStandartSolution},
    {APPLY_STANDART_SOLUTION, 0, Action::Kind, ptCreateStandartSolution},
    {CREATE_FASTENING_ELEMENT, EDIT_CMD_FASTENING_ELEMENT, Action::Kind, ptCreateFasteningElement},
    {33, 0, Action::Kind, ptCreateStandartSolution},
    {CREATE_PUNCTURE, EDIT_CMD_PUNCTURE, Action::Kind, ptCreatePuncture},
    {CREATE_UNSTITCH, EDIT_CMD_UNSTITCH, Action::Kind, ptCreateUnstitch},
    {CREATE_BELT, EDIT_CMD_BELT, Action::Kind, ptCreateBelt},
    {CREATE_SURFACE_PLATE, EDIT_CMD_SURFACE_PLATE, Action::Kind, ptCreateSurfacePlate},
    {CREATE_PATCH, EDIT_CMD_PATCH, Action::Kind, ptCreatePatch},
    {CONVERT_2_NC, 0, Action::NcExport, 0},
    {LOAD_METALSTRUCT_BY_IFC, 0, Action::Kind, ptLoadMetalStructByIFC},
    {LOAD_METALSTRUCT_BY_XML, 0, Action::Kind, ptLoadMetalStructByAveva},
    {CREATE_SURFACE_INSULATION, EDIT_CMD_SURFACE_INSULATION, Action::Kind, ptCreateSurfaceInsulation},
    {CREATE_BODY_INSULATION, EDIT_CMD_BODY_INSULATION, Action::Kind, ptCreateBodyInsulation},
    {CREATE_PROFILE_INSULATION, EDIT_CMD_PROFILE_INSULATION, Action::Kind, ptCreateProfileInsulation},
    {CREATE_KNEE_PLATE, EDIT_CMD_KNEE_PLATE, Action::Kind, ptCreateKneePlate},
    {CREATE_BUTT_KNEE_PLATE, EDIT_CMD_BUTT_KNEE_PLATE, Action::Kind, ptCreateButtKneePlate},
    {CONVERT_2_DXF, 0, Action::Kind, ptDXFConvert},
    {CREATE_ALLOW, EDIT_CMD_ALLOWANCE, Action::Kind, ptCreateAllowance},
    {CREATE_LINKAGE, EDIT_CMD_LINKAGE, Action::Kind, ptCreateLinkage},
    {LAYERS_CONFIGURATION_COMMAND, 0, Action::Kind, ptLayersConfiguration},
};

// The first matching row wins, so an id, as a command or as an edit id, should appear in one row
// only.
const CommandRow* FindCommand(int comm) {
  auto it = std::find_if(std::begin(kCommands), std::end(kCommands), [comm](const CommandRow& row) {
    // The test against 0 keeps an incoming id of 0 from matching the rows that have no edit id.
    return row.command == comm || (row.editId != 0 && row.editId == comm);
  });
  // The pointer leads into the constant table, so it stays valid and nobody has to free it. Null
  // stands for an id that is not listed.
  return it == std::end(kCommands) ? nullptr : &*it;
}

constexpr const wchar_t* kWeldingLibrary = L"Sutura3D/Sutura3D.zpx";
constexpr const wchar_t* kWireframeLibrary = L"Latticor3D/Latticor3D.zpx";

// Framework texts of the checks before a command.
constexpr int kOlderFileVersionText = 30315;
constexpr int kNo3DDocumentText = 30316;
// The plug-in's text of an edit refused for an object of another kind.
constexpr int kEditOtherKindText = 18402;

// A part edited in place inside an assembly is brought up to date before a
// command works in it.
void RefreshInPlacePart(const IZelkorDocument3DPtr& doc) {
  // The document must not be null; RunCommand tests it before calling.
  IPartPtr inPlace = ZelkorAppl::GetInPlacePart(doc);
  // In a part document nothing is rebuilt, even if an in-place part is reported.
  if (doc->GetDocumentType() != zkDocumentPart && inPlace) inPlace->Rebuild();
}

// Expects a row already found and a manager and configuration already tested. The switch names
// every Action and has no default, so a new Action needs its own case here or its rows would do
// nothing.
void RunAction(const CommandRow& row, FerrolanShapeMng& manager, const FerrolanConfig& config) {
  switch (row.action) {
    case Action::Kind:
      // The table keeps the kind as a plain int so that the same column can also hold library
      // command numbers; here it becomes the enum again.
      manager.RunProcess(static_cast<FerrolanProcessType>(row.argument));
      return;
    case Action::Wireframe:
      RunWireframeCommand(row.argument);
      return;
    case Action::Welding:
      RunWeldingCommand(row.argument);
      return;
    case Action::Settings:
      // The dialog command takes a shared pointer to the base type, while only a reference is at
      // hand, so shared ownership is recovered from the object itself.
      RunConfigurationCommand(manager.downcasted_shared_from_this<ShapeMng>());
      return;
    case Action::Drawing:
      // The template's file name is passed whether or not the template is enabled; the flag
      // travels beside it, with any nonzero setting counting as enabled.
      RunDocumentationCommand(manager.GetDocument(), config.m_templateEnabled != 0,
                              config.m_documentationTemplateFile.GetFullFileName());
      return;
    case Action::NcExport:
      RunDSTVConverter(manager.GetDocument(), manager.downcasted_shared_from_this<ShapeMng>());
      return;
  }
}

// ---- the property-sheet table

using SheetMaker = zkapi::ILibraryPropertiesObject* (*)(const std::wstring&, void*, IZelkorDocument3DPtr, bool);

// Gives every sheet class a creating function of one and the same signature, so the table can hold
// them as plain function pointers. A sheet class therefore needs a constructor taking these four
// arguments.
template <class Sheet>
zkapi::ILibraryPropertiesObject* MakeSheet(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr doc,
                                           bool readOnly) {
  // The new sheet is returned as a raw pointer; GetLibraryPropertiesObject puts it under a guard
  // at once.
  return new Sheet(libName, resModule, std::move(doc), readOnly);
}

struct SheetRow {
  // Compared with the type number the object itself reports. Several numbers may share a sheet
  // class, as the three metal-structure ones do.
  int typeNumber;
  SheetMaker make;
};

// Patches, surface plates, unstitchings, punctures and fastening elements
// (979, 980, 982, 983, 984) have no sheet.
constexpr SheetRow kSheets[] = {
    {EDIT_CMD_SHAPE_CUT, MakeSheet<CuttingLibProperties>},
    {EDIT_CMD_BUTT_KNEE_PLATE, MakeSheet<ButtKneeLibProperties>},
    {EDIT_CMD_KNEE_PLATE, MakeSheet<KneePlateStructLibProperties>},
    {EDIT_CMD_PROFILE_INSULATION, MakeSheet<ProfileInsulationLibProperties>},
    {EDIT_CMD_BODY_INSULATION, MakeSheet<BodyInsulationLibProperties>},
    {EDIT_CMD_SURFACE_INSULATION, MakeSheet<SurfaceInsulationLibProperties>},
    {EDIT_CMD_BELT, MakeSheet<BeltLibProperties>},
    {EDIT_CMD_ROUNDING, MakeSheet<RoundingLibProperties>},
    {EDIT_CMD_SPEC_BLADING, MakeSheet<SpecialBladingLibProperties>},
    {EDIT_CMD_HOLE_GROUP, MakeSheet<HoleGroupLibsProperties>},
    {EDIT_CMD_STIFFENING_PLATE, MakeSheet<StiffeningPlateStructLibProperties>},
    {EDIT_CMD_GROOVE, MakeSheet<GrooveLibsProperties>},
    {EDIT_CMD_CHAMFER, MakeSheet<ChamferLibsProperties>},
    {EDIT_CMD_ANGLE_CUT, MakeSheet<AngleCutLibProperties>},
    {EDIT_CMD_JOINT_CUT, MakeSheet<JointCutLibProperties>},
    {EDIT_CMD_PLATE, MakeSheet<PlateStructLibProperties>},
    {EDIT_CMD_SHAPE_LENGTH, MakeSheet<ShapeOperationLengthLibProperties>},
    {EDIT_CMD_METALSTRUCT_BY_POINTS, MakeSheet<MetalStructLibProperties>},
    {EDIT_CMD_METALSTRUCT_BY_POINT_AND_VECTOR, MakeSheet<MetalStructLibProperties>},
    {EDIT_CMD_METALSTRUCT_BY_CURVE, MakeSheet<MetalStructLibProperties>},
};

// Only finds the creating function and creates nothing, so the caller can still refuse the object
// at no cost. Null means that the number has no sheet.
SheetMaker FindSheet(int typeNumber) {
  auto it = std::find_if(std::begin(kSheets), std::end(kSheets),
                         [typeNumber](const SheetRow& row) { return row.typeNumber == typeNumber; });
  return it == std::end(kSheets) ? nullptr : it->make;
}

// Whether an object is of the kind its type number's edit command and sheet
// work on. An object of another kind that carries the number (a crafted
// document, another library's object) would be rewritten as one of them.
bool IsKindOfTypeNumber(const IUserParametersPtr& object, int typeNumber) {
  // A number without a known kind gives null here and so counts as a mismatch.
  const wchar_t* kind = KindOfEditCommand(typeNumber);
  // The kind and the object are tested before the GUID is read. Letter case is ignored, because
  // the same GUID can be written with upper-case or lower-case hex digits.
  return kind && object && wcscasecmp(object->GetGUID().c_str(), kind) == 0;
}

}  // namespace

// Works through a fixed order of tests, each ending the command early: help, document, manager,
// configuration, wizard, table row, and the kind of the object being edited. Only then is the
// action run.
void RunCommand(int comm, zkRunCommandModeEnum /*mode*/) {
  // Only a warning: the command goes on after the balloon.
  if (!checkCurrentZelkorFileVersion()) ZelkorAppl::ShowBalloon(LoadStr(kOlderFileVersionText), zkMessageWarning);
  // Answered before the document is asked for, so help opens with no 3D document active.
  if (comm == SHOW_HELP) {
    ZelkorAppl::OpenHelp(LIBRARYNAMEW(), 0);
    return;
  }
  IZelkorDocument3DPtr doc(ZelkorAppl::GetActiveZelkorDocument());
  if (!doc) {
    ZelkorAppl::Error(LoadStr(kNo3DDocumentText));
    return;
  }
  // Done before the manager is created, so the manager starts from the rebuilt part.
  RefreshInPlacePart(doc);
  ShapeMngPtr manager = CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), doc);
  // A plain pointer into the object that manager owns; it is valid only while manager lives, which
  // is to the end of this function.
  auto* ferrolanManager = dynamic_cast<FerrolanShapeMng*>(manager.get());
  if (!ferrolanManager) return;
  auto config = std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig());
  if (!config) return;
  // Stands after the manager's creation because the wizard needs it, and before the table because
  // the table does not list this id.
  if (comm == SPC_WIZZARD) {
    RunFerrolanSpcWizzard(manager);
    return;
  }
  // Looked up before the edit check, so an unlisted id ends silently and not with the error about
  // another kind.
  const CommandRow* row = FindCommand(comm);
  if (!row) return;
  const zkapi::SmartPtr<zkapi::IZelkorAPIObject> edited = ZelkorAppl::GetEditMacroObject(doc);
  // While an object is being edited, the command id must be one whose kind matches that object. An
  // id for which KindOfEditCommand gives no kind is refused as well; with nothing being edited the
  // test is skipped.
  if (edited && !IsKindOfTypeNumber(IUserParametersPtr(edited), comm)) {
    ZelkorAppl::Error(LoadStr(kEditOtherKindText));
    return;
  }
  RunAction(*row, *ferrolanManager, *config);
}

// The number is the sibling library's own, not the host id: host command 27 arrives here as 2 and
// 28 as 3.
void RunWeldingCommand(int comm) { ZelkorAppl::ExecuteLibCommand(comm, kWeldingLibrary, false); }

// As with welding, the library's own number is expected: host command 4 arrives as 1 and
// WIREFRAME_DYNAXIS as 2.
void RunWireframeCommand(int comm) { ZelkorAppl::ExecuteLibCommand(comm, kWireframeLibrary, false); }

void RunConfigurationCommand(std::shared_ptr<ShapeMng> shapeManager) {
  auto work = shapeManager ? std::dynamic_pointer_cast<FerrolanConfig>(shapeManager->GetWorkConfig()) : nullptr;
  // Covers both a missing manager and a working configuration of another type; the dialog is not
  // opened for either.
  if (!work) return;
  // The dialog works on this copy, so the configuration in use stays unchanged while it is open.
  auto edit = std::make_shared<FerrolanConfig>(*work);
  IApplicationPtr app = ZelkorAppl::GetZelkor();
  // The main window is disabled for as long as the dialog runs, so the user cannot work in the
  // document behind it.
  if (app) app->EnableMainWindow(false);
  const bool confirmed = QtApp::RunConfiguration(edit);
  // Enabled again before the answer is tested, so that Cancel also gives the window back.
  if (app) app->EnableMainWindow(true);
  // Only a confirmed dialog reaches the document: after Cancel the edits
  // made in the dialog are dropped with the copy.
  if (!confirmed) return;
  // The values are copied into the existing object instead of replacing it, so whoever holds that
  // configuration sees them. This must come before WriteConfig, which is called on the manager
  // that owns it.
  work->Assign(*edit);
  shapeManager->WriteConfig();
}

void RunDSTVConverter(IZelkorDocument3DPtr doc, std::shared_ptr<ShapeMng> mng) {
  // The local pointer keeps the process alive while RunProcess is running. Both arguments are
  // moved in and must not be used here afterwards.
  auto process = std::make_shared<NCConverterProcess>(std::move(mng), std::move(doc));
  process->RunProcess();
}

zkapi::ILibraryPropertiesObject* GetLibraryPropertiesObject(zkapi::SmartPtr<zkapi::IZelkorAPIObject> editingObject) {
  IUserParametersPtr parameters(editingObject);
  // The sheet is made for the document active at the time of the call; without one, or without
  // user parameters on the object, there is no sheet.
  IZelkorDocument3DPtr doc(ZelkorAppl::GetActiveZelkorDocument());
  const std::wstring libName = LIBRARYNAMEW();
  if (!parameters || !doc) return nullptr;
  SheetMaker make = FindSheet(parameters->GetTypeNumber());
  // The number alone is not enough: the object's GUID must also belong to the kind of that number.
  // Both tests come before the sheet is created, so a refusal leaves nothing to release.
  if (!make || !IsKindOfTypeNumber(parameters, parameters->GetTypeNumber())) return nullptr;
  // The guard holds the new sheet while it is asked for the host's interface:
  // a sheet that refuses is released here instead of being lost.
  zkapi::SmartPtr<zkapi::ILibraryPropertiesObject> sheet(make(libName, GetFerrolanResModule(), doc, false));
  void* hostInterface = nullptr;
  // The id asked for must match the type in the cast below, because the result comes back as an
  // untyped pointer.
  if (sheet->QueryInterface(zkapi::IID_ILibraryPropertiesObject, &hostInterface) != zkapi::S_OK_RESULT) return nullptr;
  // By the COM convention a successful QueryInterface adds a reference. That one goes to the host
  // with the pointer and keeps the sheet alive when the guard drops its own on return.
  return static_cast<zkapi::ILibraryPropertiesObject*>(hostInterface);
}
