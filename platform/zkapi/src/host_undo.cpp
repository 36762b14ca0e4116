// Undo and redo of a 3D document: each step keeps the model as it was before
// it and puts it back.
#include "zkapi/host.h"

namespace zkhost {
namespace {

// The steps a document keeps; the oldest goes when a new one comes.
constexpr std::size_t kUndoDepth = 100;

}  // namespace

void HostDocument3D::BeginUndoGroup(const std::wstring& name) {
  // The model goes on changing in place: the step keeps copies.
  if (m_undoOpen.empty()) m_beforeStep = KeepModel(true);
  m_undoOpen.push_back(name);
}

void HostDocument3D::EndUndoGroup(bool commit) {
  if (m_undoOpen.empty()) return;
  std::wstring name = std::move(m_undoOpen.back());
  m_undoOpen.pop_back();
  // Nested groups are parts of the outer step.
  if (!m_undoOpen.empty()) return;
  std::vector<KeptPart> before = std::move(m_beforeStep);
  m_beforeStep.clear();
  if (!commit) return;
  m_undoSteps.push_back({std::move(name), std::move(before), MarkModel()});
  if (m_undoSteps.size() > kUndoDepth) m_undoSteps.erase(m_undoSteps.begin());
  m_redoSteps.clear();
}

std::vector<std::wstring> HostDocument3D::UndoSteps() const {
  std::vector<std::wstring> names;
  for (const UndoStep& step : m_undoSteps) names.push_back(step.name);
  return names;
}

std::vector<std::wstring> HostDocument3D::RedoSteps() const {
  std::vector<std::wstring> names;
  for (const UndoStep& step : m_redoSteps) names.push_back(step.name);
  return names;
}

bool HostDocument3D::Undo(std::string& why) { return StepOver(m_undoSteps, m_redoSteps, "undo", why); }

bool HostDocument3D::Redo(std::string& why) { return StepOver(m_redoSteps, m_undoSteps, "redo", why); }

bool HostDocument3D::StepOver(std::vector<UndoStep>& from, std::vector<UndoStep>& to, const char* what,
                              std::string& why) {
  if (m_running) return why = "a command is running: end it first", false;
  if (!m_undoOpen.empty()) return why = "a change is being made", false;
  if (from.empty()) return why = std::string("there is nothing to ") + what, false;
  if (from.back().mark != MarkModel())
    return why = std::string("the model changed since; ") + what + " would lose that change", false;
  UndoStep step = std::move(from.back());
  from.pop_back();
  // The model put back takes the step's records themselves, and the step
  // going the other way the records of the model it replaces: no one else
  // changes them, and each keeps the state its mark names.
  std::vector<KeptPart> now = KeepModel(false);
  PutModelBack(step.model);
  to.push_back({std::move(step.name), std::move(now), MarkModel()});
  return true;
}

std::vector<HostDocument3D::KeptPart> HostDocument3D::KeepModel(bool copies) const {
  std::vector<KeptPart> model;
  std::vector<SmartPtr<HostPart>> parts{m_topPart};
  parts.insert(parts.end(), m_topPart->SubParts().begin(), m_topPart->SubParts().end());
  for (const SmartPtr<HostPart>& part : parts) {
    KeptPart& kept = model.emplace_back(KeptPart{part, {}});
    for (const auto& object : part->Objects())
      kept.objects.push_back({object->GetId(), object->GetName(),
                              copies ? object->Record()->KeptCopy() : object->Record(), object->Looks()});
  }
  return model;
}

void HostDocument3D::PutModelBack(const std::vector<KeptPart>& model) {
  for (const KeptPart& kept : model) {
    std::vector<SmartPtr<HostUserObject>> objects;
    for (const KeptObject& k : kept.objects) {
      auto object = zkapi::MakeObject<HostUserObject>(kept.part.get(), k.id, k.record);
      object->SetName(k.name);
      for (const auto& [number, look] : k.looks) object->LookOf(number) = look;
      objects.push_back(std::move(object));
    }
    kept.part->ReplaceObjects(std::move(objects));
  }
  // Nothing picked may name an object that is gone.
  m_selection->UnselectAll();
  m_choose->UnChooseAll(zkChMAllColors);
  RebuildAll();
}

HostDocument3D::ModelMark HostDocument3D::MarkModel() const {
  ModelMark mark;
  for (const auto& object : AllObjects()) mark.emplace_back(object->Record()->State(), object->GetName());
  return mark;
}

}  // namespace zkhost
