#pragma once
// Shared-from-this for classes that reach it through several bases. The one
// weak self-reference lives in a virtual base, so a process that is both an
// IBaseProcess and a Process3DObject has it once.
#include <memory>

class MultipleInheritableEnableSharedFromThis
    : public std::enable_shared_from_this<MultipleInheritableEnableSharedFromThis> {
public:
  virtual ~MultipleInheritableEnableSharedFromThis();
};

template <class T>
class inheritable_enable_shared_from_this : public virtual MultipleInheritableEnableSharedFromThis {
public:
  ~inheritable_enable_shared_from_this() override = default;

  // A strong reference to this object as T; throws std::bad_weak_ptr when no
  // std::shared_ptr owns the object.
  std::shared_ptr<T> shared_from_this() { return downcasted_shared_from_this<T>(); }

  // A strong reference to this object as U, sharing ownership with its
  // owners; empty (and the ownership count unchanged) when the object is no
  // U. Throws std::bad_weak_ptr when no std::shared_ptr owns the object.
  template <class U>
  std::shared_ptr<U> downcasted_shared_from_this() {
    std::shared_ptr<MultipleInheritableEnableSharedFromThis> self =
        MultipleInheritableEnableSharedFromThis::shared_from_this();
    return std::dynamic_pointer_cast<U>(std::move(self));
  }

  // A weak reference to this object (empty when unowned).
  std::weak_ptr<MultipleInheritableEnableSharedFromThis> weak_self() { return weak_from_this(); }
};
