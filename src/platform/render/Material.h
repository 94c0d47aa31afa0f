#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/render/Texture.h"

namespace eng {

// How a surface looks: a tint and a main texture. Several renderers may share one material; a
// change to it shows on all of them (MeshRenderer::ownMaterial gives a renderer a copy of its own).
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;
};

}  // namespace eng
