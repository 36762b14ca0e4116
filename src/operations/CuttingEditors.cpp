// The editors of the cutting operations.
#include "operations/CuttingEditors.h"

#include <algorithm>
#include <cmath>

#include "core/Configuration.h"
#include "core/ObjectKinds.h"
#include "gemkern/SheetFrame.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"
#include "res/Ferrolan_res.h"
#include "zkapi/builders.h"
#include "zkapi/host_model.h"

namespace {

// Callers test the result before use: it is empty when the work object's parameters do not offer
// Param.
template <class Param>
zkapi::SmartPtr<Param> ParamsOf(ShapeEditor& editor, std::size_t index) {
  return zkapi::SmartPtr<Param>(editor.GetObjectParam(std::uint64_t{index}));
}

// The first object's parameters, else the process parameter's (what the
// panel shows before an object is picked).
template <class Param>
zkapi::SmartPtr<Param> FirstOrProcess(ShapeEditor& editor) {
  // The object wins here, so an edited or picked object shows its own values; ProcessOrFirst reads
  // in the opposite order.
  if (auto params = ParamsOf<Param>(editor, 0)) return params;
  return zkapi::SmartPtr<Param>(editor.GetProcessParam());
}

// The process parameter's values (what new objects get), else the first
// object's (an editor without a command).
template <class Param>
zkapi::SmartPtr<Param> ProcessOrFirst(ShapeEditor& editor) {
  // The process parameter wins because it holds the command's choice even while there is no work
  // object to keep it.
  if (zkapi::SmartPtr<Param> process{editor.GetProcessParam()}) return process;
  return ParamsOf<Param>(editor, 0);
}

// Calls f on the parameters of every work object that offers Param.
template <class Param, class F>
void ForEach(ShapeEditor& editor, F f) {
  // With no work objects nothing is written. That is why many setters below also write to the
  // process parameter, from which later objects take their values.
  for (std::size_t i = 0; i < editor.GetObjectsCount(); ++i)
    if (auto params = ParamsOf<Param>(editor, i)) f(*params);
}

// Names the last work object, which is the one just appended. An object already in the model keeps
// its name, so editing does not undo a name the user gave.
void NameNewObject(ShapeEditor& editor, int nameId) {
  if (auto object = editor.GetObjectByIndex(editor.GetObjectsCount() - 1); object && !IUserObject3DPtr(object)->IsInModel())
    object->SetName(LoadStr(nameId));
}

std::vector<IModelObjectPtr> AsObjects(const std::vector<IBodyPtr>& bodies) {
  return std::vector<IModelObjectPtr>(bodies.begin(), bodies.end());
}

}  // namespace

// ---- length change

std::wstring ShapeOperationLengthEditor::GetWorkObjectGuid() const { return SHAPEOPERATIONLENGTH_GUID; }
int ShapeOperationLengthEditor::GetEditCommand() const { return EDIT_CMD_SHAPE_LENGTH; }

// One end that can take an operation is enough; the two ends are told apart later by
// IsCanDoOperationOnTheButt.
bool ShapeOperationLengthEditor::IsGoodOperatedBody(const IBodyPtr& body) const {
  if (!IsProfileBody(body)) return false;
  const IShapeBodyParamPtr shape = GetShapeBodyParam(body);
  return shape && (shape->IsCanDoOperationOnTheButt(true) || shape->IsCanDoOperationOnTheButt(false));
}

// One body that allows the end makes it available for the whole selection, so true does not mean
// that all the operated bodies allow it.
bool ShapeOperationLengthEditor::IsCanDoOperationOnTheButt(bool begin) {
  for (const IBodyPtr& body : GetOperatedBodies())
    if (const IShapeBodyParamPtr shape = GetShapeBodyParam(body); shape && shape->IsCanDoOperationOnTheButt(begin))
      return true;
  return false;
}

