// Collada meshes: vertices, inputs and primitive index data resolved into
// per-corner streams.
#include <irrlicht/irrXML.h>

#include <algorithm>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Color.h"
#include "lib/text/Lexer.h"
#include "renderer/models/import/ColladaParser.h"
#include "renderer/models/import/ImportSurfaces.h"

namespace {

// Pairs the primitive element names with their types. ReadMesh uses the names to decide which
// children hold index data, and ReadIndexData looks the type up again. Line strips and triangle
// strips are recognised here, yet ReadPrimitiveData refuses them as soon as they hold a primitive.
const struct {
	const char *element;
	ColladaPrimitiveType type;
} primitiveElements[] = {
	{"lines", ColladaPrimitiveType::Lines},
	{"linestrips", ColladaPrimitiveType::LineStrip},
	{"polygons", ColladaPrimitiveType::Polygon},
	{"polylist", ColladaPrimitiveType::PolyList},
	{"triangles", ColladaPrimitiveType::Triangles},
	{"trifans", ColladaPrimitiveType::TriFans},
	{"tristrips", ColladaPrimitiveType::TriStrips},
};

// Pads a stream to one entry short of the positions, so that the next value
// lands at the newest position's index.
template <class T> void Pad(axList<T> &stream, int numPositions, const T &value) {
	// With 5 positions and 2 normals, two defaults are added, and the caller's own normal then
	// becomes entry 4, beside position 4. A stream already at that length is left alone.
	while (stream.Num() < numPositions - 1) {
		R_ImportAppend(stream, value);
	}
}

}  // namespace

// Matches the whole name, case included. An unknown semantic gives a warning and Invalid, which
// makes ReadInput drop the input. ReadInstanceMaterialBindings calls this for the warning alone.
ColladaInputType ColladaParser::InputTypeForSemantic(const char *semantic) {
	const struct {
		const char *name;
		ColladaInputType type;
	} semantics[] = {{"VERTEX", ColladaInputType::Vertex}, {"POSITION", ColladaInputType::Position},
		{"NORMAL", ColladaInputType::Normal}, {"TEXCOORD", ColladaInputType::Texcoord},
		{"COLOR", ColladaInputType::Color}, {"TANGENT", ColladaInputType::Tangent},
		{"TEXTANGENT", ColladaInputType::Tangent}, {"BINORMAL", ColladaInputType::Bitangent},
		{"TEXBINORMAL", ColladaInputType::Bitangent}};
	for (const auto &entry : semantics) {
		if (!std::strcmp(entry.name, semantic)) {
			return entry.type;
		}
	}
	axLib::common->Warning("Unknown vertex input type \"%s\". Ignoring.", semantic);
	return ColladaInputType::Invalid;
}

// Sources fill the accessor and data libraries, vertices fill the mesh's shared inputs, and
// primitives are expanded into streams at once. A primitive can therefore only refer to sources
// and vertices that stand before it in the document.
void ColladaParser::ReadMesh(ColladaMesh &mesh) {
	if (IsEmptyElement()) {
		return;
	}
	while (Read()) {
		if (IsStartElement()) {
			bool primitive = false;
			for (const auto &entry : primitiveElements) {
				primitive = primitive || IsElement(entry.element);
			}
			if (IsElement("source")) {
				ReadSource();
			} else if (IsElement("vertices")) {
				ReadVertices(mesh);
			} else if (primitive) {
				ReadIndexData(mesh);
			} else {
				SkipElement();
			}
		} else if (IsEndElement()) {
			if (IsElement("mesh")) {
				return;
			}
			// A closing technique_common is let through; any other end tag at this level means
			// that a child reader stopped at the wrong place.
			if (!IsElement("technique_common")) {
				ReportFatal("Expected end of \"mesh\" element.");
			}
		}
	}
}

void ColladaParser::ReadVertices(ColladaMesh &mesh) {
	// The id is kept because a primitive's VERTEX input names this element instead of a source;
	// ResolveInput compares the two.
	mesh.vertexId = AttributeText(RequireAttribute("id"));
	while (Read()) {
		if (IsStartElement()) {
			if (!IsElement("input")) {
				ReportFatal("Unexpected sub element in tag \"vertices\".");
			}
			ReadInput(mesh.perVertexInputs);
		} else if (IsEndElement()) {
			if (!IsElement("vertices")) {
				ReportFatal("Expected end of \"vertices\" element.");
			}
			return;
		}
	}
}

