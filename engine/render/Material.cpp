/*
 * Stores and looks up a material's named colours, floats and textures. Setters overwrite an entry
 * of that name or append one, so names stay unique within a list; getters return a fallback and
 * add nothing. Texture name, offset and scale share one slot, which whichever setter comes first
 * creates.
 */
#include "engine/render/Material.h"

namespace nr {

namespace {
// The pointer leads into the list itself and is good until the list next grows.
template <class V>
auto* find(V& list, std::string_view name) {
    for (auto& p : list)
        if (p.first == name) return &p.second;
    // The cast gives both returns the same type, const or not, as the deduced `auto*` requires.
    return static_cast<decltype(&list.front().second)>(nullptr);
}
}  // namespace

void Material::setColor(std::string_view name, Color c) {
    if (auto* v = find(colors_, name)) *v = c;
    else colors_.emplace_back(std::string(name), c);
}

Color Material::getColor(std::string_view name, Color fallback) const {
    const auto* v = find(colors_, name);
    return v ? *v : fallback;
}

void Material::setFloat(std::string_view name, float f) {
    if (auto* v = find(floats_, name)) *v = f;
    else floats_.emplace_back(std::string(name), f);
}

float Material::getFloat(std::string_view name, float fallback) const {
    const auto* v = find(floats_, name);
    return v ? *v : fallback;
}

TextureSlot& Material::slot(std::string_view name) {
    if (auto* v = find(textures_, name)) return *v;
    textures_.emplace_back(std::string(name), TextureSlot{});
    return textures_.back().second;
}

void Material::setTexture(std::string_view name, std::string texture) {
    TextureSlot& s = slot(name);
    // Compared before the move below; a new name drops the renderer's cached texture, an equal one
    // keeps it.
    if (s.texture != texture) s.gpuOwner = 0;
    s.texture = std::move(texture);
}

const std::string& Material::getTexture(std::string_view name) const {
    // Gives the returned reference something lasting to refer to when there is no slot.
    static const std::string kNone;
    const auto* v = find(textures_, name);
    return v ? v->texture : kNone;
}

void Material::setTextureOffset(std::string_view name, Vec2 o) { slot(name).offset = o; }
Vec2 Material::getTextureOffset(std::string_view name) const {
    const auto* v = find(textures_, name);
    return v ? v->offset : Vec2{0, 0};
}
void Material::setTextureScale(std::string_view name, Vec2 s) { slot(name).scale = s; }
Vec2 Material::getTextureScale(std::string_view name) const {
    const auto* v = find(textures_, name);
    return v ? v->scale : Vec2{1, 1};
}

bool Material::hasProperty(std::string_view name) const {
    return find(colors_, name) || find(floats_, name) || find(textures_, name);
}

const TextureSlot* Material::textureSlot(std::string_view name) const { return find(textures_, name); }

}  // namespace nr