// The begin of the profile is Ext1 and the other end Ext2, the same pairing as in SetDepth. A
// missing object reads as no change.
double ShapeOperationLengthEditor::GetDepth(bool begin, std::size_t index) {
  const auto params = ParamsOf<IShapeOperationLengthParam>(*this, index);
  return params ? (begin ? params->GetExt1() : params->GetExt2()) : 0.0;
}

// The process parameter is not written here; an object made later copies its lengths from the
// first work object in InitNewObject.
void ShapeOperationLengthEditor::SetDepth(bool begin, double value) {
  ForEach<IShapeOperationLengthParam>(*this, [&](IShapeOperationLengthParam& p) {
    begin ? p.SetExt1(value) : p.SetExt2(value);
  });
}

double ShapeOperationLengthEditor::GetObjectLength(std::size_t index) {
  const auto params = ParamsOf<IShapeOperationLengthParam>(*this, index);
  const IBodyPtr body = GetOperatedBody(index);
  const double length = ProfileLength(body);
  // The negated test refuses a length that is not a number as well as zero and negative ones.
  if (!params || !(length > 0.0)) return 0.0;
  // The profile as the change leaves it (its phantom: the cuts made on it
  // act on the changed bar), measured along its path; while it shows none
  // (not drawn yet, or the changes make no profile), the path's length with
  // both changes, which may be nothing or less.
  const auto solids = GetPhantomSolids(index);
  // The phantom is used only when it is one single solid. Several pieces have no one length, so
  // they fall through to the sum at the end.
  MbCartPoint3D begin, end;
  if (solids.size() == 1 && solids.front() && ProfileEnds(body, begin, end)) {
    // The placement has its axis on the line from begin to end, so the box's Z size is the extent
    // along the bar wherever the bar lies in the model. On a slanted end the farthest point
    // counts.
    MbPlacement3D along;
    along.Init(begin, end - begin);
    const MbCube box = mathFuncs::SolidBoxIn(*solids.front(), along);
    if (!box.IsEmpty()) return box.GetLengthZ();
  }
  // Changes are signed: a path of 1000 with 50 and -200 gives 850, and with -600 and -500 it gives
  // -100, which the caller has to expect.
  return length + params->GetExt1() + params->GetExt2();
}

namespace {

constexpr int kCutsNothingText = 18750;  // the cut, the member
// Less than this taken off a body is nothing (mm3).
constexpr double kNothingTaken = 1.0e-3;

// A missing solid counts as zero volume, so a caller that must tell missing from empty has to test
// the pointer first, as ChangedNothing does.
double VolumeOf(const SPtr<MbSolid>& solid) { return solid ? solid->CalculateMassProperties().volume : 0.0; }

// Whether the operation left its body as it found it: the body before it and
// before the next operation on it (or as it is) hold the same steel.
bool ChangedNothing(const IBodyPtr& body, std::uint32_t operation) {
  // The search relies on the operations coming in the order they act on the body, since the entry
  // after this one is taken as the next step.
  const std::vector<IUserObject3DPtr> all = zkapi::OperationsOnBody(body, 0);
  const auto at = std::find_if(all.begin(), all.end(), [&](const IUserObject3DPtr& made) {
    return made && made->GetRef().object == operation;
  });
  // An operation not listed on the body cannot be judged, so it is not reported as having changed
  // nothing.
  if (at == all.end()) return false;
  const SPtr<MbSolid> before = zkapi::GetBodySolidBefore(body, operation);
  // The state after this operation is the state before the next one. For the last operation there
  // is no next, and the body as it stands is taken instead.
  const SPtr<MbSolid> after =
      at + 1 != all.end() ? zkapi::GetBodySolidBefore(body, (*(at + 1))->GetRef().object) : zkapi::GetBodySolid(body);
  // Volumes alone are compared: 5000000 and 4999999.9995 differ by 0.0005, below 0.001, and count
  // as equal. If either solid cannot be had the answer is false, so no warning is raised on a
  // guess.
  return before && after && std::fabs(VolumeOf(before) - VolumeOf(after)) < kNothingTaken;
}

}  // namespace

