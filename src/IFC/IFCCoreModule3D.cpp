#include "IFC/IFCCoreModule3D.h"

#include <ifcpp/model/BuildingModel.h>
#include <ifcpp/reader/ReaderSTEP.h>

#include "res/Ferrolan_res.h"
#include "mardune/ZelkorAppl.h"

namespace {

constexpr int kLibraryMissingText = 30398;

std::wstring LibraryPath() { return ZelkorAppl::GetFullPathFromSystemPath(kIFCCoreLibraryName, zkBinaryFiles); }

template <class Object>
std::shared_ptr<Object> Create(const zelkor::SharedLibrary& lib, const char* factory) {
  using Factory = Object* (*)();
  const auto make = reinterpret_cast<Factory>(lib.GetImpl(factory, false));
  return make ? std::shared_ptr<Object>(make()) : nullptr;
}

}  // namespace

IFCCoreModule::IFCCoreModule() : m_lib(std::make_unique<zelkor::SharedLibrary>(LibraryPath(), false, nullptr)) {}

IFCCoreModule::~IFCCoreModule() = default;

std::wstring IFCCoreModule::GetFullFileName() const { return LibraryPath(); }

std::shared_ptr<BuildingModel> IFCCoreModule::createBuildingModel() const {
  return Create<BuildingModel>(*m_lib, "CreateBuildingModel");
}

std::shared_ptr<ReaderSTEP> IFCCoreModule::createReaderSTEP() const {
  return Create<ReaderSTEP>(*m_lib, "CreateReaderSTEP");
}

void checkIFCCoreModule() {
  const std::wstring path = Singleton<IFCCoreModule>::Instance().GetFullFileName();
  if (ZelkorAppl::ExistFile(path))
    return;
  if (const IApplicationPtr host = ZelkorAppl::GetZelkor())
    host->MessageBox(ZelkorAppl::FormatText(LoadStr(kLibraryMissingText), {path}), zkMessageInformation);
}
