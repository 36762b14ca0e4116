#pragma once
// The base of an application library's property sheet. A new sheet has no
// reference: the one QueryInterface gives the host balances it, and the
// sheet deletes itself when the host releases it.
#include <atomic>
#include <string>
#include <vector>

#include "zkapi/zkapi.h"

class BaseLibProperies : public zkapi::ILibraryPropertiesObject {
public:
  BaseLibProperies(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document, bool readOnly);
  BaseLibProperies(const BaseLibProperies&) = delete;
  BaseLibProperies& operator=(const BaseLibProperies&) = delete;

  ~BaseLibProperies() override;
  long AddRef() override;
  long Release() override;
  long QueryInterface(const char* iid, void** object) override;
  std::wstring GetGroupName() override { return {}; }
  bool GetProperty(int index, IPropertyParamPtr param) override { return (void)index, (void)param, false; }
  bool UpdateProperty(IPropertyParamPtr param) override { return (void)param, false; }
  int ApplyProperty(IPropertyParamPtr param) override { return (void)param, 0; }
  bool OnChoiceProperty(IPropertyParamPtr param) override { return (void)param, false; }
  bool GetMouseEnterLeavePoint(int propertyId, int pointIndex, std::vector<double>& parameters) override {
    return (void)propertyId, (void)pointIndex, (void)parameters, false;
  }
  bool EndEditProperty() override { return false; }
  int GetPropertyID(int index) override { return (void)index, -1; }

  const std::wstring& GetLibName() const { return m_libName; }
  void* GetResModule() const { return m_resModule; }
  IZelkorDocument3DPtr GetDocument() const { return m_document; }
  bool IsReadOnly() const { return m_readOnly; }
  long RefCount() const { return m_refs.load(); }
  // The object the host shows properties of: the first selected object of
  // the document when the sheet was made.
  IZelkorAPIObjectPtr GetSelectedObject() const { return m_selected; }

private:
  std::atomic<long> m_refs{0};
  std::wstring m_libName;
  void* m_resModule;
  IZelkorDocument3DPtr m_document;
  bool m_readOnly;
  IZelkorAPIObjectPtr m_selected;
};
