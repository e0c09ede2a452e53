#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/field_key.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class FieldVisitor;

// Enum names used in files: a type opts in with a free function found by argument lookup,
//   std::span<const std::string_view> EnumNames(MyEnum);
// returning the names by value order. Enums without it are written as numbers.
template <class E>
std::span<const std::string_view> EnumNamesOf() {
  if constexpr (requires(E e) { EnumNames(e); }) {
    return EnumNames(E{});
  } else {
    return {};
  }
}

// A reference field seen through the visitor: the object it names and a way to point it at
// another object (a GameObject, or the first component of the field's type on that object).
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  virtual GameObject* Target() const = 0;
  virtual bool Assign(GameObject* object) = 0;  // false when the object has no such component
  virtual void Clear() = 0;
  virtual std::string_view TypeName() const = 0;
};

class ListSlot {
 public:
  virtual ~ListSlot() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

class RecordSlot {
 public:
  virtual ~RecordSlot() = default;
  virtual void VisitFields(FieldVisitor& visitor) = 0;
};

// Walks the authored fields of a component or record. Each class declares its fields once, in
// order, in `void Fields(FieldVisitor&)` (RB_FIELD where the key is the member's name); loading,
// validation and dumping are visitors.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, std::int32_t& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, double& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, Vec2& value) = 0;
  virtual void Field(std::string_view name, Vec3& value) = 0;
  virtual void Field(std::string_view name, Color& value) = 0;
  virtual void Field(std::string_view name, Color32& value) = 0;
  virtual void EnumField(std::string_view name, std::int32_t& value, std::span<const std::string_view> names) = 0;
  virtual void RefField(std::string_view name, RefSlot& slot) = 0;
  virtual void ListField(std::string_view name, ListSlot& list) = 0;
  virtual void RecordField(std::string_view name, RecordSlot& record) = 0;

  template <class E>
    requires std::is_enum_v<E>
  void Field(std::string_view name, E& value) {
    auto raw = static_cast<std::int32_t>(value);
    EnumField(name, raw, EnumNamesOf<E>());
    value = static_cast<E>(raw);
  }

  template <class T>
  void Field(std::string_view name, Ref<T>& ref);

  template <class T>
  void Field(std::string_view name, std::vector<T>& list);

  template <class R>
    requires requires(R r, FieldVisitor& v) { r.Fields(v); }
  void Field(std::string_view name, R& record);
};

namespace detail {

template <class T>
class TypedListSlot final : public ListSlot {
 public:
  explicit TypedListSlot(std::vector<T>& list) : list_(list) {}
  std::size_t Size() const override { return list_.size(); }
  void Resize(std::size_t size) override { list_.resize(size); }
  void VisitElement(std::size_t index, FieldVisitor& visitor) override {
    visitor.Field(std::to_string(index), list_[index]);
  }

 private:
  std::vector<T>& list_;
};

template <class R>
class TypedRecordSlot final : public RecordSlot {
 public:
  explicit TypedRecordSlot(R& record) : record_(record) {}
  void VisitFields(FieldVisitor& visitor) override { record_.Fields(visitor); }

 private:
  R& record_;
};

}  // namespace detail

template <class T>
void FieldVisitor::Field(std::string_view name, std::vector<T>& list) {
  static_assert(!std::is_same_v<T, bool>, "use std::vector<char> or a record for flags");
  detail::TypedListSlot<T> slot(list);
  ListField(name, slot);
}

template <class R>
  requires requires(R r, FieldVisitor& v) { r.Fields(v); }
void FieldVisitor::Field(std::string_view name, R& record) {
  detail::TypedRecordSlot<R> slot(record);
  RecordField(name, slot);
}

}  // namespace engine
