#pragma once
// The base of a parameter view of an operation kind: the view is the record
// as well (IUserParameters forwards to it), so that an editor's working copy
// and the builder reach the same values.
#include <optional>
#include <string>
#include <vector>

#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {

class RecordView : public virtual zkapi::IUserParameters, public zkapi::RefCounted {
public:
  explicit RecordView(IUserParametersPtr record) : m_record(std::move(record)) {}

  std::wstring GetGUID() const override { return m_record->GetGUID(); }
  int GetTypeNumber() const override { return m_record->GetTypeNumber(); }
  void SetTypeNumber(int typeNumber) override { m_record->SetTypeNumber(typeNumber); }
  void SetParam(const std::wstring& key, const zkapi::ParamValue& value) override { m_record->SetParam(key, value); }
  std::optional<zkapi::ParamValue> GetParam(const std::wstring& key) const override { return m_record->GetParam(key); }
  bool RemoveParam(const std::wstring& key) override { return m_record->RemoveParam(key); }
  std::vector<std::wstring> GetParamKeys() const override { return m_record->GetParamKeys(); }

protected:
  IUserParametersPtr m_record;
};

}  // namespace mardune
