#pragma once
// The framework's process-wide single instance of a class.
//
// A class T derives from Singleton<T> and keeps its constructor and destructor
// protected; Instance() makes the one object on first use (thread-safe, a
// function-local static) and it is destroyed among the static destructors of
// the library that holds it.

template <class T>
class Singleton {
public:
  static T& Instance() {
    // A local class may use T's protected constructor and destructor.
    struct Instance_ final : T {};
    static Instance_ instance;
    return instance;
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

protected:
  Singleton() = default;
  virtual ~Singleton() = default;
};