// Serves both the inputs inside vertices, which are applied to each corner by its vertex index,
// and those of a primitive, which select their own index through the offset.
void ColladaParser::ReadInput(axList<ColladaInput> &inputs) {
	ColladaInput input;
	input.type = InputTypeForSemantic(AttributeText(RequireAttribute("semantic")));
	const char *url = AttributeText(RequireAttribute("source"));
	// Only references within the same document are accepted: "#Cube-normals" is stored as
	// "Cube-normals", while "other.dae#Cube-normals" is fatal.
	if (url[0] != '#') {
		ReportFatalf("Unknown reference format in url \"%s\".", url);
	}
	input.accessorId = url + 1;
	const int offset = FindAttribute("offset");
	// Inputs that share an offset share one index in the p data; a missing offset counts as 0.
	input.offset = offset < 0 ? 0 : AttributeCount(offset, "offset");
	if (input.type == ColladaInputType::Texcoord || input.type == ColladaInputType::Color) {
		const int set = FindAttribute("set");
		if (set >= 0) {
			input.set = axMath::TruncateToInt(AttributeFloat(set));
			if (input.set < 0) {
				ReportFatalf("Invalid index \"%i\" for set attribute", input.set);
			}
		}
	}
	if (input.type != ColladaInputType::Invalid) {
		inputs.Append(input);
	}
	// Moves past the input's end, which the calling loop would otherwise meet as a closing tag it
	// does not expect.
	SkipElement();
}

// Reads one primitive element. The inputs and, for a polylist, the vcount have to come before p,
// because p is expanded with what has been gathered by then. Each p met is handed on separately,
// so an element with several p children adds to the same streams several times.
void ColladaParser::ReadIndexData(ColladaMesh &mesh) {
	const int numPrimitives = AttributeCount(RequireAttribute("count"), "count");
	const int materialAttribute = FindAttribute("material");
	ColladaSubMesh subMesh;
	subMesh.material = materialAttribute < 0 ? "" : AttributeText(materialAttribute);
	subMesh.numFaces = numPrimitives;
	mesh.subMeshes.Append(subMesh);
	// A copy is needed: the reader's own name changes with each node read, and this one is
	// compared with the closing tag at the end.
	const axStr elementName = NodeName();
	ColladaPrimitiveType type = ColladaPrimitiveType::Invalid;
	for (const auto &entry : primitiveElements) {
		if (elementName == entry.element) {
			type = entry.type;
		}
	}
	axList<ColladaInput> perIndexInputs;
	axList<int> vcount;
	bool haveVcount = false;
	while (Read()) {
		if (IsStartElement()) {
			if (IsElement("input")) {
				ReadInput(perIndexInputs);
			} else if (IsElement("vcount")) {
				// An empty element has no closing tag, so ExpectClosing must not run for it.
				// haveVcount stays false, and a polylist with primitives is then refused at its p.
				if (IsEmptyElement()) {
					continue;
				}
				if (numPrimitives != 0) {
					const char *text = GetTextContent();
					const int length = static_cast<int>(std::strlen(text));
					const char *missing = "ColladaParser::ReadIndexData: Expected more values while reading vcount contents.";
					// Each number takes at least one character, so a count above the text length
					// is refused before the list is sized by it.
					if (numPrimitives > length) {
						ReportFatal(missing);
					}
					axLexer lexer(text, length, "vcount", 0);
					vcount.SetGranularity(1);
					vcount.SetNum(numPrimitives);
					for (int i = 0; i < numPrimitives; i++) {
						axToken token;
						if (!lexer.ReadToken(&token)) {
							ReportFatal(missing);
						}
						// The lexer hands out a minus sign as a token of its own, so "-3" takes
						// two reads. The negative value is stored as it is, for the check at p to
						// refuse; a token that is no number counts as 0.
						const bool negative = token == "-" && lexer.ReadToken(&token);
						vcount[i] = token.type == TOKEN_NUMBER ? (negative ? -token.IntValue() : token.IntValue()) : 0;
					}
					haveVcount = true;
				}
				ExpectClosing("vcount");
			} else if (IsElement("p")) {
				if (IsEmptyElement()) {
					continue;
				}
				// ReadPrimitiveData sums these counts and indexes the list once per primitive, so
				// it relies on the list being filled and free of negative entries.
				if (type == ColladaPrimitiveType::PolyList && numPrimitives > 0) {
					bool valid = haveVcount;
					for (int i = 0; i < vcount.Num(); i++) {
						valid = valid && vcount[i] >= 0;
					}
					if (!valid) {
						ReportFatalf("Invalid primitive specification in element \"%s\".", elementName.Text());
					}
				}
				ReadPrimitiveData(mesh, perIndexInputs, numPrimitives, vcount, type, elementName.Text());
			} else {
				ReportFatal("Unexpected sub element in tag \"vertices\".");
			}
		} else if (IsEndElement()) {
			if (!IsElement(elementName.Text())) {
				ReportFatalf("Expected end of \"%s\" element.", elementName.Text());
			}
			return;
		}
	}
}

