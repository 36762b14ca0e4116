#pragma once
// The small objects through which the host calls the framework's bases. A
// sink keeps its target alive for the length of each call (through the
// target's shared-from-this, when a std::shared_ptr owns it); the process
// sink keeps it alive for as long as the host holds the sink.
#include <memory>

#include "mardune/SharedFromThis.h"
#include "zkapi/zkapi.h"

namespace mardune::detail {

template <class Target>
class SinkTarget {
public:
  // keepAlive: hold the target for as long as the sink lives.
  SinkTarget(Target* target, bool keepAlive) : m_target(target) {
    if (auto* shared = dynamic_cast<MultipleInheritableEnableSharedFromThis*>(target)) {
      m_weak = shared->weak_from_this();
      m_owned = !m_weak.expired();
      if (keepAlive && m_owned) m_hold = m_weak.lock();
    }
  }

  // The target for one call, with what keeps it alive meanwhile; null when
  // it is gone or detached.
  struct Lock {
    std::shared_ptr<MultipleInheritableEnableSharedFromThis> hold;
    Target* target = nullptr;
    explicit operator bool() const { return target != nullptr; }
    Target* operator->() const { return target; }
  };
  Lock Get() const {
    Lock lock;
    if (!m_target) return lock;
    if (m_owned) {
      lock.hold = m_weak.lock();
      if (!lock.hold) return lock;
    }
    lock.target = m_target;
    return lock;
  }
  // The target lets go of the sink (the host may still hold it).
  void Detach() {
    m_target = nullptr;
    m_hold.reset();
  }
  Target* Raw() const { return m_target; }

private:
  Target* m_target;
  std::weak_ptr<MultipleInheritableEnableSharedFromThis> m_weak;
  std::shared_ptr<MultipleInheritableEnableSharedFromThis> m_hold;
  bool m_owned = false;
};

}  // namespace mardune::detail
