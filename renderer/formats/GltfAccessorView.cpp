// A glTF accessor bound to its buffer view, its element reads checked
// against the buffer's bytes.
#include "framework/Common.h"
#include "renderer/formats/FormatReads.h"
#include "renderer/formats/GltfModel.h"

// Turns an accessor index into a pointer to element 0, so that the float and integer reads need
// only an element number. Bind clears the view, resolves accessor, buffer view and buffer, then
// proves the byte range before it sets data. The reads test nothing but data, so the caller must
// keep element numbers below the accessor's count. The pointer leads into the model's own bytes
// and lasts only while those buffers stay unchanged.
void gltfAccessorView_t::Unbind() {
	accessor = nullptr;
	bufferView = nullptr;
	buffer = nullptr;
	data = nullptr;
	elementSize = 0;
}

int gltfAccessorView_t::Bind(int accessorIndex, int readSize) {
	Unbind();
	index = accessorIndex;
	if (accessorIndex < 0 || !model || accessorIndex >= model->accessors.Num()) {
		return 0;
	}
	accessor = &model->accessors[accessorIndex];
	// These two indexes are used untested; CheckIndexes has refused any loaded model where they
	// miss their lists.
	bufferView = &model->bufferViews[accessor->bufferView];
	buffer = &model->buffers[bufferView->buffer];
	elementSize = NumComponents() * ComponentSize();
	if (buffer->data.Num() < 1) {
		// The size comes back although data is null, so callers must test data and not the result.
		return elementSize;
	}
	// The last element's end, with the bytes its reader takes, in 64 bits;
	// a stride below the element would let elements overlap past it.
	const long long start = static_cast<long long>(bufferView->byteOffset) + accessor->byteOffset;
	const long long stride = Stride();
	const long long elementBytes = elementSize > readSize ? elementSize : readSize;
	// Three VEC3 floats at offset 100 with stride 32 end at 100 + 2 * 32 + 12 = 176.
	const long long end = accessor->count > 0 ? start + (accessor->count - 1) * stride + elementBytes : start;
	const long long viewEnd = static_cast<long long>(bufferView->byteOffset) + bufferView->byteLength;
	const bool inside = accessor->count >= 0 && accessor->byteOffset >= 0 && bufferView->byteOffset >= 0 &&
						bufferView->byteLength >= 0 && bufferView->byteStride >= 0 &&
						(bufferView->byteStride == 0 || bufferView->byteStride >= elementSize) &&
						(accessor->count == 0 || end <= viewEnd) && end <= buffer->data.Num();
	if (!inside) {
		axLib::common->Printf("Accessor %d reads outside its buffer\n", accessorIndex);
		// bufferView stays set after a refusal, which lets R_WalkGLTFMesh name the buffer in its
		// warning.
		elementSize = 0;
		return 0;
	}
	data = &buffer->data[0] + start;
	return elementSize;
}

int gltfAccessorView_t::Bind(const axGltfModel *newModel, int accessorIndex, int readSize) {
	model = newModel;
	return Bind(accessorIndex, readSize);
}

int gltfAccessorView_t::Bind(const axGltfModel *newModel, const axList<int> &accessors, int readSize) {
	model = newModel;
	return Bind(accessors.Num() > 0 ? accessors[0] : -1, readSize);
}

int gltfAccessorView_t::ComponentSize() const {
	if (!accessor) {
		return 0;
	}
	switch (accessor->componentType) {
	case GLTF_BYTE:
	case GLTF_UNSIGNED_BYTE:
		return 1;
	case GLTF_SHORT:
	case GLTF_UNSIGNED_SHORT:
		return 2;
	default:
		return 4;
	}
}

int gltfAccessorView_t::NumComponents() const {
	if (!accessor) {
		return 0;
	}
	const struct {
		const char *type;
		int components;
	} types[] = {{"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4}, {"MAT3", 9}, {"MAT4", 16}};
	for (const auto &t : types) {
		if (accessor->type.CompareNoCase(t.type) == 0) {
			return t.components;
		}
	}
	// SCALAR lands here, as does an unknown type name.
	return 1;
}

int gltfAccessorView_t::Stride() const {
	return bufferView && bufferView->byteStride > 0 ? bufferView->byteStride : elementSize;
}

void gltfAccessorView_t::ReadFloats(int element, float *out, int count) const {
	// Without data, out keeps the caller's values.
	if (!data) {
		return;
	}
	const uint8_t *p = data + static_cast<long long>(element) * Stride();
	for (int i = 0; i < count; i++) {
		out[i] = R_LittleFloat(p + 4 * i);
	}
}
