/*
 * Turns glTF bytes, binary or JSON, into ModelData in the engine's space, and material records
 * into renderer materials. ParseGlb has tinygltf parse the bytes, with DecodeInto as its image
 * decoder, then copies images, materials, meshes and nodes in file order, so the file's indices
 * stay valid in the result. ReadPrimitive gathers vertices and indices still in glTF space;
 * ParseGlb mirrors them afterwards, along with the node transforms. MakeMaterial comes later and
 * needs textures in the same order as ModelData's images.
 */
#include "engine/render/GltfSpace.h"
#include "engine/render/Model.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {
namespace {

[[noreturn]] void Fail(std::string_view name, const std::string& what) {
    throw std::runtime_error(std::string(name) + ": " + what);
}

// Images decode into the engine's bottom-up layout straight away.
bool DecodeInto(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                const unsigned char* bytes, int size, void*) {
    // tinygltf reports failure through the return value and err, so an exception from DecodeImage
    // is turned into those here instead of unwinding through the parser.
    try {
        Bitmap decoded = DecodeImage({bytes, size_t(size)});
        image->width = decoded.width;
        image->height = decoded.height;
        // These fields must describe the buffer that is moved in below: four channels of one byte
        // each.
        image->component = 4;
        image->bits = 8;
        image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        image->image = std::move(decoded.pixels);
        return true;
    } catch (const std::exception& e) {
        if (err) {
            *err += e.what();
        }
        return false;
    }
}

// Reads one component at p. The wider types are copied with memcpy because p need not be aligned
// for them. Normalized integers map to 0..1 or -1..1, others keep their numeric value.
float ComponentToFloat(const uint8_t* p, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f = 0;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? float(*p) / 255.f : float(*p);
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            // The signed range has one more step below zero than above: -128 / 127 is about
            // -1.008, so it is clamped to -1. The 16-bit case does the same with -32768.
            return normalized ? std::max(float(int8_t(*p)) / 127.f, -1.f) : float(int8_t(*p));
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v = 0;
            std::memcpy(&v, p, 2);
            return normalized ? float(v) / 65535.f : float(v);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v = 0;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(float(v) / 32767.f, -1.f) : float(v);
        }
        default:
            throw std::runtime_error("unsupported accessor component type " + std::to_string(componentType));
    }
}

/// The accessor's elements as `components` floats each.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, int components) {
    // at() throws on a bad index, here and for the view and buffer below, and ParseGlb adds the
    // model's name to the message.
    const tinygltf::Accessor& accessor = model.accessors.at(accessorIndex);
    if (tinygltf::GetNumComponentsInType(accessor.type) != components) {
        throw std::runtime_error("accessor " + std::to_string(accessorIndex) + " has the wrong element type");
    }
    std::vector<float> out(accessor.count * components, 0.f);
    // glTF lets an accessor have no buffer view; its elements then count as zeros.
    if (accessor.bufferView < 0) {
        return out;
    }
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    const tinygltf::Buffer& buffer = model.buffers.at(view.buffer);
    int componentSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    // A byteStride of 0 means tightly packed. Interleaved vertex data has a larger stride that
    // skips the other attributes.
    size_t stride = view.byteStride ? view.byteStride : size_t(componentSize) * components;
    size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a whole stride: three float Vec3s at stride
    // 16 end 2 * 16 + 12 = 44 bytes after start. An empty accessor skips the test, since count - 1
    // would wrap around.
    if (accessor.count &&
        start + stride * (accessor.count - 1) + size_t(componentSize) * components > buffer.data.size()) {
        throw std::runtime_error("accessor " + std::to_string(accessorIndex) + " reads past its buffer");
    }
    for (size_t i = 0; i < accessor.count; ++i) {
        const uint8_t* element = buffer.data.data() + start + stride * i;
        for (int c = 0; c < components; ++c) {
            out[i * components + c] = ComponentToFloat(element + ptrdiff_t(c) * componentSize,
                                                       accessor.componentType, accessor.normalized);
        }
    }
    return out;
}