// The warning comes after the creation because it compares solids around cuts that are already in
// the model. It does not alter the result: a cut that takes nothing off still counts as made.
bool ShapeCutEditor::CreateObject() {
  const bool made = CreateObjectMovingEnds();
  WarnOfCutsTakingNothing();
  return made;
}

void ShapeCutEditor::WarnOfCutsTakingNothing() {
  for (std::size_t i = 0; i < GetObjectsCount(); ++i) {
    const IUserObject3DPtr cut{GetObjectByIndex(i)};
    const IBodyPtr body = GetOperatedBody(i);
    const IModelObjectPtr member = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
    // ChangedNothing stands last since it fetches two solids, and the cheaper tests rule out cuts
    // that were not made or are not valid. A member is found only where there is a body, so the
    // body passed on is not empty.
    if (!cut || !cut->IsInModel() || !IFeaturePtr(cut) || !IFeaturePtr(cut)->IsValid() || !member ||
        !ChangedNothing(body, cut->GetRef().object))
      continue;
    ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(LoadStr(kCutsNothingText), {cut->GetName(), member->GetName()}),
                            zkMessageWarning);
  }
}

bool ShapeOperationLengthEditor::CreateObject() { return CreateObjectMovingEnds(); }

// Gives a new length change the values of the first work object, so that all the profiles of one
// command change alike.
void ShapeOperationLengthEditor::InitNewObject(const IAPIObjectPtr& params) {
  NameNewObject(*this, 13190);
  const IShapeOperationLengthParamPtr made(params);
  IShapeOperationLengthParamPtr source = ParamsOf<IShapeOperationLengthParam>(*this, 0);
  // The new object may itself be the first one. Copying from itself would change nothing, so the
  // process parameter is the source then.
  if (!source || source.get() == made.get()) source = IShapeOperationLengthParamPtr(GetProcessParam());
  if (!made || !source) return;
  made->SetExt1(source->GetExt1());
  made->SetExt2(source->GetExt2());
}

// ---- cut by planes

std::wstring ShapeCutEditor::GetWorkObjectGuid() const { return SHAPEOPERATIONCUT_GUID; }
int ShapeCutEditor::GetEditCommand() const { return EDIT_CMD_SHAPE_CUT; }

bool ShapeCutEditor::IsGoodOperatedBody(const IBodyPtr& body) const { return IsProfileBody(body); }

namespace {
// The lists run in parallel: entry i of each belongs to plane i. The border shifts are not written
// here; TakeOverEdited sets them on its own afterwards.
void WriteCutPlanes(IShapeOperationCutParam& params, const std::vector<IModelObjectPtr>& planes,
                    const std::vector<bool>& directions, const std::vector<bool>& chosen) {
  params.SetBorders(planes);
  params.SetDirections(directions);
  // One false for each plane keeps this list as long as the others: two planes give two entries.
  params.SetByNormal(std::vector<bool>(planes.size(), false));
  params.SetChosenSides(chosen);
}
}  // namespace

// Replaces the planes of the work objects as a whole rather than adding to them; empty lists leave
// the cuts without planes.
void ShapeCutEditor::SetPlanes(const std::vector<IModelObjectPtr>& planes, const std::vector<bool>& directions,
                               const std::vector<bool>& chosen) {
  ForEach<IShapeOperationCutParam>(*this,
                                   [&](IShapeOperationCutParam& p) { WriteCutPlanes(p, planes, directions, chosen); });
  // Objects made later get the planes too (a frame selection's profiles).
  if (IShapeOperationCutParamPtr process{GetProcessParam()}) WriteCutPlanes(*process, planes, directions, chosen);
}