// Binds an input to its accessor and data array once; the mesh's shared inputs come through here
// again for every p. A VERTEX input has no accessor and keeps a null one, so it must not reach the
// lookup in ExtractVertexData.
void ColladaParser::ResolveInput(ColladaInput &input, const ColladaMesh &mesh) {
	if (input.accessor) {
		return;
	}
	if (input.type == ColladaInputType::Vertex) {
		if (input.accessorId != mesh.vertexId) {
			ReportFatal("Unsupported vertex referencing scheme.");
		}
		return;
	}
	input.accessor = ResolveReference(accessorLibrary, input.accessorId.Text());
	// Several inputs can share an accessor, so its array is looked up only by the first of them.
	if (!input.accessor->data) {
		input.accessor->data = ResolveReference(dataLibrary, input.accessor->source.Text());
	}
}

// Expands indexed primitives: each corner appends its own entry to the streams, so nothing is
// shared between corners. faceSizes tells how many corners a face has, and facePosIndices keeps
// the vertex index each corner had in the document.
void ColladaParser::ReadPrimitiveData(ColladaMesh &mesh, axList<ColladaInput> &perIndexInputs, int numPrimitives,
	const axList<int> &vcount, ColladaPrimitiveType type, const char *elementName) {
	// Counted wide: an offset of 2147483647 makes 2^31 values a point.
	int64_t numOffsets = 1;
	int vertexOffset = -1;
	// One corner takes as many indices as the highest offset plus one: offsets 0, 1 and 2 give 3
	// values a corner.
	for (int i = 0; i < perIndexInputs.Num(); i++) {
		numOffsets = std::max(numOffsets, static_cast<int64_t>(perIndexInputs[i].offset) + 1);
		if (perIndexInputs[i].type == ColladaInputType::Vertex) {
			vertexOffset = perIndexInputs[i].offset;
		}
	}
	// Counts corners, not indices: 2 triangles make 6, which at 3 values a corner is 18 indices.
	// It stays 0 for polygons and fans, whose length only the text tells.
	int64_t expected = 0;
	if (type == ColladaPrimitiveType::Triangles) {
		expected = 3 * static_cast<int64_t>(numPrimitives);
	} else if (type == ColladaPrimitiveType::Lines) {
		expected = 2 * static_cast<int64_t>(numPrimitives);
	} else if (type == ColladaPrimitiveType::PolyList) {
		for (int i = 0; i < vcount.Num(); i++) {
			expected += vcount[i];
		}
	}
	axList<int> indices;
	if (numPrimitives != 0) {
		const char *text = GetTextContent();
		const int length = static_cast<int>(std::strlen(text));
		// Every value takes a character of the text at least: a point of
		// more values, or more values than that, cannot be there.
		if (numOffsets > length || expected > length / numOffsets) {
			ReportFatal("Expected different index count in <p> element.");
		}
		axLexer lexer(text, length, "indices", 0);
		if (expected > 0) {
			// The lexer stops a count the text cannot hold at the text's end.
			for (int64_t i = 0; i < expected * numOffsets; i++) {
				const int value = lexer.ParseInt();
				// A negative index becomes 0, so ExtractVertexData has only the upper bound to
				// check.
				R_ImportAppend(indices, value < 0 ? 0 : value);
			}
		} else {
			// With no known length, a token is read and put back to find the end of the text
			// before each number is parsed. Seven values at 3 a corner leave a remainder and are
			// refused.
			axToken token;
			while (lexer.ReadToken(&token)) {
				lexer.unreadToken(&token);
				const int value = lexer.ParseInt();
				R_ImportAppend(indices, value < 0 ? 0 : value);
			}
			if (indices.Num() % numOffsets != 0) {
				ReportFatal("Expected different index count in <p> element.");
			}
		}
	}
	for (int i = 0; i < mesh.perVertexInputs.Num(); i++) {
		ResolveInput(mesh.perVertexInputs[i], mesh);
	}
	for (int i = 0; i < perIndexInputs.Num(); i++) {
		ResolveInput(perIndexInputs[i], mesh);
	}
	// Here one p is one face, whatever the count attribute says, and its size follows from the
	// indices: 12 values at 3 a corner make 4 points.
	if (type == ColladaPrimitiveType::TriFans || type == ColladaPrimitiveType::Polygon) {
		numPrimitives = 1;
	}
	int64_t position = 0;
	for (int i = 0; i < numPrimitives; i++) {
		int numPoints;
		switch (type) {
		case ColladaPrimitiveType::Triangles: numPoints = 3; break;
		case ColladaPrimitiveType::Lines: numPoints = 2; break;
		case ColladaPrimitiveType::PolyList: numPoints = vcount[i]; break;
		case ColladaPrimitiveType::TriFans:
		case ColladaPrimitiveType::Polygon: numPoints = static_cast<int>(indices.Num() / numOffsets); break;
		default: ReportFatal("Unsupported primitive type.");
		}
		R_ImportAppend(mesh.faceSizes, numPoints);
		// Without a VERTEX input the offset is still -1 and would read in front of the corner's
		// values. A face of no points reads nothing and passes.
		if (numPoints > 0 && vertexOffset < 0) {
			ReportFatalf("Invalid primitive specification in element \"%s\".", elementName);
		}
		for (int p = 0; p < numPoints; p++, position += numOffsets) {
			const int *values = &indices[static_cast<int>(position)];
			// Shared inputs go first, as they usually carry the position: Pad measures against the
			// positions read so far, so an attribute lands at its corner's index only when that
			// position is already in.
			for (int k = 0; k < mesh.perVertexInputs.Num(); k++) {
				ExtractVertexData(mesh.perVertexInputs[k], values[vertexOffset], mesh);
			}
			for (int k = 0; k < perIndexInputs.Num(); k++) {
				ExtractVertexData(perIndexInputs[k], values[perIndexInputs[k].offset], mesh);
			}
			R_ImportAppend(mesh.facePosIndices, values[vertexOffset]);
		}
	}
	// Only texture coordinates are brought to the full length; normals, tangents and colors can
	// remain shorter than the positions.
	while (mesh.texCoords.Num() < mesh.positions.Num()) {
		R_ImportAppend(mesh.texCoords, axVec2(0.0f, 0.0f));
	}
	ExpectClosing("p");
}

