#include "zkapi/opening.h"

namespace zkapi {

namespace {
std::vector<OpenedObjectCheck>& Checks() {
  static std::vector<OpenedObjectCheck> checks;
  return checks;
}
std::vector<OpenedObjectLook>& Looks() {
  static std::vector<OpenedObjectLook> looks;
  return looks;
}
}  // namespace

void AddOpenedObjectLook(OpenedObjectLook look) { Looks().push_back(std::move(look)); }

const std::vector<OpenedObjectLook>& OpenedObjectLooks() { return Looks(); }

void AddOpenedObjectCheck(OpenedObjectCheck check) { Checks().push_back(std::move(check)); }

const std::vector<OpenedObjectCheck>& OpenedObjectChecks() { return Checks(); }

}  // namespace zkapi
