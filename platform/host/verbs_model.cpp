// Session verbs that model as a user does in the host itself: construction
// points, curves and boxes to build on, the export of the model to STEP and
// glTF files, and a summary of what the model holds.
//
//   add point X Y Z [as NAME]
//   add plane X Y Z NX NY NZ [as NAME]
//   add line X1 Y1 Z1 X2 Y2 Z2 [as NAME]
//   add polyline X1 Y1 Z1 X2 Y2 Z2 [X3 Y3 Z3 ...] [as NAME]
//   add arc X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3 [as NAME]     (start, a point on it, end)
//   add box X Y Z DX DY DZ [as NAME]                  (corner and sizes)
//   add seam REF/eN REF [as NAME]                     (a weld seam along the edge, in a group of its own)
//   edit REF                                          (re-open an object with its edit command)
//   export step FILE | export gltf FILE
//   summary
//   expect mass REF KG [PERCENT]     (default tolerance 0.5 %)
//   expect volume REF MM3 [PERCENT]
//   expect common volume REF REF MM3 [TOLERANCE_MM3]
//   expect operation faces REF N
//   list property cache
//   expect property cache LIBRARY ID [NAME | none]
//
// The new object is named NAME (else the host's "Object N"), so that "pick
// object NAME", "pick edge NAME N" and "pick face NAME N" find it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>

#include "gemkern/SolidExport.h"
#include "gemkern/SolidMaker.h"
#include "zkapi/builders.h"
#include "mardune/ObjectProperties.h"
#include "mardune/PropertyCache.h"
#include "mardune/StoredNumber.h"
#include "session.h"
#include "zkapi/construction.h"
#include "zkapi/file_writing.h"
#include "zkapi/leftovers.h"
#include "zkapi/macro.h"
#include "zkapi/seams.h"