void ColladaParser::ExtractVertexData(const ColladaInput &input, int index, ColladaMesh &mesh) {
	if (input.type == ColladaInputType::Vertex) {
		return;
	}
	const ColladaAccessor &accessor = *input.accessor;
	if (index >= accessor.count) {
		ReportFatalf("Invalid data index (%zu/%zu) in primitive specification", static_cast<size_t>(index),
			static_cast<size_t>(accessor.count));
	}
	// Worked out in 64 bits since index times stride can pass the int range. With offset 0 and
	// stride 3, index 2 starts at value 6, and components 0, 1 and 2 read values 6, 7 and 8.
	const int64_t base = accessor.offset + static_cast<int64_t>(index) * accessor.stride;
	float c[4];
	// All four components are fetched and checked, also for types that use only two or three of
	// them.
	for (int k = 0; k < 4; k++) {
		const int64_t at = base + accessor.componentOffset[k];
		if (accessor.data->isStringArray || at >= accessor.data->values.Num()) {
			ReportFatalf("Accessor \"%s\" reads outside its data array.", input.accessorId.Text());
		}
		c[k] = accessor.data->values[static_cast<int>(at)];
	}
	const int numPositions = mesh.positions.Num();
	switch (input.type) {
	case ColladaInputType::Position: R_ImportAppend(mesh.positions, axVec3(c[0], c[1], c[2])); break;
	case ColladaInputType::Normal:
		Pad(mesh.normals, numPositions, axVec3(0.0f, 1.0f, 0.0f));
		R_ImportAppend(mesh.normals, axVec3(c[0], c[1], c[2]));
		break;
	case ColladaInputType::Tangent:
		Pad(mesh.tangents, numPositions, axVec3(1.0f, 0.0f, 0.0f));
		R_ImportAppend(mesh.tangents, axVec3(c[0], c[1], c[2]));
		break;
	case ColladaInputType::Bitangent:
		Pad(mesh.bitangents, numPositions, axVec3(0.0f, 0.0f, 1.0f));
		R_ImportAppend(mesh.bitangents, axVec3(c[0], c[1], c[2]));
		break;
	case ColladaInputType::Texcoord:
		if (input.set != 0) {
			axLib::common->Error("Collada: too many texture coordinate sets. Skipping.");
		}
		Pad(mesh.texCoords, numPositions, axVec2(0.0f, 0.0f));
		// V is turned over, so 0.25 in the document becomes 0.75.
		R_ImportAppend(mesh.texCoords, axVec2(c[0], 1.0f - c[1]));
		break;
	case ColladaInputType::Color:
		if (input.set != 0) {
			axLib::common->Error("Collada: too many vertex color sets. Skipping.");
		}
		// Corners before the first color are filled with opaque black.
		Pad(mesh.colors, numPositions, PackColor(axVec4(0.0f, 0.0f, 0.0f, 1.0f)));
		R_ImportAppend(mesh.colors, PackColor(axVec4(c[0], c[1], c[2], c[3])));
		break;
	default: break;
	}
}
