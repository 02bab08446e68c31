#pragma once
// Holds the mesh an object shows. The mesh is shared: several holders may
// show one mesh, and a replaced mesh lives on while anyone still holds it.
// An authored primitive ("primitive": {"shape": "box", "size": [1, 2, 1]})
// builds the mesh when the component is created (objects with equal
// primitives share one mesh); SetMesh from code replaces it.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    const Primitive& primitive() const { return primitive_; }
    // Builds the primitive's mesh now (a shared one; shape none clears the mesh).
    void SetPrimitive(const Primitive& primitive);

    void Reflect(Fields& fields) override;

protected:
    void OnCreated() override;

private:
    std::shared_ptr<Mesh> mesh_;
    Primitive primitive_;
};

}  // namespace engine
