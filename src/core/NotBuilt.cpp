#include "core/NotBuilt.h"

#include "mardune/ZelkorAppl.h"

void NoteNotBuilt(const std::wstring& entry) { ZelkorAppl::Note(L"not built: " + entry); }

void NoteNotBuilt(const std::wstring& entry, FerrolanProcessType kind) {
  NoteNotBuilt(entry + L" kind " + std::to_wstring(static_cast<int>(kind)));
}
