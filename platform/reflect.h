#pragma once
// Reflection of behaviours: every class lists its fields and public operations under their game names, so the
// runner and tools can read and set fields, follow references and call operations by name.
//
//   const ClassInfo& splash::Class() {
//     static const ClassInfo info = ClassBuilder<splash>("splash")
//         .field("loadingpnl", &splash::loadingpnl)
//         .build();
//     return info;
//   }
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <type_traits>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/shape.h"

namespace patrol {

// Declares the reflection entry points of a behaviour class.
#define PATROL_CLASS(Name)                   \
 public:                                     \
  static const ::patrol::ClassInfo& Class(); \
  const ::patrol::ClassInfo* Info() const override { return &Class(); }

enum class FieldKind { Bool, Int, Float, String, Object, List, Vector, Color };

struct FieldInfo {
  std::string name;
  FieldKind kind;
  bool isStatic = false;
  // Plain fields: the value as text, and setting it from text (false when the text does not fit the type).
  std::function<std::string(const Behaviour*)> get;
  std::function<bool(Behaviour*, std::string_view)> set;
  // Reference and list fields: the object referred to (entry i of a list), or null.
  std::function<GameObject*(const Behaviour*, size_t)> object;
  std::function<size_t(const Behaviour*)> count;
  // List fields: replaces the list with these objects (their components of the entry type); false when one lacks it.
  std::function<bool(Behaviour*, const std::vector<GameObject*>&)> setList;
  // Static fields: back to the value they have when the app starts.
  std::function<void()> reset;

  bool plain() const { return kind != FieldKind::Object && kind != FieldKind::List; }
};

struct OpInfo {
  std::string name;
  size_t arity = 0;
  bool isStatic = false;
  // Calls the operation with arguments as text; returns an error text, empty on success.
  std::function<std::string(Behaviour*, const std::vector<std::string>&)> call;
};

class ClassInfo {
 public:
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // Attaches a new instance, with its defaults, to the object; empty for a class that cannot be made so.
  std::function<Behaviour*(GameObject&)> create;

  const FieldInfo* Field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OpInfo* Op(std::string_view n, size_t arity) const {
    const OpInfo* any = nullptr;
    for (auto& o : ops) {
      if (o.name != n) continue;
      if (o.arity == arity) return &o;
      any = &o;
    }
    return any;
  }
};

class Registry {
 public:
  static void Add(const ClassInfo& info);
  static const ClassInfo* Find(std::string_view name);
  static const std::vector<const ClassInfo*>& All();
  // Puts every process-wide value back to its value at app start.
  static void ResetStatics();
};

// --- Text forms of plain values ---
namespace reflect {

template <class T>
struct Plain;

template <>
struct Plain<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static std::string Format(bool v) { return v ? "true" : "false"; }
  static std::optional<bool> Parse(std::string_view s) {
    if (s == "true" || s == "1" || s == "yes" || s == "on") return true;
    if (s == "false" || s == "0" || s == "no" || s == "off") return false;
    return std::nullopt;
  }
};

template <>
struct Plain<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static std::string Format(int v) { return std::to_string(v); }
  static std::optional<int> Parse(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
  }
};

template <>
struct Plain<double> {
  static constexpr FieldKind kind = FieldKind::Float;
  static std::string Format(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
  }
  static std::optional<double> Parse(std::string_view s) {
    std::string t(s);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (t.empty() || end != t.c_str() + t.size()) return std::nullopt;
    return v;
  }
};

template <>
struct Plain<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static std::string Format(float v) { return Plain<double>::Format(v); }
  static std::optional<float> Parse(std::string_view s) {
    auto d = Plain<double>::Parse(s);
    if (!d) return std::nullopt;
    return static_cast<float>(*d);
  }
};

template <>
struct Plain<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static std::string Format(const std::string& v) { return v; }
  static std::optional<std::string> Parse(std::string_view s) { return std::string(s); }
};

// Vectors and colours as their numbers separated by spaces: "x y z", "r g b a".
inline bool ParseNumbers(std::string_view s, float* out, size_t n) {
  std::string t(s);
  const char* p = t.c_str();
  for (size_t i = 0; i < n; ++i) {
    char* end = nullptr;
    out[i] = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
  }
  while (*p == ' ') ++p;
  return *p == '\0';
}

template <>
struct Plain<Vector3> {
  static constexpr FieldKind kind = FieldKind::Vector;
  static std::string Format(const Vector3& v) {
    return Plain<double>::Format(v.x) + " " + Plain<double>::Format(v.y) + " " + Plain<double>::Format(v.z);
  }
  static std::optional<Vector3> Parse(std::string_view s) {
    float v[3];
    if (!ParseNumbers(s, v, 3)) return std::nullopt;
    return Vector3{v[0], v[1], v[2]};
  }
};

template <>
struct Plain<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static std::string Format(const Color& c) {
    return Plain<double>::Format(c.r) + " " + Plain<double>::Format(c.g) + " " + Plain<double>::Format(c.b) + " " +
           Plain<double>::Format(c.a);
  }
  static std::optional<Color> Parse(std::string_view s) {
    float v[4];
    if (!ParseNumbers(s, v, 4)) return std::nullopt;
    return Color{v[0], v[1], v[2], v[3]};
  }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsRefList : std::false_type {};
template <class T>
struct IsRefList<std::vector<Ref<T>>> : std::true_type {
  using Target = T;
};