// Widens 8, 16 or 32-bit indices to uint32_t. Unlike ReadFloats it needs a buffer view: an index
// of -1 makes at() throw.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex) {
    const tinygltf::Accessor& accessor = model.accessors.at(accessorIndex);
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    const tinygltf::Buffer& buffer = model.buffers.at(view.buffer);
    int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    size_t stride = view.byteStride ? view.byteStride : size_t(size);
    size_t start = view.byteOffset + accessor.byteOffset;
    if (accessor.count && start + stride * (accessor.count - 1) + size > buffer.data.size()) {
        throw std::runtime_error("index accessor " + std::to_string(accessorIndex) +
                                 " reads past its buffer");
    }
    std::vector<uint32_t> out(accessor.count);
    for (size_t i = 0; i < accessor.count; ++i) {
        const uint8_t* p = buffer.data.data() + start + stride * i;
        switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                out[i] = *p;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v = 0;
                std::memcpy(&v, p, 2);
                out[i] = v;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                std::memcpy(&out[i], p, 4);
                break;
            default:
                throw std::runtime_error("unsupported index type");
        }
    }
    return out;
}

// Regroups a flat array into vectors of N floats, so 12 floats become four Vec3. V must hold at
// least N contiguous floats, as the copy writes straight into its storage.
template <typename V, int N>
std::vector<V> ToVectors(const std::vector<float>& floats) {
    std::vector<V> out(floats.size() / N);
    for (size_t i = 0; i < out.size(); ++i) {
        std::memcpy(glm::value_ptr(out[i]), floats.data() + i * N, sizeof(float) * N);
    }
    return out;
}

/// One primitive in glTF space, as a single-range mesh.
MeshData ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive) {
    // Gives the accessor index of a named attribute, or -1 when the primitive lacks it. Optional
    // attributes then leave their array empty, which ParseGlb uses to decide what to calculate.
    auto attribute = [&](const char* name) {
        auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
    };
    MeshData mesh;
    int position = attribute("POSITION");
    if (position < 0) {
        throw std::runtime_error("a primitive has no positions");
    }
    mesh.positions = ToVectors<Vec3, 3>(ReadFloats(model, position, 3));
    if (int normal = attribute("NORMAL"); normal >= 0) {
        mesh.normals = ToVectors<Vec3, 3>(ReadFloats(model, normal, 3));
    }
    if (int tangent = attribute("TANGENT"); tangent >= 0) {
        mesh.tangents = ToVectors<Vec4, 4>(ReadFloats(model, tangent, 4));
    }
    if (int uv = attribute("TEXCOORD_0"); uv >= 0) {
        mesh.uv0 = ToVectors<Vec2, 2>(ReadFloats(model, uv, 2));
    }
    if (int uv = attribute("TEXCOORD_1"); uv >= 0) {
        mesh.uv1 = ToVectors<Vec2, 2>(ReadFloats(model, uv, 2));
    }
    if (primitive.indices >= 0) {
        mesh.indices = ReadIndices(model, primitive.indices);
    } else {
        // Without indices the vertices are used in order, so 0, 1, 2... is written out and later
        // steps can treat every primitive as indexed.
        mesh.indices.resize(mesh.positions.size());
        for (uint32_t i = 0; i < mesh.indices.size(); ++i) {
            mesh.indices[i] = i;
        }
    }
    return mesh;
}

// Converts at most n channels; those missing from factor keep Color's defaults. Red, green and
// blue go from linear to display, so 0.5 becomes about 0.735, while alpha is coverage and is
// copied unchanged.
Color DisplayColor(const std::vector<double>& factor, size_t n) {
    Color c;
    float* out[4] = {&c.r, &c.g, &c.b, &c.a};
    for (size_t i = 0; i < n && i < factor.size(); ++i) {
        *out[i] = i < 3 ? gltf::LinearToDisplay(float(factor[i])) : float(factor[i]);
    }
    return c;
}

// Materials name a texture, which in turn names an image; this follows that step. The result is -1
// when there is no such texture or the texture has no source.
int ImageOf(const tinygltf::Model& model, int textureIndex) {
    if (textureIndex < 0 || textureIndex >= int(model.textures.size())) {
        return -1;
    }
    return model.textures[textureIndex].source;
}

}  // namespace

// Applied to a point from right to left: scale, rotate, then translate. With scale 2, no rotation
// and translation (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
Mat4 ModelNode::LocalMatrix() const {
    return glm::translate(Mat4(1), translation) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale);
}

// Names may repeat; the lowest index wins. Returns -1 when no node matches.
int ModelData::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

