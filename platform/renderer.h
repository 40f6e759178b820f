#pragma once
// Renderers: draw their object with a material; here, where the material's textures sit on the object.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/behaviour.h"

namespace patrol {

struct TextureOffset {
  float x = 0, y = 0;
  bool operator==(const TextureOffset&) const = default;
};

// Texture placement of a material: the offset of each texture property ("_MainTex", ...).
class TextureOffsets {
 public:
  void SetTextureOffset(std::string_view property, TextureOffset offset) { offsets_[std::string(property)] = offset; }
  // The property's offset; (0, 0) when it was never set.
  TextureOffset GetTextureOffset(std::string_view property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? TextureOffset{} : it->second;
  }

 private:
  std::map<std::string, TextureOffset, std::less<>> offsets_;
};

class Renderer : public Behaviour {
 public:
  // The placement of the material as shared by every renderer drawn with it.
  std::shared_ptr<TextureOffsets> sharedMaterial = std::make_shared<TextureOffsets>();

  Renderer() { wantsUpdate_ = false; }
  explicit Renderer(std::shared_ptr<TextureOffsets> shared) : sharedMaterial(std::move(shared)) {
    wantsUpdate_ = false;
  }

  // This renderer's own copy of the material, made from the shared one the first time it is asked for, so changes
  // to it show on this object only.
  TextureOffsets& material() {
    if (!own_) own_ = std::make_unique<TextureOffsets>(sharedMaterial ? *sharedMaterial : TextureOffsets());
    return *own_;
  }
  bool hasOwnMaterial() const { return own_ != nullptr; }

 private:
  std::unique_ptr<TextureOffsets> own_;
};

}  // namespace patrol