// The scene object a reference stands for: the object itself, or the one holding the component.
template <class T>
GameObject* ObjectOf(const Ref<T>& r) {
  if constexpr (std::is_base_of_v<GameObject, T>) {
    return r.get();
  } else {
    return r ? &r->gameObject() : nullptr;
  }
}

template <class T>
std::decay_t<T> Arg(const std::string& text, bool& ok) {
  using V = std::decay_t<T>;
  auto v = Plain<V>::Parse(text);
  if (!v) {
    ok = false;
    return V{};
  }
  return *v;
}

}  // namespace reflect

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(std::string name) {
    info_.name = std::move(name);
    if constexpr (std::is_base_of_v<Behaviour, C> && std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      info_.create = [](GameObject& o) -> Behaviour* { return o.AddComponent<C>(); };
  }

  template <class T>
  ClassBuilder& field(std::string name, T C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    Describe<T>(
        f, [member](const Behaviour* b) -> const T& { return static_cast<const C*>(b)->*member; },
        [member](Behaviour* b) -> T& { return static_cast<C*>(b)->*member; });
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field that lives in a part of the class (a plain struct member), reflected as the class's own.
  template <class Part, class T>
  ClassBuilder& field(std::string name, Part C::*part, T Part::*member) {
    FieldInfo f;
    f.name = std::move(name);
    Describe<T>(
        f, [part, member](const Behaviour* b) -> const T& { return static_cast<const C*>(b)->*part.*member; },
        [part, member](Behaviour* b) -> T& { return static_cast<C*>(b)->*part.*member; });
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A process-wide value; `initial` is what it holds whenever the app starts.
  template <class T>
  ClassBuilder& staticField(std::string name, T* var, T initial = T{}) {
    FieldInfo f;
    f.name = std::move(name);
    f.isStatic = true;
    Describe<T>(
        f, [var](const Behaviour*) -> const T& { return *var; }, [var](Behaviour*) -> T& { return *var; });
    f.reset = [var, initial] { *var = initial; };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class... A>
  ClassBuilder& op(std::string name, R (C::*fn)(A...)) {
    OpInfo o;
    o.name = std::move(name);
    o.arity = sizeof...(A);
    o.call = [fn](Behaviour* b, const std::vector<std::string>& args) -> std::string {
      return Invoke<A...>(args, [&](auto&&... v) { (static_cast<C*>(b)->*fn)(v...); });
    };
    info_.ops.push_back(std::move(o));
    return *this;
  }

  template <class R, class... A>
  ClassBuilder& staticOp(std::string name, R (*fn)(A...)) {
    OpInfo o;
    o.name = std::move(name);
    o.arity = sizeof...(A);
    o.isStatic = true;
    o.call = [fn](Behaviour*, const std::vector<std::string>& args) -> std::string {
      return Invoke<A...>(args, [&](auto&&... v) { fn(v...); });
    };
    info_.ops.push_back(std::move(o));
    return *this;
  }

  ClassInfo build() { return std::move(info_); }

 private:
  template <class T, class Get, class Mut>
  static void Describe(FieldInfo& f, Get get, Mut mut) {
    if constexpr (reflect::IsRef<T>::value) {
      f.kind = FieldKind::Object;
      f.object = [get](const Behaviour* b, size_t) { return reflect::ObjectOf(get(b)); };
      f.count = [get](const Behaviour* b) -> size_t { return get(b) ? 1 : 0; };
    } else if constexpr (reflect::IsRefList<T>::value) {
      f.kind = FieldKind::List;
      f.object = [get](const Behaviour* b, size_t i) -> GameObject* {
        const T& list = get(b);
        return i < list.size() ? reflect::ObjectOf(list[i]) : nullptr;
      };
      f.count = [get](const Behaviour* b) { return get(b).size(); };
      f.setList = [mut](Behaviour* b, const std::vector<GameObject*>& objects) {
        using Target = typename reflect::IsRefList<T>::Target;
        T list;
        for (GameObject* o : objects) {
          Target* entry = nullptr;
          if constexpr (std::is_base_of_v<GameObject, Target>)
            entry = o;
          else
            entry = o ? o->GetComponent<Target>() : nullptr;
          if (!entry) return false;
          list.emplace_back(entry);
        }
        mut(b) = std::move(list);
        return true;
      };
    } else {
      f.kind = reflect::Plain<T>::kind;
      f.get = [get](const Behaviour* b) { return reflect::Plain<T>::Format(get(b)); };
      f.set = [mut](Behaviour* b, std::string_view text) {
        auto v = reflect::Plain<T>::Parse(text);
        if (!v) return false;
        mut(b) = *v;
        return true;
      };
    }
  }

  template <class... A, class F>
  static std::string Invoke(const std::vector<std::string>& args, F&& f) {
    if (args.size() != sizeof...(A))
      return "takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
    return InvokeWith<A...>(args, f, std::index_sequence_for<A...>{});
  }

  template <class... A, class F, size_t... I>
  static std::string InvokeWith(const std::vector<std::string>& args, F& f, std::index_sequence<I...>) {
    bool ok = true;
    std::tuple<std::decay_t<A>...> values{reflect::Arg<A>(args[I], ok)...};
    if (!ok) return "an argument does not fit the operation's parameter types";
    std::apply(f, values);
    return {};
  }

  ClassInfo info_;
};

}  // namespace patrol
