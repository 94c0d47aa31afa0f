#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace eng {

// Draws a mesh with a material at its object's transform. Switched off (setEnabled(false)) or on an
// inactive object it is not drawn; that is how the rider's body flickers. Final: the window's
// renderer finds mesh renderers by their exact type.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}
    bool ticks() const override { return false; }

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;

    // This renderer's own copy of its material, made on first use, so that a change of colour or
    // texture shows on this renderer only and not on every renderer sharing the material.
    Material& ownMaterial() {
        if (!ownCopy_ || material != ownCopy_) {
            ownCopy_ = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
            material = ownCopy_;
        }
        return *material;
    }

    // Would be drawn this frame.
    bool visible() const { return isActiveAndEnabled() && mesh && material; }

private:
    std::shared_ptr<Material> ownCopy_;
};

}  // namespace eng