ModelData ParseGlb(std::span<const uint8_t> bytes, std::string_view name) {
    tinygltf::TinyGLTF loader;
    // Must be set before loading, because tinygltf decodes images while it parses.
    loader.SetImageLoader(DecodeInto, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    // Binary files begin with these four bytes. The size test comes first so memcmp stays within
    // the span; everything else is tried as JSON text.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0) {
        ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), unsigned(bytes.size()), "");
    } else {
        ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                        unsigned(bytes.size()), "");
    }
    if (!ok) {
        Fail(name, err.empty() ? "not a glTF file" : err);
    }

    ModelData out;
    // The helpers throw without knowing which model they read; the catch at the end puts its name
    // in front.
    try {
        for (const tinygltf::Image& image : model.images) {
            ModelImage& target = out.images.emplace_back();
            target.name = image.name;
            target.image.width = image.width;
            target.image.height = image.height;
            target.image.channels = 4;
            target.image.pixels = image.image;
        }

        for (const tinygltf::Material& m : model.materials) {
            ModelMaterial& target = out.materials.emplace_back();
            target.name = m.name;
            const tinygltf::PbrMetallicRoughness& pbr = m.pbrMetallicRoughness;
            target.baseColor = DisplayColor(pbr.baseColorFactor, 4);
            target.baseImage = ImageOf(model, pbr.baseColorTexture.index);
            target.normalImage = ImageOf(model, m.normalTexture.index);
            target.normalScale = float(m.normalTexture.scale);
            target.metallic = float(pbr.metallicFactor);
            target.roughness = float(pbr.roughnessFactor);
            // The emissive factor has three channels, so alpha is set to 1 by hand.
            Color e = DisplayColor(m.emissiveFactor, 3);
            target.emissive = {e.r, e.g, e.b, 1};
            target.alphaMode = m.alphaMode == "BLEND"  ? AlphaMode::Blend
                               : m.alphaMode == "MASK" ? AlphaMode::Mask
                                                       : AlphaMode::Opaque;
            target.alphaCutoff = float(m.alphaCutoff);
            target.doubleSided = m.doubleSided;
        }

        for (const tinygltf::Mesh& m : model.meshes) {
            ModelMesh& target = out.meshes.emplace_back();
            target.name = m.name;
            for (const tinygltf::Primitive& primitive : m.primitives) {
                // Points, lines, strips and fans are skipped; -1 is a mode left unset and counts
                // as triangles. A skipped primitive adds neither a sub-mesh nor a material, which
                // keeps the two lists in step.
                if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
                    continue;
                }
                MeshData part = ReadPrimitive(model, primitive);
                part.Validate();
                gltf::MirrorMesh(part);
                // Calculated after the mirror, so the results come from engine-space positions and
                // winding and need no conversion. Tangents follow the uv directions, so a part
                // without uv0 gets none.
                if (part.normals.empty()) {
                    part.RecalculateNormals();
                }
                if (part.tangents.empty() && !part.uv0.empty()) {
                    part.RecalculateTangents();
                }
                // Appending keeps every primitive as its own sub-mesh, even the first.
                if (target.data.positions.empty() && target.data.subMeshes.empty()) {
                    target.data = std::move(part);
                    // Counts the indices in target.data because part has just been moved from.
                    target.data.subMeshes = {{0, uint32_t(target.data.indices.size())}};
                } else {
                    target.data.Append(part);
                }
                // One entry per sub-mesh, in the same order; -1 where the primitive names no
                // material.
                target.materials.push_back(primitive.material);
            }
            // Runs after all parts are joined. A mesh left with no triangles still keeps its slot,
            // since nodes refer to meshes by index.
            target.data.RecalculateBounds();
        }

        // Sized up front so each node sits at its file index, which the children lists refer to.
        out.nodes.resize(model.nodes.size());
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            const tinygltf::Node& n = model.nodes[i];
            ModelNode& target = out.nodes[i];
            target.name = n.name;
            target.mesh = n.mesh;
            target.children = n.children;
            // A custom switch in the node's extras. When it is absent or not a boolean, the node
            // keeps its default.
            if (n.extras.IsObject() && n.extras.Has("active") && n.extras.Get("active").IsBool()) {
                target.active = n.extras.Get("active").Get<bool>();
            }
            if (n.matrix.size() == 16) {
                Mat4 m;
                // Both glTF and glm store matrices by column, so the 16 values copy straight
                // across.
                for (int k = 0; k < 16; ++k) {
                    glm::value_ptr(m)[k] = float(n.matrix[k]);
                }
                m = gltf::MirrorMatrix(m);
                target.translation = Vec3(m[3]);
                Vec3 sx(m[0]), sy(m[1]), sz(m[2]);
                // Column lengths give the size of the scale but not its sign, so a mirroring
                // matrix needs the determinant test below.
                target.scale = {glm::length(sx), glm::length(sy), glm::length(sz)};
                // A negative determinant means a reflection, which a quaternion can't hold, so x
                // scale takes the sign. For diag(2, 3, -4) the scale becomes (-2, 3, 4) and the
                // rest is a half turn about y; multiplied together they give the same matrix
                // again.
                if (glm::determinant(glm::mat3(m)) < 0) {
                    target.scale.x = -target.scale.x;
                }
                glm::mat3 r(sx / target.scale.x, sy / target.scale.y, sz / target.scale.z);
                target.rotation = glm::normalize(glm::quat_cast(r));
            } else {
                if (n.translation.size() == 3) {
                    target.translation = gltf::MirrorVector(
                        Vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
                }
                if (n.rotation.size() == 4) {
                    // glTF stores x, y, z, w, while Quat's constructor takes w first.
                    target.rotation = gltf::MirrorRotation(Quat(float(n.rotation[3]), float(n.rotation[0]),
                                                                float(n.rotation[1]), float(n.rotation[2])));
                }
                if (n.scale.size() == 3) {
                    // Scale needs no conversion: mirroring z before and after a scale along the
                    // axes cancels out.
                    target.scale = Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
                }
            }
        }
        for (size_t i = 0; i < out.nodes.size(); ++i) {
            for (int child : out.nodes[i].children) {
                // Refuses a child that already has a parent, so a node is never linked twice: if
                // nodes 0 and 1 both list 2, the error names node 1.
                if (child < 0 || child >= int(out.nodes.size()) || out.nodes[child].parent >= 0) {
                    throw std::runtime_error("node " + std::to_string(i) + " has an invalid child");
                }
                out.nodes[child].parent = int(i);
            }
        }
        // Needs every parent link in place first, since a node may come before its parent in the
        // list.
        for (size_t i = 0; i < out.nodes.size(); ++i) {
            if (out.nodes[i].parent < 0) {
                out.roots.push_back(int(i));
            }
        }
        for (const ModelNode& node : out.nodes) {
            // A node without a mesh holds -1 and passes.
            if (node.mesh >= int(out.meshes.size())) {
                throw std::runtime_error("node " + node.name + " names a missing mesh");
            }
        }
    } catch (const std::exception& e) {
        Fail(name, e.what());
    }
    return out;
}