// Copies the edited cut's values to the process parameter, from where InitNewObject hands them to
// cuts made later in the same run.
void ShapeCutEditor::TakeOverEdited() {
  const auto edited = ParamsOf<IShapeOperationCutParam>(*this, 0);
  const IShapeOperationCutParamPtr process{GetProcessParam()};
  if (!edited || !process) return;
  // The offset is taken over before the planes are checked, so it carries on even when the plane
  // lists are turned down.
  process->SetOffset(edited->GetOffset());
  const std::vector<IModelObjectPtr> planes = GetPlanes();
  const std::vector<bool> directions = edited->GetDirections();
  // A cut whose lists disagree gives the run no planes.
  if (directions.size() != planes.size()) return;
  WriteCutPlanes(*process, planes, directions, edited->GetChosenSides());
  // A copy's cut lends its planes where it cuts by them.
  process->SetBorderShifts(edited->GetBorderShifts());
}

// A reference whose object is not found still gets its place in the result, so positions keep
// matching the directions and chosen sides. Callers must expect empty entries.
std::vector<IModelObjectPtr> ShapeCutEditor::GetPlanes() {
  std::vector<IModelObjectPtr> planes;
  if (const auto params = ParamsOf<IShapeOperationCutParam>(*this, 0))
    for (const auto& ref : params->GetBorders()) planes.push_back(FindModelObject(ref));
  return planes;
}

// The plane is looked up among the first cut's borders and its shift read at the same position.
// The loop ends at the shorter list, since a cut may hold fewer shifts than borders.
MbVector3D ShapeCutEditor::GetPlaneShift(const IModelObjectPtr& plane) {
  const auto params = ParamsOf<IShapeOperationCutParam>(*this, 0);
  if (!params || !plane) return {};
  const auto borders = params->GetBorders();
  const auto shifts = params->GetBorderShifts();
  for (std::size_t i = 0; i < borders.size() && i < shifts.size(); ++i)
    if (borders[i] == plane->GetRef()) return shifts[i];
  return {};
}

std::vector<bool> ShapeCutEditor::GetDirections() {
  const auto params = ParamsOf<IShapeOperationCutParam>(*this, 0);
  return params ? params->GetDirections() : std::vector<bool>();
}

std::vector<bool> ShapeCutEditor::GetChosenSides() {
  const auto params = ParamsOf<IShapeOperationCutParam>(*this, 0);
  return params ? params->GetChosenSides() : std::vector<bool>();
}

// The process parameter is written too, so that cuts made afterwards follow the choice.
void ShapeCutEditor::SetKeepGreatPart(bool keep) {
  ForEach<IShapeOperationCutParam>(*this, [&](IShapeOperationCutParam& p) { p.SetKeepGreatPart(keep); });
  if (IShapeOperationCutParamPtr process{GetProcessParam()}) process->SetKeepGreatPart(keep);
}

bool ShapeCutEditor::GetKeepGreatPart() {
  const auto params = FirstOrProcess<IShapeOperationCutParam>(*this);
  return params && params->GetKeepGreatPart();
}

void ShapeCutEditor::SetOffset(double offset, bool toConfig) {
  ForEach<IShapeOperationCutParam>(*this, [&](IShapeOperationCutParam& p) { p.SetOffset(offset); });
  if (IShapeOperationCutParamPtr process{GetProcessParam()}) process->SetOffset(offset);
  // The settings are fetched only when asked for, so a change meant for this command alone leaves
  // the stored offset as it was.
  if (auto config = toConfig ? GetWorkConfig() : nullptr) config->GetCuttingParam().m_offset = offset;
}

// The nearest source wins: the first cut, then the command's own value, then the stored settings,
// and zero when there is none of them.
double ShapeCutEditor::GetOffset() {
  if (const auto params = ParamsOf<IShapeOperationCutParam>(*this, 0)) return params->GetOffset();
  if (IShapeOperationCutParamPtr process{GetProcessParam()}) return process->GetOffset();
  auto config = GetWorkConfig();
  return config ? config->GetCuttingParam().m_offset : 0.0;
}

