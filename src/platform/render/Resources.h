#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace eng {

class Engine;
class Log;

// Textures, materials and meshes by name, as the scenes and the game ask for them. An unknown name
// is logged once and answered with a loud placeholder (magenta checks, a unit box) kept under that
// name, so a missing asset shows on screen and never crashes.
class Resources {
public:
    explicit Resources(Log& log) : log_(log) {}

    std::shared_ptr<Texture> texture(const std::string& name);
    std::shared_ptr<Material> material(const std::string& name);
    std::shared_ptr<Mesh> mesh(const std::string& name);

    // Registers under the object's own name, replacing an entry (or placeholder) of that name.
    // A nullptr is refused with a log line.
    void addTexture(std::shared_ptr<Texture> t);
    void addMaterial(std::shared_ptr<Material> m);
    void addMesh(std::shared_ptr<Mesh> m);

    bool hasTexture(const std::string& name) const { return textures_.count(name) != 0; }
    bool hasMaterial(const std::string& name) const { return materials_.count(name) != 0; }
    bool hasMesh(const std::string& name) const { return meshes_.count(name) != 0; }
    // The object is a stand-in for a name nobody registered.
    bool isPlaceholder(const std::string& name) const;

    static constexpr const char* kPlaceholderPrefix = "missing:";

private:
    template <class T>
    using Table = std::unordered_map<std::string, std::shared_ptr<T>>;

    void reportMissing(const char* kind, const std::string& name);
    std::shared_ptr<Texture> placeholderTexture(const std::string& name) const;

    Log& log_;
    Table<Texture> textures_;
    Table<Material> materials_;
    Table<Mesh> meshes_;
    Table<Texture> missingTextures_;
    Table<Material> missingMaterials_;
    Table<Mesh> missingMeshes_;
};

// The engine's resource tables, added if absent.
Resources& resources(Engine& engine);

}  // namespace eng
