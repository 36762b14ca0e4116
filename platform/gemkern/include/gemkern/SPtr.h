#pragma once
// Reference-counted kernel items and the smart pointer that holds them.
//
// A RefItem carries its own use count (intrusive counting), so any number of
// SPtr made from the same raw pointer share one count and the item is deleted
// when the last of them lets go. Counting is atomic; the items themselves are
// not synchronised.

#include <atomic>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

class RefItem {
public:
  RefItem() = default;
  // A copy is a new item: it starts unshared.
  RefItem(const RefItem&) {}
  RefItem& operator=(const RefItem&) { return *this; }
  virtual ~RefItem() = default;

  std::size_t AddRef() const { return m_useCount.fetch_add(1, std::memory_order_relaxed) + 1; }
  // Deletes the item when the count drops to zero; returns the new count.
  std::size_t Release() const {
    const std::size_t left = m_useCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
      delete this;
    return left;
  }
  std::size_t GetUseCount() const { return m_useCount.load(std::memory_order_relaxed); }

private:
  mutable std::atomic<std::size_t> m_useCount{0};
};

template <class T>
class SPtr {
public:
  using element_type = T;

  constexpr SPtr() noexcept = default;
  constexpr SPtr(std::nullptr_t) noexcept {}
  // Takes a share of the item (the pointer may come from another SPtr).
  SPtr(T* item) noexcept : m_item(item) { Acquire(); }
  SPtr(const SPtr& other) noexcept : m_item(other.m_item) { Acquire(); }
  SPtr(SPtr&& other) noexcept : m_item(std::exchange(other.m_item, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  SPtr(const SPtr<U>& other) noexcept : m_item(other.get()) { Acquire(); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  SPtr(SPtr<U>&& other) noexcept : m_item(other.get()) { Acquire(); other.reset(); }
  ~SPtr() { Drop(); }

  SPtr& operator=(const SPtr& other) noexcept { SPtr(other).swap(*this); return *this; }
  SPtr& operator=(SPtr&& other) noexcept { SPtr(std::move(other)).swap(*this); return *this; }
  SPtr& operator=(T* item) noexcept { SPtr(item).swap(*this); return *this; }
  SPtr& operator=(std::nullptr_t) noexcept { reset(); return *this; }

  void reset(T* item = nullptr) noexcept { SPtr(item).swap(*this); }
  void swap(SPtr& other) noexcept { std::swap(m_item, other.m_item); }

  T* get() const noexcept { return m_item; }
  T* operator->() const noexcept { return m_item; }
  T& operator*() const noexcept { return *m_item; }
  explicit operator bool() const noexcept { return m_item != nullptr; }
  std::size_t use_count() const noexcept { return m_item ? m_item->GetUseCount() : 0; }

  template <class U>
  bool operator==(const SPtr<U>& other) const noexcept { return m_item == other.get(); }
  bool operator==(std::nullptr_t) const noexcept { return m_item == nullptr; }
  template <class U>
  bool operator<(const SPtr<U>& other) const noexcept { return std::less<const void*>()(m_item, other.get()); }

private:
  void Acquire() noexcept {
    if (m_item)
      m_item->AddRef();
  }
  void Drop() noexcept {
    if (m_item)
      std::exchange(m_item, nullptr)->Release();
  }

  T* m_item = nullptr;
};

template <class U, class T>
SPtr<U> static_pointer_cast(const SPtr<T>& p) noexcept { return SPtr<U>(static_cast<U*>(p.get())); }
template <class U, class T>
SPtr<U> dynamic_pointer_cast(const SPtr<T>& p) noexcept { return SPtr<U>(dynamic_cast<U*>(p.get())); }

// A shared geometric item of any kind.
using RefItemSPtr = SPtr<RefItem>;

template <class T>
struct std::hash<SPtr<T>> {
  std::size_t operator()(const SPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
