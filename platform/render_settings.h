#pragma once
// Render settings of the running scene: the sky material and the fog; materials with float properties; lights.
#include <map>
#include <string>
#include <string_view>

#include "platform/behaviour.h"
#include "platform/shape.h"

namespace patrol {

// A material kept on a scene object, so that it goes with its scene.
class Material : public Component {
 public:
  std::string name;
  Color color;
  explicit Material(std::string n = {}, Color c = {}) : name(std::move(n)), color(c) {}

  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  // An unknown property reads 0.
  float GetFloat(std::string_view property) const {
    auto it = floats_.find(std::string(property));
    return it == floats_.end() ? 0.0f : it->second;
  }

 private:
  std::map<std::string, float> floats_;
};

class Light : public Behaviour {
 public:
  Color color;
  float intensity = 1;
  Light() { wantsUpdate_ = false; }
};

struct RenderSettings {
  static inline Ref<Material> skybox;
  static inline bool fog = true;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
  static inline float fogDensity = 0.01f;

  // Back to the settings of an empty scene; scene builders call it before setting their own.
  static void Reset() {
    skybox = nullptr;
    fog = true;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogDensity = 0.01f;
  }
};

}  // namespace patrol
