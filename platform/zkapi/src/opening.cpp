#include "zkapi/opening.h"

namespace zkapi {

namespace {
std::vector<OpenedObjectCheck>& Checks() {
  static std::vector<OpenedObjectCheck> checks;
  return checks;
}
}  // namespace

void AddOpenedObjectCheck(OpenedObjectCheck check) { Checks().push_back(std::move(check)); }

const std::vector<OpenedObjectCheck>& OpenedObjectChecks() { return Checks(); }

}  // namespace zkapi