namespace zkhost {
namespace {

const VerbGroup group(20, "Modelling in the host");

// The words before "as NAME", and NAME (empty without one).
Words SplitName(const Words& args, std::wstring& name) {
  name.clear();
  if (args.size() >= 2 && args[args.size() - 2] == "as") {
    name = FromUtf8(args.back());
    return Words(args.begin(), args.end() - 2);
  }
  return args;
}

std::vector<MbCartPoint3D> ParsePoints(const Words& words, const char* usage) {
  if (words.empty() || words.size() % 3 != 0) throw ScriptError(std::string("usage: ") + usage);
  std::vector<MbCartPoint3D> points;
  for (size_t i = 0; i < words.size(); i += 3)
    points.emplace_back(ParseDouble(words[i]), ParseDouble(words[i + 1]), ParseDouble(words[i + 2]));
  return points;
}

// Puts a new construction object into the active document's work part.
void AddToModel(Session& s, SmartPtr<zkapi::IUserObject3D> object, const std::string& error, const std::wstring& name) {
  if (!object) throw ScriptError("cannot add the object: " + error);
  if (!name.empty()) object->SetName(name);
  auto part = s.Active3D()->GetWorkPart();
  if (!part->AddObject(object)) {
    SmartPtr<HostUserObject> host(object);
    throw ScriptError("the object failed to build: " + (host ? ToUtf8(host->GetBuildError()) : std::string()));
  }
}

zkapi::IPart& WorkPart(Session& s) { return *s.Active3D()->GetWorkPart(); }

const VerbRegistrar addPoint("add point", "add point X Y Z [as NAME]", [](Session& s, const Words& args) {
  std::wstring name;
  const auto points = ParsePoints(SplitName(args, name), "add point X Y Z [as NAME]");
  if (points.size() != 1) throw ScriptError("usage: add point X Y Z [as NAME]");
  std::string error;
  AddToModel(s, zkapi::CreatePointObject(WorkPart(s), points[0], &error), error, name);
});

void AddCurve(Session& s, const Words& args, zkapi::ConstructionCurve kind, const char* usage) {
  std::wstring name;
  const auto points = ParsePoints(SplitName(args, name), usage);
  std::string error;
  AddToModel(s, zkapi::CreateCurveObject(WorkPart(s), kind, points, &error), error, name);
}

const VerbRegistrar addLine("add line", "add line X1 Y1 Z1 X2 Y2 Z2 [as NAME]", [](Session& s, const Words& args) {
  AddCurve(s, args, zkapi::ConstructionCurve::Line, "add line X1 Y1 Z1 X2 Y2 Z2 [as NAME]");
});

const VerbRegistrar addPolyline("add polyline", "add polyline X1 Y1 Z1 X2 Y2 Z2 [X Y Z ...] [as NAME]",
                                [](Session& s, const Words& args) {
                                  AddCurve(s, args, zkapi::ConstructionCurve::Polyline,
                                           "add polyline X1 Y1 Z1 X2 Y2 Z2 [X Y Z ...] [as NAME]");
                                });

const VerbRegistrar addArc("add arc", "add arc X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3 [as NAME]", [](Session& s, const Words& args) {
  AddCurve(s, args, zkapi::ConstructionCurve::Arc, "add arc X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3 [as NAME]");
});

const VerbRegistrar addBox("add box", "add box X Y Z DX DY DZ [as NAME]", [](Session& s, const Words& args) {
  std::wstring name;
  const auto values = ParsePoints(SplitName(args, name), "add box X Y Z DX DY DZ [as NAME]");
  if (values.size() != 2) throw ScriptError("usage: add box X Y Z DX DY DZ [as NAME]");
  std::string error;
  AddToModel(s, zkapi::CreateBoxObject(WorkPart(s), values[0], values[1].AsVector(), &error), error, name);
});

const VerbRegistrar addPlane("add plane", "add plane X Y Z NX NY NZ [as NAME]", [](Session& s, const Words& args) {
  std::wstring name;
  const auto values = ParsePoints(SplitName(args, name), "add plane X Y Z NX NY NZ [as NAME]");
  if (values.size() != 2) throw ScriptError("usage: add plane X Y Z NX NY NZ [as NAME]");
  std::string error;
  AddToModel(s, zkapi::CreatePlaneObject(WorkPart(s), values[0], values[1].AsVector(), &error), error, name);
});

// A weld seam along an edge of one body, welding it to another body; the
// host puts a new seam into a seam group of its own, which follows it in the
// tree.
const VerbRegistrar addSeam("add seam", "add seam REF/eN REF [as NAME]", [](Session& s, const Words& args) {
  std::wstring name;
  const Words refs = SplitName(args, name);
  if (refs.size() != 2) throw ScriptError("usage: add seam REF/eN REF [as NAME]");
  const auto edge = s.FindObject(refs[0]);
  const auto other = s.FindObject(refs[1]);
  std::string error;
  const auto seam = zkapi::CreateSeamObject(WorkPart(s), edge, other, &error);
  AddToModel(s, seam, error, name);
  AddToModel(s, zkapi::CreateSeamGroup(WorkPart(s), {SmartPtr<zkapi::IModelObject>(seam)}, &error), error, L"");
});

// ---- editing an object

// The user re-opens an object of a library: the host runs the library's
// command of the object's type number with the object as the one to edit.
const VerbRegistrar editObject("edit", "edit REF", [](Session& s, const Words& args) {
  if (args.size() != 1) throw ScriptError("usage: edit REF");
  SmartPtr<HostUserObject> object(s.FindObject(args[0]));
  if (!object) throw ScriptError("'" + args[0] + "' is no object of the model tree");
  if (object->GetTypeNumber() <= 0) throw ScriptError("'" + args[0] + "' has no edit command");
  auto document = s.Active3D();
  struct EditedObject {
    SmartPtr<HostDocument3D> document;
    ~EditedObject() { document->SetEditedObject({}); }
  } edited{document};
  document->SetEditedObject(SmartPtr<zkapi::IZelkorAPIObject>(object));
  s.RunCommand(std::to_string(object->GetTypeNumber()));
});

}  // namespace

std::set<std::uint32_t> UnbuiltObjectIds(Session& s) {
  std::set<std::uint32_t> unbuilt;
  for (const auto& object : s.Active3D()->AllObjects())
    if (!object->IsValid()) unbuilt.insert(object->GetId());
  return unbuilt;
}

std::string ChangeEffects(Session& s, const std::set<std::uint32_t>& users, const std::set<std::uint32_t>& unbuiltBefore) {
  std::string effects;
  const auto& objects = s.Active3D()->WorkPart()->Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const HostUserObject& object = *objects[i];
    const std::uint32_t id = object.GetId();
    const std::string number = std::to_string(i + 1);
    std::string effect;
    if (!object.IsValid() && !unbuiltBefore.count(id))
      effect = s.Say(HostText::DeletedUnbuilt, {number, ToUtf8(object.GetName()), ToUtf8(object.GetBuildError())});
    else if (object.IsValid() && users.count(id))
      effect = s.Say(HostText::DeletedWithout, {number, ToUtf8(object.GetName())});
    if (!effect.empty()) effects += (effects.empty() ? "" : "; ") + effect;
  }
  return effects;
}

