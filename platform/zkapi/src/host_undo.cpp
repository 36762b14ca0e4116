// Undo and redo of a 3D document: each step keeps the model as it was before
// it and puts it back.
#include <unordered_map>

#include "zkapi/host.h"

namespace zkhost {
namespace {

// The steps a document keeps; the oldest goes when a new one comes.
constexpr std::size_t kUndoDepth = 100;

// The kept copy of each record state that a step keeps, by the state. A
// state is one record's content (every change makes a new one), and a kept
// copy is never changed (a model put back takes new copies), so every step
// that keeps a state shares one copy: a step copies only the records changed
// since the last step began, not the whole model.
class KeptStates {
public:
  SmartPtr<HostParameterRecord> Of(const HostParameterRecord& record) {
    SmartPtr<HostParameterRecord>& kept = m_copies[record.State()];
    if (!kept) kept = record.KeptCopy();
    return kept;
  }
  // Forgets the copies no step keeps any longer (now and then: the copies
  // a step keeps were taken before).
  void ForgetUnkept() {
    if (m_copies.size() < 2 * m_keptBefore + 256) return;
    std::erase_if(m_copies, [](const auto& entry) { return entry.second->RefCount() == 1; });
    m_keptBefore = m_copies.size();
  }

private:
  std::unordered_map<std::uint64_t, SmartPtr<HostParameterRecord>> m_copies;
  std::size_t m_keptBefore = 0;
};

KeptStates& Kept() {
  static KeptStates kept;
  return kept;
}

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
  // The step going the other way takes the records of the model it
  // replaces: no one changes them any more, and each keeps the state its
  // mark names.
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
                              copies ? Kept().Of(*object->Record()) : object->Record(), object->Looks()});
  }
  if (copies) Kept().ForgetUnkept();
  return model;
}

void HostDocument3D::PutModelBack(const std::vector<KeptPart>& model) {
  for (const KeptPart& kept : model) {
    std::vector<SmartPtr<HostUserObject>> objects;
    for (const KeptObject& k : kept.objects) {
      // A new record of the kept content: the kept copy stays as it is for
      // the other steps that keep it.
      auto object = zkapi::MakeObject<HostUserObject>(kept.part.get(), k.id, k.record->KeptCopy());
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
