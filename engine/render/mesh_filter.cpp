#include "engine/render/mesh_filter.h"

#include "engine/data/fields.h"

namespace engine {

void MeshFilter::Reflect(Fields& f) { f("primitive", primitive_); }

void MeshFilter::SetPrimitive(const Primitive& primitive) {
    primitive_ = primitive;
    mesh_ = primitive_.shape == PrimitiveShape::None ? nullptr : SharedPrimitive(primitive_);
}

void MeshFilter::OnCreated() {
    // A mesh set from code before creation wins over the authored primitive.
    if (!mesh_ && primitive_.shape != PrimitiveShape::None) mesh_ = SharedPrimitive(primitive_);
}

}  // namespace engine
