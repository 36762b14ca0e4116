/*
 * Keeps a process-wide record of assertions: a skip flag, a counter and the last one reported.
 * CheckAssert only tells whether the condition failed, while Assert records the failure and also
 * writes it to the host journal when a host application is present. The state has no lock.
 */
#include "mardune/debug.h"

#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"

namespace debug {
namespace {
struct State {
  bool skip = false;
  int count = 0;
  AssertRecord last;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

bool IsSkipAsserts() { return state().skip; }
void SetSkipAsserts(bool skip) { state().skip = skip; }

bool CheckAssert(bool condition, const char* /*text*/, const char* /*file*/, int /*line*/) { return !condition; }

void Assert(const char* text, const char* file, int line) {
  auto& s = state();
  ++s.count;
  s.last = {text ? text : "", file ? file : "", line};
  // The host journal shows the assertion to whoever runs the session.
  if (auto app = ZelkorAppl::GetZelkor()) {
    if (auto* host = dynamic_cast<zkhost::HostApplication*>(app.get())) {
      std::string where = s.last.file;
      // The journal shows the bare file name, "a/b/c.cpp" becoming "c.cpp"; LastAssert keeps the
      // full path.
      auto slash = where.find_last_of('/');
      if (slash != std::string::npos) where = where.substr(slash + 1);
      host->GetJournal().Add({zkhost::JournalEntry::Assert,
                              zkhost::FromUtf8(s.last.text + " at " + where + ":" + std::to_string(line)), line,
                              false});
    }
  }
}

int AssertCount() { return state().count; }
const AssertRecord& LastAssert() { return state().last; }
// The skip flag is left as it was.
void ResetAsserts() {
  state().count = 0;
  state().last = {};
}

}  // namespace debug
