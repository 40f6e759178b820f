#pragma once
// Names of behaviours and scene objects in scenarios:
//   SEL  Class | Class#K | Class(field=V)
//   REF  SEL | SEL.field | SEL.field[I] | REF:Class.field[I] | REF/N | tag:TAG | name:NAME
// Static fields are reached as Class.field whether or not an instance exists.
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace patrol::sim {

struct MemberRef {
  Behaviour* behaviour = nullptr;  // null for a static member without a live instance
  const ClassInfo* cls = nullptr;
  std::string name;
};

class Resolver {
 public:
  explicit Resolver(Engine& engine) : engine_(engine) {}

  // The scene object a REF names, or null with `error` set.
  GameObject* Object(const std::string& ref, std::string& error) const;
  // The behaviour (or class, for statics) and member that `path` ends in: SEL.member, REF:Class.member, Class.member.
  std::optional<MemberRef> Member(const std::string& path, std::string& error) const;
  // The behaviour a SEL names (first of its class in scene order, K-th, or the first whose field equals V).
  Behaviour* Select(const ClassInfo& cls, const std::string& suffix, GameObject* on, std::string& error) const;

 private:
  Engine& engine_;
};

// Compares a field's text form with a wanted value: as numbers when both are numbers, else as texts.
bool SameValue(const std::string& actual, const std::string& wanted, double tolerance = 1e-4);

}  // namespace patrol::sim
