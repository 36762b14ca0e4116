#pragma once
// The base of a parameter view over a record: a kind's parameter object
// answers the record's own interface by handing every call to the record
// (the committed one or an editor's working copy), so that the framework
// finds the record behind the view.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {

class RecordView : public zkapi::IUserParameters {
public:
  explicit RecordView(IUserParametersPtr record) : m_record(std::move(record)) {}
  const IUserParametersPtr& ViewedRecord() const { return m_record; }

  std::wstring GetGUID() const override { return m_record->GetGUID(); }
  int GetTypeNumber() const override { return m_record->GetTypeNumber(); }
  void SetTypeNumber(int typeNumber) override { m_record->SetTypeNumber(typeNumber); }
  void SetParam(const std::wstring& key, const zkapi::ParamValue& value) override { m_record->SetParam(key, value); }
  std::optional<zkapi::ParamValue> GetParam(const std::wstring& key) const override { return m_record->GetParam(key); }
  bool RemoveParam(const std::wstring& key) override { return m_record->RemoveParam(key); }
  std::vector<std::wstring> GetParamKeys() const override { return m_record->GetParamKeys(); }
  std::vector<std::wstring> GetParamKeysStartingWith(const std::wstring& prefix) const override {
    return m_record->GetParamKeysStartingWith(prefix);
  }

protected:
  IUserParametersPtr m_record;
};

}  // namespace mardune