namespace {

// The macros of the work part made on an object (a joint on its column or
// beam): deleting the object takes a member from under them. They stay, as
// the objects they group; the note names them.
std::string MacrosMadeOn(Session& s, std::uint32_t id) {
  std::string named;
  const auto& objects = s.Active3D()->WorkPart()->Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const std::vector<zkapi::ObjectRef> members = zkapi::MacroAssociations(*objects[i]->Record());
    if (std::none_of(members.begin(), members.end(), [id](const zkapi::ObjectRef& ref) { return ref.object == id; }))
      continue;
    named += (named.empty() ? "" : "; ") +
             s.Say(HostText::DeletedMember, {std::to_string(i + 1), ToUtf8(objects[i]->GetName())});
  }
  return named;
}

// The user deletes an object of the model tree, as one undo step: what goes
// with it (a group's objects, its specification objects) goes too. The
// objects that used it are built again without it; a note names those
// that no longer build and those built without it (the tree shows the
// unbuilt ones as such: the delete itself went as asked).
const VerbRegistrar deleteObject("delete", "delete REF", [](Session& s, const Words& args) {
  if (args.size() != 1) throw ScriptError("usage: delete REF");
  SmartPtr<HostUserObject> object(s.FindObject(args[0]));
  if (!object || !object->Part()) throw ScriptError("'" + args[0] + "' is no object of the model tree");
  if (s.Active3D()->RunningProcess()) throw ScriptError("a command is running: end it first");
  const std::string name = ToUtf8(object->GetName());
  const std::set<std::uint32_t> users = object->Part()->UsersOf(object->GetId());
  const std::set<std::uint32_t> unbuilt = UnbuiltObjectIds(s);
  const std::uint32_t made = object->GetId();
  s.Active3D()->BeginUndoGroup(L"Delete");
  object->Part()->RemoveObject(SmartPtr<zkapi::IModelObject>(static_cast<zkapi::IUserObject3D*>(object.get())));
  s.Active3D()->EndUndoGroup(true);
  s.Actions().ObjectsRemoved();
  std::string effects = ChangeEffects(s, users, unbuilt);
  if (const std::string lost = MacrosMadeOn(s, made); !lost.empty()) effects += (effects.empty() ? "" : "; ") + lost;
  if (!effects.empty()) s.App().ShowBalloon(FromUtf8(s.Say(HostText::Deleted, {name, effects})), zkMessageInformation);
});

// ---- export

// Every visible body of the model with its object's name and shown colour.
std::vector<MbExportItem> ExportItems(HostDocument3D& document) {
  std::vector<MbExportItem> items;
  for (const auto& body : document.VisibleBodies()) {
    const HostUserObject& object = *body->Owner();
    MbExportItem item;
    item.solid = document.PlacedSolid(*body);
    item.name = ToUtf8(object.GetName());
    if (object.Bodies().size() > 1) item.name += " body " + std::to_string(body->GetResultNumber());
    const COLORREF colour = body->GetShownColor();
    item.red = static_cast<std::uint8_t>(colour & 0xFF);
    item.green = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    item.blue = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
    items.push_back(std::move(item));
  }
  return items;
}

const VerbRegistrar exportModel("export", "export step|gltf FILE", [](Session& s, const Words& args) {
  if (args.size() != 2 || (args[0] != "step" && args[0] != "gltf")) throw ScriptError("usage: export step|gltf FILE");
  const auto items = ExportItems(*s.Active3D());
  if (items.empty()) throw ScriptError("the model has no bodies to export");
  // What exports into the folder that were killed left behind goes first.
  const std::filesystem::path target(args[1]);
  zkapi::RemoveLeftovers(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."),
                         {kExportTemporaryPrefix, '_', false, false});
  // The STEP header names the file the temporary one replaces.
  std::string unwritable;
  const std::string replaced = zkapi::WriteTarget(args[1], unwritable);
  const std::string fileName = std::filesystem::path(replaced.empty() ? args[1] : replaced).filename().string();
  const std::string why = zkapi::WriteFileWhole(args[1], [&](const std::string& temporary) {
    std::string error;
    const bool written = args[0] == "step" ? WriteStepFile(temporary, items, &error, "Zelkor", fileName)
                                           : WriteGlbFile(temporary, items, MbStepData(ist_SpaceStep, 0.5), &error);
    return written ? std::string() : error;
  });
  if (!why.empty()) throw ScriptError(zkapi::CannotWrite(args[1], why));
  s.Out() << s.Say(HostText::Exported, {std::to_string(items.size()), args[1]}) << "\n";
});

// ---- summary and mass