// Writes to the process parameter alone. Cuts already among the work objects keep their values
// until a setter is called.
void ShapeCutEditor::SynchronizeWithConfig() {
  IShapeOperationCutParamPtr process{GetProcessParam()};
  auto config = GetWorkConfig();
  if (!process || !config) return;
  process->SetOffset(config->GetCuttingParam().m_offset);
  // New cuts keep the larger part as the settings say (shared with the
  // joint cut); an edited cut keeps its own.
  process->SetKeepGreatPart(config->GetJointCutParam().m_keepGreatPart);
}

void ShapeCutEditor::InitNewObject(const IAPIObjectPtr& params) {
  NameNewObject(*this, 13191);
  const IShapeOperationCutParamPtr made(params);
  if (!made) return;
  // The command's values, with the planes given so far.
  const IShapeOperationCutParamPtr process{GetProcessParam()};
  if (!process) return;
  made->SetOffset(process->GetOffset());
  made->SetKeepGreatPart(process->GetKeepGreatPart());
  // The parameters give out references but take in objects, so each border is looked up again. The
  // order is kept, because the shifts, directions and chosen sides copied below are matched by
  // position.
  std::vector<IModelObjectPtr> planes;
  for (const auto& ref : process->GetBorders()) planes.push_back(FindModelObject(ref));
  made->SetBorders(planes);
  made->SetBorderShifts(process->GetBorderShifts());
  made->SetDirections(process->GetDirections());
  made->SetByNormal(process->GetByNormal());
  made->SetChosenSides(process->GetChosenSides());
}

// ---- joint cut

std::wstring JointCutEditor::GetWorkObjectGuid() const { return JOINTOPERATIONCUT_GUID; }
int JointCutEditor::GetEditCommand() const { return EDIT_CMD_JOINT_CUT; }

// Without a process parameter there is no forming body to compare with, and any profile or plate
// passes.
bool JointCutEditor::IsGoodOperatedBody(const IBodyPtr& body) const {
  if (!IsProfileBody(body) && !IsPlateBody(body)) return false;
  // The forming body is never cut by itself.
  const IJointCutOperationParamPtr process{GetProcessParam()};
  auto* self = const_cast<JointCutEditor*>(this);
  return !process || !zkapi::SameObject(self->FindModelObject(process->GetFormingObject()), body);
}

bool JointCutEditor::IsGoodFormingObject(const IBodyPtr& body) const { return IsProfileBody(body) || IsPlateBody(body); }

// During a command the process parameter answers first, so a forming body picked before any body
// to cut is already known.
IBodyPtr JointCutEditor::GetFormingObject() {
  const auto params = ProcessOrFirst<IJointCutOperationParam>(*this);
  return params ? IBodyPtr(FindModelObject(params->GetFormingObject())) : IBodyPtr();
}

// An empty body clears the choice. Both places are written so that existing cuts and those made
// later agree.
void JointCutEditor::SetFormingEverywhere(const IBodyPtr& body) {
  ForEach<IJointCutOperationParam>(*this, [&](IJointCutOperationParam& p) { p.SetFormingObject(IModelObjectPtr(body)); });
  if (IJointCutOperationParamPtr process{GetProcessParam()}) process->SetFormingObject(IModelObjectPtr(body));
}

// Picking works as a toggle: picking A sets it, picking A again clears it, and picking B while A
// is set replaces A.
void JointCutEditor::AcceptNewFormingObject(const IBodyPtr& body) {
  const bool same = body && zkapi::SameObject(GetFormingObject(), body);
  SetFormingEverywhere(same ? IBodyPtr() : body);
}

void JointCutEditor::ClearFormingObject() { SetFormingEverywhere(IBodyPtr()); }

// The forming body must still be found in the model for each work object. The count is tested
// first because with no objects the loop would end in true.
bool JointCutEditor::HasFormingObject() {
  if (GetObjectsCount() == 0) return false;
  for (std::size_t i = 0; i < GetObjectsCount(); ++i) {
    const auto params = ParamsOf<IJointCutOperationParam>(*this, i);
    if (!params || !FindModelObject(params->GetFormingObject())) return false;
  }
  return true;
}

