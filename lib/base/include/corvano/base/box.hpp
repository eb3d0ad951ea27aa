#pragma once
// A value on the heap with value semantics: copies are deep, comparison
// compares the values. Large records that sit inside small, frequent ones
// (a class inside a change of the operation log) are held in a `Box` so that
// every element of a list does not pay for the largest one.

#include <compare>
#include <memory>
#include <utility>

namespace corvano::base {

template <class T>
class Box {
 public:
  Box() : value_(std::make_unique<T>()) {}
  Box(const T& value) : value_(std::make_unique<T>(value)) {}  // NOLINT: a box stands for its value
  Box(T&& value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT
  Box(const Box& other) : value_(std::make_unique<T>(*other)) {}
  // A moved-from box holds a default value again, so that it is never empty.
  Box(Box&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  Box& operator=(const Box& other) {
    if (this != &other) **this = *other;
    return *this;
  }
  Box& operator=(Box&& other) noexcept {
    std::swap(value_, other.value_);
    return *this;
  }
  Box& operator=(const T& value) {
    **this = value;
    return *this;
  }
  Box& operator=(T&& value) {
    **this = std::move(value);
    return *this;
  }

  T& operator*() { return *ensure(); }
  const T& operator*() const { return *const_cast<Box*>(this)->ensure(); }
  T* operator->() { return ensure(); }
  const T* operator->() const { return const_cast<Box*>(this)->ensure(); }
  operator T&() { return **this; }              // NOLINT
  operator const T&() const { return **this; }  // NOLINT

  friend bool operator==(const Box& a, const Box& b)
    requires requires(const T& x) { x == x; }
  {
    return *a == *b;
  }

 private:
  T* ensure() {
    if (!value_) value_ = std::make_unique<T>();
    return value_.get();
  }

  std::unique_ptr<T> value_;
};

}  // namespace corvano::base
