// Session verbs that look at what the running command shows in the view:
// the objects, bodies and faces it highlights, and its picture buttons under
// the cursor.
#include <optional>

#include "session.h"

namespace zkhost {
namespace {

const VerbGroup group(32, "Highlighting and the view's buttons");

using Level = std::optional<zkChooseManagerTypeEnum>;

// A highlight level as scripts write it; "none" is no highlight.
std::string LevelName(const Level& level) {
  if (!level) return "none";
  switch (*level) {
    case zkChMLevel1ColorBase: return "base";
    case zkChMLevel1Color1: return "colour1";
    case zkChMLevel1Color2: return "colour2";
    default: return "level " + std::to_string(static_cast<int>(*level));
  }
}

// An object of the model as a script names it: "NAME", "NAME/bN", and
// "NAME/fN" or "NAME/eN" on its first body ("NAME/bN face M" on another).
std::string RefOf(const SmartPtr<zkapi::IZelkorAPIObject>& object) {
  if (SmartPtr<HostUserObject> user{object}) return ToUtf8(user->GetName());
  if (SmartPtr<HostBody> body{object}) {
    const HostUserObject* owner = body->Owner();
    return (owner ? ToUtf8(owner->GetName()) : "?") + "/b" + std::to_string(body->GetResultNumber());
  }
  SmartPtr<zkapi::IModelObject> model{object};
  SmartPtr<zkapi::IFace> face{object};
  SmartPtr<zkapi::IEdge> edge{object};
  SmartPtr<HostBody> body{face ? face->GetBody() : edge ? edge->GetBody() : SmartPtr<zkapi::IBody>()};
  if (!body || !body->Owner()) return model ? ToUtf8(model->GetName()) : "(an object outside the model)";
  const HostUserObject* owner = body->Owner();
  const bool first = !owner->Bodies().empty() && owner->Bodies().begin()->second.get() == body.get();
  const int index = face ? face->GetIndex() : edge->GetIndex();
  const std::string kind = face ? "f" : "e";
  if (first) return ToUtf8(owner->GetName()) + "/" + kind + std::to_string(index);
  return RefOf(SmartPtr<zkapi::IZelkorAPIObject>(body)) + (face ? " face " : " edge ") + std::to_string(index);
}

// How an object is highlighted: its own level; an object that is not
// highlighted itself shows the level of its first body.
Level HighlightOf(Session& s, const SmartPtr<zkapi::IModelObject>& object) {
  const auto choose = s.Active3D()->Choose();
  if (const Level own = choose->LevelOf(SmartPtr<zkapi::IZelkorAPIObject>(object))) return own;
  SmartPtr<HostUserObject> user{object};
  if (!user || user->Bodies().empty()) return std::nullopt;
  return choose->LevelOf(SmartPtr<zkapi::IZelkorAPIObject>(user->Bodies().begin()->second));
}

const VerbRegistrar expectHighlighted(
    "expect highlighted", "expect highlighted REF [base|colour1|colour2|none]", [](Session& s, const Words& args) {
      const char* usage = "usage: expect highlighted REF [base|colour1|colour2|none]";
      if (args.empty() || args.size() > 2) throw ScriptError(usage);
      if (args.size() == 2 && args[1] != "base" && args[1] != "colour1" && args[1] != "colour2" && args[1] != "none")
        throw ScriptError(usage);
      const Level level = HighlightOf(s, s.FindObject(args[0]));
      const std::string found = LevelName(level);
      if (args.size() == 1 ? !level : found != args[1])
        throw ScriptError(args[0] + (level ? " is highlighted in " + found : " is not highlighted"));
    });

const VerbRegistrar listHighlighted("list highlighted", "list highlighted", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: list highlighted");
  for (const auto& [object, level] : s.Active3D()->Choose()->Chosen())
    s.Out() << RefOf(object) << " " << LevelName(level) << "\n";
});

const VerbRegistrar hoverViewButton(
    "hover view button", "hover view button ID|none", [](Session& s, const Words& args) {
      if (args.size() != 1) throw ScriptError("usage: hover view button ID|none");
      Session::Check(s.Actions().HoverViewButton(args[0] == "none" ? 0 : s.ResolveId(args[0])));
    });

}  // namespace
}  // namespace zkhost
