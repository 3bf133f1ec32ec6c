#pragma once
// A renderer's own material instance: the shader by name and named properties, as scene data
// and behaviours set them ("_Color", "_MainTex", "_DissolvePower", "_DissolveTex" with its offset,
// "_DissolveEmissionColor", "_DissolveEmissionThickness", ...). Changing one object's material
// changes no other object. Properties are few, so they live in small flat lists.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace nr {

struct TextureSlot {
    std::string texture;  // texture asset name ("" is none)
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    // The renderer's resolved texture for `texture`, so it looks the name up once, not per frame.
    mutable std::uint32_t gpuTexture = 0;
    mutable std::uint32_t gpuOwner = 0;
};

class Material {
public:
    std::string shader = "Diffuse";

    // The main colour and texture are the "_Color" and "_MainTex" properties.
    Color color() const { return getColor("_Color", Color::white()); }
    void setColor(Color c) { setColor("_Color", c); }
    const std::string& mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::string name) { setTexture("_MainTex", std::move(name)); }

    void setColor(std::string_view name, Color c);
    Color getColor(std::string_view name, Color fallback = Color::black()) const;
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name, float fallback = 0) const;
    void setTexture(std::string_view name, std::string texture);
    const std::string& getTexture(std::string_view name) const;  // "" when unset
    void setTextureOffset(std::string_view name, Vec2 offset);
    Vec2 getTextureOffset(std::string_view name) const;
    void setTextureScale(std::string_view name, Vec2 scale);
    Vec2 getTextureScale(std::string_view name) const;
    bool hasProperty(std::string_view name) const;

    const TextureSlot* textureSlot(std::string_view name) const;
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, TextureSlot>>& textures() const { return textures_; }

    // The renderer's reading of `shader`, kept so the name is matched once, not per frame.
    mutable std::string resolvedShader;
    mutable int resolvedShaderKind = -1;

private:
    TextureSlot& slot(std::string_view name);
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, TextureSlot>> textures_;
};

}  // namespace nr