double JointCutEditor::GetWeldGap() {
  const auto params = ProcessOrFirst<IJointCutOperationParam>(*this);
  return params ? params->GetWeldGap() : 0.0;
}

void JointCutEditor::SetWeldGap(double gap) {
  ForEach<IJointCutOperationParam>(*this, [&](IJointCutOperationParam& p) { p.SetWeldGap(gap); });
  if (IJointCutOperationParamPtr process{GetProcessParam()}) process->SetWeldGap(gap);
}

// Spreads the first cut's forming body and gap to all the work objects and to the process
// parameter, so that cuts added while editing match the edited one.
void JointCutEditor::TakeOverEdited() {
  const auto edited = ParamsOf<IJointCutOperationParam>(*this, 0);
  if (!edited) return;
  const double gap = edited->GetWeldGap();
  SetFormingEverywhere(IBodyPtr(FindModelObject(edited->GetFormingObject())));
  SetWeldGap(gap);
}

void JointCutEditor::SynchronizeWithConfig() {
  IJointCutOperationParamPtr process{GetProcessParam()};
  auto config = GetWorkConfig();
  if (!process || !config) return;
  process->SetWeldGap(config->GetJointCutParam().m_weldGap);
  process->SetKeepGreatPart(config->GetJointCutParam().m_keepGreatPart);
}

void JointCutEditor::InitNewObject(const IAPIObjectPtr& params) {
  NameNewObject(*this, 13193);
  const IJointCutOperationParamPtr made(params);
  if (!made) return;
  const IJointCutOperationParamPtr process{GetProcessParam()};
  auto config = GetWorkConfig();
  made->SetWeldGap(process ? process->GetWeldGap() : 0.0);
  // The larger-part choice comes straight from the settings, unlike the gap and the forming body,
  // which come from the process parameter. Without settings the larger part is kept.
  made->SetKeepGreatPart(config ? config->GetJointCutParam().m_keepGreatPart : true);
  if (process) made->SetFormingObject(FindModelObject(process->GetFormingObject()));
}

// ---- angle cut

std::wstring ShapeAngleCutEditor::GetWorkObjectGuid() const { return SHAPEOPERATIONANGLECUT_GUID; }
int ShapeAngleCutEditor::GetEditCommand() const { return EDIT_CMD_ANGLE_CUT; }

// A profile needs a measurable length here, while a belt is accepted by its kind alone.
bool ShapeAngleCutEditor::IsGoodOperatedBody(const IBodyPtr& body) const {
  return (IsProfileBody(body) && ProfileLength(body) > 0.0) || IsBodyOfKind(body, BELT_GUID);
}

// Order matters, as FirstNeighbour reads the front entry. In a closed chain of four, member 0 gets
// 1 and 3, member 1 gets 2 and 0, and member 3 gets 2 and 0. Left open, member 0 gets just 1 and
// member 3 just 2.
std::vector<std::size_t> ShapeAngleCutEditor::Neighbours(std::size_t index, std::size_t count, bool closed) {
  std::vector<std::size_t> neighbours;
  if (count < 2 || index >= count) return neighbours;
  // The next, then the one before; a closed chain's ends meet after them.
  if (index + 1 < count) neighbours.push_back(index + 1);
  if (index > 0) neighbours.push_back(index - 1);
  // With two members the ends are neighbours already, so closing such a chain would list the same
  // body twice.
  if (closed && count > 2 && index == 0) neighbours.push_back(count - 1);
  if (closed && count > 2 && index + 1 == count) neighbours.push_back(0);
  return neighbours;
}

