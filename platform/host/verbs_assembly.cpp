// Session verbs of assemblies: a document that places part documents, each
// with its own placement, and opens one of them for editing in place.
//
//   new assembly
//   place part FILE at X Y Z [as NAME]    (a copy of the part document's model)
//   edit in place NAME / end edit in place
//   list parts
//   expect part NAME objects N | at X Y Z | editing
#include <filesystem>
#include <set>

#include "gemkern/ModelExtent.h"
#include "session.h"

namespace zkhost {
namespace {

const VerbGroup group(15, "Assemblies");

SmartPtr<HostDocument3D> ActiveAssembly(Session& s) {
  auto document = s.Active3D();
  if (document->GetDocumentType() != zkDocumentAssembly) throw ScriptError("the active document is no assembly");
  return document;
}

SmartPtr<HostPart> PlacedPart(HostDocument3D& document, const std::string& name) {
  auto part = document.TopPart()->FindSubPart(FromUtf8(name));
  if (!part) throw ScriptError("the assembly has no part named '" + name + "'");
  return part;
}

void NoCommandRunning(HostDocument3D& document) {
  if (document.RunningProcess()) throw ScriptError("a command is running; it ends first");
}

// "object 2 "Insulation" cannot be built: why; ..." for the objects of a
// placed part that are not built, numbered as in the part; empty when all are.
std::string UnbuiltInPart(Session& s, const HostPart& part) {
  std::string unbuilt;
  const auto& objects = part.Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const HostUserObject& object = *objects[i];
    if (object.IsValid()) continue;
    unbuilt += (unbuilt.empty() ? "" : "; ") + s.Say(HostText::DeletedUnbuilt, {std::to_string(i + 1),
                                                                                 ToUtf8(object.GetName()),
                                                                                 ToUtf8(object.GetBuildError())});
  }
  return unbuilt;
}

const VerbRegistrar newAssembly("new assembly", "new assembly", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: new assembly");
  s.App().NewDocument(zkDocumentAssembly);
});

const VerbRegistrar placePart(
    "place part", "place part FILE at X Y Z [as NAME]", [](Session& s, const Words& args) {
      if ((args.size() != 5 && args.size() != 7) || args[1] != "at" || (args.size() == 7 && args[5] != "as"))
        throw ScriptError("usage: place part FILE at X Y Z [as NAME]");
      const MbCartPoint3D at(ParseDouble(args[2]), ParseDouble(args[3]), ParseDouble(args[4]));
      if (!Math::InModelExtent(at)) throw ScriptError("the place lies outside the model extent (+/-10000000 mm)");
      auto document = ActiveAssembly(s);
      NoCommandRunning(*document);
      SmartPtr<HostDocument> loaded;
      if (const auto result = LoadDocument(args[0], loaded); !result.ok) throw ScriptError(result.error);
      SmartPtr<HostDocument3D> source(loaded);
      if (!source) throw ScriptError(args[0] + " is no 3D document");
      const std::wstring name =
          FromUtf8(args.size() == 7 ? args[6] : std::filesystem::path(args[0]).stem().string());
      std::string error;
      const auto part =
          document->PlacePart(*source, name, FromUtf8(args[0]), MbMatrix3D::Translation(at - MbCartPoint3D()), error);
      if (!part) throw ScriptError("cannot place " + args[0] + ": " + error);
      // The part is placed as it is; what of it cannot be built here is named.
      if (const std::string unbuilt = UnbuiltInPart(s, *part); !unbuilt.empty())
        s.App().ShowBalloon(FromUtf8(s.Say(HostText::PlacedUnbuilt, {ToUtf8(name), unbuilt})), zkMessageWarning);
    });

const VerbRegistrar editInPlace("edit in place", "edit in place NAME", [](Session& s, const Words& args) {
  if (args.size() != 1) throw ScriptError("usage: edit in place NAME");
  auto document = ActiveAssembly(s);
  NoCommandRunning(*document);
  auto part = PlacedPart(*document, args[0]);
  if (document->WorkPart().get() != document->TopPart().get())
    throw ScriptError("the part " + ToUtf8(document->WorkPart()->GetName()) + " is edited in place already");
  document->BeginInPlaceEdit(part);
});

const VerbRegistrar endEditInPlace("end edit in place", "end edit in place", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: end edit in place");
  auto document = ActiveAssembly(s);
  NoCommandRunning(*document);
  const SmartPtr<HostPart> edited = document->WorkPart();
  // The assembly's objects that stand on the part are built again as the
  // edit ends: a note names those it leaves unbuilt (a body they subtract
  // deleted), as a delete in the part itself names them.
  std::set<std::uint32_t> unbuilt;
  for (const auto& object : document->TopPart()->Objects())
    if (!object->IsValid()) unbuilt.insert(object->GetId());
  if (!document->EndInPlaceEdit()) throw ScriptError("no part is edited in place");
  if (const std::string effects = ChangeEffects(s, {}, unbuilt); !effects.empty())
    s.App().ShowBalloon(FromUtf8(s.Say(HostText::InPlaceEditUnbuilt, {ToUtf8(edited->GetName()), effects})),
                        zkMessageInformation);
  // An edit may carry the part's bodies beyond the extent where it stands.
  if (const std::wstring beyond = HostDocument3D::BeyondExtentWarning(*edited); !beyond.empty())
    s.App().ShowBalloon(beyond, zkMessageWarning);
});

const VerbRegistrar listParts("list parts", "list parts", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: list parts");
  auto document = ActiveAssembly(s);
  for (const auto& part : document->TopPart()->SubParts()) {
    const MbCartPoint3D at = part->GetPlacement().GetOffset();
    s.Out() << ToUtf8(part->GetName()) << " from " << ToUtf8(part->Source()) << " at " << at.x << " " << at.y << " "
            << at.z << ", " << part->Objects().size() << " objects"
            << (part.get() == document->WorkPart().get() ? ", edited in place" : "") << "\n";
  }
});

const VerbRegistrar expectPart(
    "expect part", "expect part NAME objects N | at X Y Z | editing", [](Session& s, const Words& args) {
      if (args.size() < 2) throw ScriptError("usage: expect part NAME objects N | at X Y Z | editing");
      auto document = ActiveAssembly(s);
      auto part = PlacedPart(*document, args[0]);
      if (args[1] == "objects" && args.size() == 3) {
        const size_t count = part->Objects().size();
        if (count != static_cast<size_t>(ParseInt(args[2])))
          throw ScriptError("expected " + args[2] + " objects in " + args[0] + ", it has " + std::to_string(count));
      } else if (args[1] == "at" && args.size() == 5) {
        const MbCartPoint3D wanted(ParseDouble(args[2]), ParseDouble(args[3]), ParseDouble(args[4]));
        const MbCartPoint3D at = part->GetPlacement().GetOffset();
        if (at.DistanceToPoint(wanted) > 1e-6)
          throw ScriptError(args[0] + " stands at " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                            std::to_string(at.z));
      } else if (args[1] == "editing" && args.size() == 2) {
        if (part.get() != document->WorkPart().get()) throw ScriptError(args[0] + " is not edited in place");
      } else {
        throw ScriptError("usage: expect part NAME objects N | at X Y Z | editing");
      }
    });

}  // namespace
}  // namespace zkhost
