#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

// One camera's look at the scene, as the parts of its picture need it.
struct GlSceneView {
    glm::mat4 viewProjection;
    float pixelsPerUnitAt1;  // screen pixels of a unit seen from one unit away
    float lodScale;          // turns a distance into the one a mesh's stand-ins are chosen by
    glm::vec3 ambient;
    glm::vec3 eye;
    glm::vec3 right, up, forward;
    float fogDensity;
    glm::vec3 fogColor;
    float fogEnd;  // nothing deeper in the view shows through the fog
};

}  // namespace eng
