#pragma once
// Reference-counted host interfaces.
//
// Every host interface derives virtually from IAPIObject, which carries the
// intrusive count. SmartPtr<T> holds one reference; constructing it from a
// pointer to another interface "queries" the object: the result is empty when
// the object does not offer T. Two pointers denote the same object when their
// IAPIObject pointers are equal (SameObject).
#include <atomic>
#include <cstddef>
#include <utility>

namespace zkapi {

class IAPIObject {
public:
  virtual long AddRef() = 0;
  virtual long Release() = 0;

protected:
  virtual ~IAPIObject() = default;
};

// Implementation helper: the count and the self-delete. A new object starts at
// zero references; the first SmartPtr takes it to one.
class RefCounted : public virtual IAPIObject {
public:
  long AddRef() override { return ++m_refs; }
  long Release() override {
    long left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  long RefCount() const { return m_refs.load(); }

protected:
  ~RefCounted() override = default;

private:
  std::atomic<long> m_refs{0};
};

template <class T>
class SmartPtr {
public:
  SmartPtr() = default;
  SmartPtr(std::nullptr_t) {}
  SmartPtr(T* p) : m_p(p) { acquire(); }
  SmartPtr(const SmartPtr& o) : m_p(o.m_p) { acquire(); }
  SmartPtr(SmartPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}

  // Query another interface of the same object.
  template <class U>
  SmartPtr(U* p) : m_p(dynamic_cast<T*>(p)) { acquire(); }
  template <class U>
  SmartPtr(const SmartPtr<U>& o) : m_p(dynamic_cast<T*>(o.get())) { acquire(); }

  ~SmartPtr() { release(); }

  SmartPtr& operator=(SmartPtr o) noexcept {
    std::swap(m_p, o.m_p);
    return *this;
  }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }

  void reset() { SmartPtr().swap(*this); }
  void swap(SmartPtr& o) noexcept { std::swap(m_p, o.m_p); }
  // Hands the reference to the caller without releasing it.
  T* detach() { return std::exchange(m_p, nullptr); }

private:
  void acquire() {
    if (m_p) m_p->AddRef();
  }
  void release() {
    if (m_p) std::exchange(m_p, nullptr)->Release();
  }
  T* m_p = nullptr;
};

template <class A, class B>
bool SameObject(const SmartPtr<A>& a, const SmartPtr<B>& b) {
  return dynamic_cast<IAPIObject*>(a.get()) == dynamic_cast<IAPIObject*>(b.get());
}

template <class T, class... Args>
SmartPtr<T> MakeObject(Args&&... args) {
  return SmartPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace zkapi