ModelData LoadModel(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open model " + path.string());
    }
    // Stream-buffer iterators copy every byte, whitespace included. The extra parentheses keep
    // this line from being read as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseGlb(bytes, path.string());
}

Material MakeMaterial(const ModelMaterial& source, std::span<const TexturePtr> images) {
    // Takes an image index, not a texture index. An index of -1 or one beyond the span gives a
    // null texture, so a material can be built even when no images are supplied.
    auto image = [&](int index) -> TexturePtr {
        return index >= 0 && index < int(images.size()) ? images[index] : nullptr;
    };
    Material m(source.name, ShaderKind::Lit);
    m.color = source.baseColor;
    m.mainTexture = image(source.baseImage);
    m.normalMap = image(source.normalImage);
    // The keyword and the scale are set only along with a real map, so a missing image leaves the
    // material without normal mapping.
    if (m.normalMap) {
        m.EnableKeyword("_NORMALMAP");
        m.SetFloat("_BumpScale", source.normalScale);
    }
    m.SetFloat("_Metallic", source.metallic);
    // Glossiness is the opposite of roughness: 0.3 rough becomes 0.7 glossy.
    m.SetFloat("_Glossiness", 1 - source.roughness);
    // Black emission is the same as none, so the property stays unset unless some channel is above
    // zero.
    if (source.emissive.r > 0 || source.emissive.g > 0 || source.emissive.b > 0) {
        m.SetColor("_EmissionColor", source.emissive);
    }
    m.transparent = source.alphaMode == AlphaMode::Blend;
    m.twoSided = source.doubleSided;
    return m;
}

}  // namespace engine