// Rebuilds the work objects from the chain: the old ones are dropped and one cut is made for each
// body, in chain order, with its neighbours set.
void ShapeAngleCutEditor::SynchronizeCuttingObjects(const std::vector<IBodyPtr>& chain, bool closed) {
  // The gap must be read before the removal, since GetIndent takes it from the first work object.
  const double gap = GetIndent();
  // Going from the last index down keeps the remaining indices valid as objects are removed.
  for (std::size_t i = GetObjectsCount(); i-- > 0;) RemoveObject(std::uint64_t{i});
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (!CreateNewObjectByConfig()) return;
    // The object just made is the last one, and both its own body and its neighbours are set by
    // that index.
    const auto params = ParamsOf<ISingleThreadOperationParam>(*this, GetObjectsCount() - 1);
    if (params) params->SetOperatedObject(IModelObjectPtr(chain[i]));
    std::vector<IBodyPtr> others;
    for (std::size_t n : Neighbours(i, chain.size(), closed)) others.push_back(chain[n]);
    SetOtherAngleCutObjs(GetObjectsCount() - 1, others);
  }
  // Puts the saved gap on all the new cuts and on the process parameter, whatever value they were
  // started with.
  SetIndent(gap);
}

void ShapeAngleCutEditor::SetOtherAngleCutObjs(std::size_t index, const std::vector<IBodyPtr>& others) {
  if (const auto params = ParamsOf<IShapeOperationAngleCutParam>(*this, index)) params->SetOtherObjects(AsObjects(others));
}

IBodyPtr ShapeAngleCutEditor::FirstNeighbour() {
  const auto params = ParamsOf<IShapeOperationAngleCutParam>(*this, 0);
  const std::vector<zkapi::ObjectRef> others = params ? params->GetOtherObjects() : std::vector<zkapi::ObjectRef>();
  return others.empty() ? IBodyPtr() : IBodyPtr(FindModelObject(others.front()));
}

// Extends the neighbours of the first work object only. True means that at least one body was new,
// so the caller can tell whether anything changed.
bool ShapeAngleCutEditor::AddNeighbours(const std::vector<IBodyPtr>& bodies) {
  const auto params = ParamsOf<IShapeOperationAngleCutParam>(*this, 0);
  const IBodyPtr own = GetOperatedBody(0);
  if (!params || !own) return false;
  std::vector<IModelObjectPtr> others;
  for (const auto& ref : params->GetOtherObjects()) others.push_back(FindModelObject(ref));
  bool added = false;
  for (const auto& body : bodies) {
    // The list searched includes bodies added earlier in this call, so a body given twice is added
    // once.
    const bool listed = std::any_of(others.begin(), others.end(),
                                    [&](const IModelObjectPtr& o) { return zkapi::SameObject(o, body); });
    // The edited object's own body is never its own neighbour.
    if (!body || listed || zkapi::SameObject(body, own) || !IsGoodOperatedBody(body)) continue;
    others.push_back(IModelObjectPtr(body));
    added = true;
  }
  if (added) params->SetOtherObjects(others);
  return added;
}

double ShapeAngleCutEditor::GetIndent() {
  const auto params = FirstOrProcess<IShapeOperationAngleCutParam>(*this);
  return params ? params->GetGap() : 0.0;
}

void ShapeAngleCutEditor::SetIndent(double gap) {
  ForEach<IShapeOperationAngleCutParam>(*this, [&](IShapeOperationAngleCutParam& p) { p.SetGap(gap); });
  if (IShapeOperationAngleCutParamPtr process{GetProcessParam()}) process->SetGap(gap);
}

namespace {

// The angle cuts of the model on the body that list the member among their
// neighbours: they meet it at the same joint.
std::vector<IUserObject3DPtr> AngleCutsFacing(const IBodyPtr& body, const IBodyPtr& member) {
  std::vector<IUserObject3DPtr> found;
  if (!body || !member) return found;
  const zkapi::ObjectRef own = member->GetRef();
  for (const IUserObject3DPtr& operation : zkapi::OperationsOnBody(body, 0)) {
    // Operations of other kinds are sorted out by their identifier before a parameter object is
    // made for them.
    const IUserParametersPtr record(operation);
    if (!record || !zkhost::SameGuid(record->GetGUID(), SHAPEOPERATIONANGLECUT_GUID)) continue;
    const IShapeOperationAngleCutParamPtr params(zkhost::MakeParameterObject(record));
    const std::vector<zkapi::ObjectRef> others = params ? params->GetOtherObjects() : std::vector<zkapi::ObjectRef>();
    if (std::find(others.begin(), others.end(), own) != others.end()) found.push_back(operation);
  }
  return found;
}

}  // namespace

