#pragma once
// Entries of features that are not built yet. Each leaves one note in the
// host's journal, "not built: ENTRY" (with " kind N" for a command kind), so
// that a session shows what the user asked for, and does nothing else. The
// feature replaces its subsystem's entries when it is built.
#include <string>

#include "core/FerrolanProcessType.h"
#include "mardune/BaseLibProperies.h"

void NoteNotBuilt(const std::wstring& entry);
void NoteNotBuilt(const std::wstring& entry, FerrolanProcessType kind);

// The property sheet of a kind whose feature is not built: a plain framework
// sheet (no properties) that notes its making.
class NotBuiltLibProperties : public BaseLibProperies {
public:
  NotBuiltLibProperties(const std::wstring& sheetName, const std::wstring& libName, void* resModule,
                        IZelkorDocument3DPtr document, bool readOnly)
      : BaseLibProperies(libName, resModule, std::move(document), readOnly) {
    NoteNotBuilt(sheetName);
  }
};

// Declares a sheet class of a feature that is not built yet, with the
// constructor every sheet has.
#define FERROLAN_NOT_BUILT_SHEET(Name)                                                          \
  class Name : public NotBuiltLibProperties {                                                   \
  public:                                                                                       \
    Name(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document, bool readOnly) \
        : NotBuiltLibProperties(L## #Name, libName, resModule, std::move(document), readOnly) {}    \
  }