struct ObjectMass {
  double volume = 0.0;  // mm3
  double mass = 0.0;    // kg; 0 without a density
  bool hasDensity = false;
};

// The mass of an object's bodies at the density its mass calculation took.
ObjectMass MassOf(const HostUserObject& object) {
  ObjectMass result;
  const double density = mardune::msrecord::GetDouble(object, ZelkorAppl::kMassDensityKey, 0.0);
  result.hasDensity = std::isfinite(density) && density > 0.0;
  for (const auto& [number, body] : object.Bodies())
    if (body->GetSolid()) result.volume += body->GetSolid()->CalculateMassProperties(1.0).volume;
  if (result.hasDensity) result.mass = result.volume * density * 1e-6;  // g/cm3 and mm3 -> kg
  return result;
}

std::string Kilograms(double kg) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(2) << kg;
  return out.str();
}

const VerbRegistrar summary("summary", "summary", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: summary");
  size_t objects = 0, bodies = 0, invalid = 0;
  double total = 0.0;
  std::ostringstream lines;
  for (const auto& object : s.Active3D()->AllObjects()) {
    ++objects;
    bodies += object->Bodies().size();
    if (!object->IsValid()) ++invalid;
    const ObjectMass mass = MassOf(*object);
    if (!mass.hasDensity) continue;
    total += mass.mass;
    lines << s.Say(HostText::ObjectMass, {ToUtf8(object->GetName()), Kilograms(mass.mass)}) << "\n";
  }
  s.Out() << s.Say(HostText::Summary, {std::to_string(objects), std::to_string(bodies)});
  if (invalid) s.Out() << s.Say(HostText::SummaryFailed, {std::to_string(invalid)});
  s.Out() << "\n" << lines.str() << s.Say(HostText::TotalMass, {Kilograms(total)}) << "\n";
});

// The object named by the words, a wanted value and its tolerance (percent).
SmartPtr<HostUserObject> MeasuredObject(Session& s, const Words& args, const char* usage, double& wanted,
                                        double& percent) {
  if (args.size() != 2 && args.size() != 3) throw ScriptError(std::string("usage: ") + usage);
  SmartPtr<HostUserObject> object(s.FindObject(args[0]));
  if (!object) throw ScriptError("'" + args[0] + "' is no object of the model tree");
  wanted = ParseDouble(args[1]);
  percent = args.size() == 3 ? ParseDouble(args[2]) : 0.5;
  return object;
}

void ExpectNear(double got, double wanted, double percent, const std::string& what) {
  if (std::fabs(got - wanted) <= std::fabs(wanted) * percent / 100.0) return;
  std::ostringstream message;
  message.imbue(std::locale::classic());
  message << what << " is " << std::setprecision(10) << got << ", expected " << wanted << " within " << percent << "%";
  throw ScriptError(message.str());
}

const VerbRegistrar expectMass("expect mass", "expect mass REF KG [PERCENT]", [](Session& s, const Words& args) {
  double wanted = 0.0, percent = 0.0;
  auto object = MeasuredObject(s, args, "expect mass REF KG [PERCENT]", wanted, percent);
  const ObjectMass mass = MassOf(*object);
  if (!mass.hasDensity) throw ScriptError("the object has no density for its mass");
  ExpectNear(mass.mass, wanted, percent, "the object's mass in kg");
});

const VerbRegistrar expectVolume("expect volume", "expect volume REF MM3 [PERCENT]", [](Session& s, const Words& args) {
  double wanted = 0.0, percent = 0.0;
  auto object = MeasuredObject(s, args, "expect volume REF MM3 [PERCENT]", wanted, percent);
  ExpectNear(MassOf(*object).volume, wanted, percent, "the volume of the object's bodies in mm3");
});