// Adds to the work objects the cuts that meet them directly or along the chain and have another
// gap, and sets the new gap on them. Returns the count from before, so that CreateObject can tell
// its own objects from the added ones.
std::size_t ShapeAngleCutEditor::TakeInJoinedCuts(double gap) {
  const std::size_t listed = GetObjectsCount();
  // Walks the chains from the work objects: the cuts of their neighbours
  // that face them, then those cuts' neighbours, each cut once.
  struct Member {
    IBodyPtr body;
    std::vector<zkapi::ObjectRef> others;
  };
  std::vector<Member> pending;
  std::vector<IModelObjectPtr> seen;
  for (std::size_t i = 0; i < listed; ++i) {
    // The work objects are marked as seen before the walk starts, so the walk cannot add one of
    // them a second time.
    seen.push_back(GetObjectByIndex(i));
    if (const auto params = ParamsOf<IShapeOperationAngleCutParam>(*this, i))
      pending.push_back({GetOperatedBody(i), params->GetOtherObjects()});
  }
  while (!pending.empty()) {
    // A copy is needed: the entry leaves the list at once, and the pushes below may move the rest
    // in memory.
    const Member member = pending.back();
    pending.pop_back();
    for (const zkapi::ObjectRef& ref : member.others) {
      const IBodyPtr neighbour(FindModelObject(ref));
      // A neighbour no longer in the model gives an empty body, for which no cuts are returned, so
      // the walk simply goes past it.
      for (const IUserObject3DPtr& cut : AngleCutsFacing(neighbour, member.body)) {
        const IModelObjectPtr object(cut);
        if (std::any_of(seen.begin(), seen.end(), [&](const IModelObjectPtr& s) { return zkapi::SameObject(s, object); }))
          continue;
        // Marking at the first meeting ends the walk on closed chains, where the same cut is
        // reached from both sides.
        seen.push_back(object);
        const IShapeOperationAngleCutParamPtr params(zkhost::MakeParameterObject(IUserParametersPtr(cut)));
        if (!params) continue;
        // Queued before the gap is compared, so the walk goes on through a cut that already has
        // the right gap. With bars A, B and C, a matching cut on B does not hide the one on C.
        pending.push_back({neighbour, params->GetOtherObjects()});
        // A cut that has the gap needs no rebuilding and stays out of the work objects.
        if (params->GetGap() == gap) continue;
        if (const IShapeOperationAngleCutParamPtr joined{AddObject(object)}) joined->SetGap(gap);
      }
    }
  }
  return listed;
}

// Changing the gap of one cut changes the whole joint: the facing cuts are taken in first, built
// together with the command's own, and then let go.
bool ShapeAngleCutEditor::CreateObject() {
  const std::size_t listed = TakeInJoinedCuts(GetIndent());
  // The base creation works on the enlarged list, so the joined cuts must still be in it at this
  // point. With 1 own cut and 2 joined, the loop below then removes index 2 and index 1.
  const bool made = ShapeOperationEditor::CreateObject();
  // The joined cuts are built (or kept as they were); the command goes on
  // with its own objects.
  for (std::size_t i = GetObjectsCount(); i-- > listed;) RemoveObject(std::uint64_t{i});
  return made;
}

// A new cut starts with the gap in use, read by GetIndent from the first work object or else from
// the process parameter.
void ShapeAngleCutEditor::InitNewObject(const IAPIObjectPtr& params) {
  NameNewObject(*this, 13192);
  if (const IShapeOperationAngleCutParamPtr made{params}) made->SetGap(GetIndent());
}
