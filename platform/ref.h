#pragma once
// Engine objects and the weak references the game holds to them: a reference to a destroyed object reads as empty.

#include <type_traits>

namespace patrol {

class Object {
 public:
  Object() : life_(new Life{this, 1}) {}
  virtual ~Object() {
    life_->object = nullptr;
    Release(life_);
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Shared record of whether the object still exists; references keep it alive, not the object.
  struct Life {
    Object* object;
    int refs;
  };
  Life* life() const { return life_; }

  // Drops one holder of the record; the last one frees it.
  static void Release(Life* life);

 private:
  Life* life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(decltype(nullptr)) {}
  Ref(T* object) : life_(object ? static_cast<const Object*>(object)->life() : nullptr) { Retain(); }
  // Only where a U* converts to a T* (an upcast); a downcast needs an explicit, checked cast of get().
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
  Ref(const Ref& other) : life_(other.life_) { Retain(); }
  Ref(Ref&& other) noexcept : life_(other.life_) { other.life_ = nullptr; }
  Ref& operator=(Ref other) noexcept {
    Object::Life* old = life_;
    life_ = other.life_;
    other.life_ = old;
    return *this;
  }
  ~Ref() { Object::Release(life_); }

  T* get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  void Retain() {
    if (life_) ++life_->refs;
  }
  Object::Life* life_ = nullptr;
};

}  // namespace patrol