// The volume a closed triangle mesh encloses (points x, y, z; three point
// numbers a triangle): the sum of the tetrahedra from the origin.
double MeshVolume(const std::vector<float>& points, const std::vector<std::int32_t>& indices) {
  const auto at = [&](std::int32_t i) {
    return MbVector3D(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
  };
  double sixfold = 0.0;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    sixfold += at(indices[t]) * (at(indices[t + 1]) | at(indices[t + 2]));
  return std::fabs(sixfold) / 6.0;
}

const VerbRegistrar expectPhantomVolume(
    "expect phantom volume", "expect phantom volume MM3 [PERCENT]", [](Session& s, const Words& args) {
      if (args.empty() || args.size() > 2) throw ScriptError("usage: expect phantom volume MM3 [PERCENT]");
      double volume = 0.0;
      for (const auto& phantom : s.Active3D()->Tessellation()->Objects())
        if (phantom->IsVisible()) volume += MeshVolume(phantom->Points(), phantom->Indices());
      ExpectNear(volume, ParseDouble(args[0]), args.size() == 2 ? ParseDouble(args[1]) : 0.5,
                 "the volume of the phantoms shown in mm3");
    });

// The solids of an object's bodies as one list.
std::vector<SPtr<MbSolid>> SolidsOf(const HostUserObject& object) {
  std::vector<SPtr<MbSolid>> solids;
  for (const auto& [number, body] : object.Bodies())
    if (body->GetSolid()) solids.push_back(body->GetSolid());
  return solids;
}

SmartPtr<HostUserObject> ObjectOf(Session& s, const std::string& ref) {
  SmartPtr<HostUserObject> object(s.FindObject(ref));
  if (!object) throw ScriptError("'" + ref + "' is no object of the model tree");
  return object;
}

// How much two objects' bodies overlap: the volume of what lies in both.
const VerbRegistrar expectCommon("expect common volume", "expect common volume REF REF MM3 [TOLERANCE_MM3]",
                                 [](Session& s, const Words& args) {
  if (args.size() != 3 && args.size() != 4)
    throw ScriptError("usage: expect common volume REF REF MM3 [TOLERANCE_MM3]");
  const auto first = SolidsOf(*ObjectOf(s, args[0]));
  const auto second = SolidsOf(*ObjectOf(s, args[1]));
  const double wanted = ParseDouble(args[2]);
  const double tolerance = args.size() == 4 ? ParseDouble(args[3]) : 1.0;
  double common = 0.0;
  for (const auto& a : first)
    for (const auto& b : second)
      if (a->GetBoundingBox().Intersects(b->GetBoundingBox()))
        if (const auto both = BooleanSolid(*a, *b, MbeBooleanType::Common)) common += both->CalculateMassProperties().volume;
  if (std::fabs(common - wanted) <= tolerance) return;
  std::ostringstream message;
  message.imbue(std::locale::classic());
  message << "the common volume is " << std::setprecision(10) << common << " mm3, expected " << wanted << " within "
          << tolerance << " mm3";
  throw ScriptError(message.str());
});

// How many faces of an object's bodies the operations on them made.
const VerbRegistrar expectOperationFaces("expect operation faces", "expect operation faces REF N",
                                         [](Session& s, const Words& args) {
  if (args.size() != 2) throw ScriptError("usage: expect operation faces REF N");
  const auto object = ObjectOf(s, args[0]);
  std::size_t faces = 0;
  for (const auto& [number, body] : object->Bodies())
    for (const auto& made : zkapi::OperationFacesOfBody(SmartPtr<zkapi::IBody>(body.get()))) faces += made.faces.size();
  const auto wanted = static_cast<std::size_t>(ParseInt(args[1]));
  if (faces != wanted)
    throw ScriptError("operations made " + std::to_string(faces) + " faces, expected " + std::to_string(wanted));
});

// The document's property cache: the library properties its editors made
// sure of, in the order they came.
const VerbRegistrar listPropertyCache("list property cache", "list property cache", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: list property cache");
  for (const auto& entry : ZelkorAppl::GetDocumentPropertyCache(IZelkorDocument3DPtr(s.Active3D().get())))
    s.Out() << ToUtf8(entry.library) << " " << entry.property.id << " " << ToUtf8(entry.property.name) << "\n";
});

const VerbRegistrar expectPropertyCache(
    "expect property cache", "expect property cache LIBRARY ID [NAME | none]", [](Session& s, const Words& args) {
      if (args.size() < 2) throw ScriptError("usage: expect property cache LIBRARY ID [NAME | none]");
      const auto cache = ZelkorAppl::GetDocumentPropertyCache(IZelkorDocument3DPtr(s.Active3D().get()));
      const std::wstring library = FromUtf8(args[0]);
      const auto found = std::find_if(cache.begin(), cache.end(), [&](const ZelkorAppl::CachedProperty& entry) {
        return entry.library == library && std::to_string(entry.property.id) == args[1];
      });
      const bool none = args.size() == 3 && args[2] == "none";
      if (none) {
        if (found != cache.end()) throw ScriptError("the property cache holds " + args[0] + " " + args[1]);
        return;
      }
      if (found == cache.end()) throw ScriptError("the property cache lacks " + args[0] + " " + args[1]);
      if (args.size() > 2 && ToUtf8(found->property.name) != JoinWords(args, 2))
        throw ScriptError("the cached property " + args[1] + " is named '" + ToUtf8(found->property.name) + "'");
    });

}  // namespace
}  // namespace zkhost
