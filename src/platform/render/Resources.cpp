/*
 * Answers requests for textures, materials and meshes by name, making and remembering a
 * placeholder when a name is unknown. Each kind has one table of registered objects and one of
 * placeholders; a lookup tries the registered table first, and registering an object drops the
 * placeholder of its name. Whoever already holds the placeholder keeps it, since only later
 * lookups find the new object.
 */
#include "platform/render/Resources.h"

#include "platform/engine/Engine.h"

namespace eng {

namespace {

const glm::vec4 kMagenta(1.0f, 0.0f, 1.0f, 1.0f);
const glm::vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// make runs only when the name is in neither table, so the warning it logs comes once per name.
// Its result is stored, and later calls return that same shared object.
template <class T, class Make>
std::shared_ptr<T> lookUp(std::unordered_map<std::string, std::shared_ptr<T>>& known,
                          std::unordered_map<std::string, std::shared_ptr<T>>& missing, const std::string& name,
                          Make&& make) {
    if (auto it = known.find(name); it != known.end()) return it->second;
    if (auto it = missing.find(name); it != missing.end()) return it->second;
    return missing.emplace(name, make()).first->second;
}

}  // namespace

void Resources::reportMissing(const char* kind, const std::string& name) {
    log_.warn(std::string("Resources: no ") + kind + " named '" + name + "'; a placeholder stands in for it");
}

std::shared_ptr<Texture> Resources::placeholderTexture(const std::string& name) const {
    return Texture::checker(kPlaceholderPrefix + name, kMagenta, kBlack);
}

std::shared_ptr<Texture> Resources::texture(const std::string& name) {
    return lookUp(textures_, missingTextures_, name, [&] {
        reportMissing("texture", name);
        return placeholderTexture(name);
    });
}

std::shared_ptr<Material> Resources::material(const std::string& name) {
    return lookUp(materials_, missingMaterials_, name, [&] {
        reportMissing("material", name);
        auto m = std::make_shared<Material>();
        m->name = kPlaceholderPrefix + name;
        m->color = kMagenta;
        // Made directly instead of through texture(), so a missing material neither logs a second
        // warning nor enters its name among the missing textures.
        m->mainTexture = placeholderTexture(name);
        return m;
    });
}

std::shared_ptr<Mesh> Resources::mesh(const std::string& name) {
    return lookUp(meshes_, missingMeshes_, name, [&] {
        reportMissing("mesh", name);
        return Mesh::box(kPlaceholderPrefix + name);
    });
}

void Resources::addTexture(std::shared_ptr<Texture> t) {
    if (!t) return log_.error("Resources: a null texture was added");
    missingTextures_.erase(t->name);
    // std::move is only a cast here: t gives up its pointer inside the assignment, after t->name
    // has been read for the key. The key is a copy, so renaming the texture later does not move
    // its entry.
    textures_[t->name] = std::move(t);
}

void Resources::addMaterial(std::shared_ptr<Material> m) {
    if (!m) return log_.error("Resources: a null material was added");
    missingMaterials_.erase(m->name);
    materials_[m->name] = std::move(m);
}

void Resources::addMesh(std::shared_ptr<Mesh> m) {
    if (!m) return log_.error("Resources: a null mesh was added");
    missingMeshes_.erase(m->name);
    meshes_[m->name] = std::move(m);
}

bool Resources::isPlaceholder(const std::string& name) const {
    return missingTextures_.count(name) || missingMaterials_.count(name) || missingMeshes_.count(name);
}

Resources& resources(Engine& engine) {
    if (auto* r = engine.service<Resources>()) return *r;
    return engine.addService(std::make_unique<Resources>(engine.log()));
}

}  // namespace eng
