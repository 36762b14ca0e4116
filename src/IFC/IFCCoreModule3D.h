#pragma once
// The IFC core library the IFC import reads files through: loaded once per
// process from the host's program folder, it hands out a new building model
// and a new STEP reader for each import.
#include <memory>
#include <string>

#include "mardune/Singleton.h"
#include "zkapi/SharedLibrary.h"

class BuildingModel;
class ReaderSTEP;

// The library's file name in the host's program folder.
inline constexpr const wchar_t* kIFCCoreLibraryName = L"IFCCore.dll";

class IFCCoreModule : public Singleton<IFCCoreModule> {
public:
  std::wstring GetFullFileName() const;
  // A new model or reader of the library; empty when the library or its
  // factory is missing.
  std::shared_ptr<BuildingModel> createBuildingModel() const;
  std::shared_ptr<ReaderSTEP> createReaderSTEP() const;

protected:
  IFCCoreModule();
  ~IFCCoreModule() override;

private:
  std::unique_ptr<zelkor::SharedLibrary> m_lib;
};

// Tells the user, with the library's full path, when the library's file is
// missing.
void checkIFCCoreModule();
