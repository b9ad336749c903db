// The Collada document's libraries read element by element: asset,
// materials, geometries, sources and accessors, nodes and the scene.
#include <irrlicht/irrXML.h>

#include <cstring>
#include <utility>

#include "framework/Common.h"
#include "lib/text/Lexer.h"
#include "renderer/models/import/ColladaParser.h"

namespace {

// Nodes nested deeper than this are refused.
const int MAX_NODE_DEPTH = 256;

// A url's target: the url without its leading '#'.
bool UrlTarget(const char *url, axStr &target) {
	// On failure the target is left untouched and the caller decides how serious that is: "#Cube"
	// gives "Cube", a url to another document gives false.
	if (url[0] != '#') {
		return false;
	}
	target = url + 1;
	return true;
}

}  // namespace

// Runs to the end of the document; ReadLibraries consumes the contents of COLLADA, and other
// top-level elements are skipped with a message.
void ColladaParser::ReadRoot() {
	while (Read()) {
		if (!IsStartElement()) {
			continue;
		}
		if (!IsElement("COLLADA")) {
			axLib::common->Printf("Ignoring global element \"%s\".\n", NodeName());
			SkipElement();
			continue;
		}
		const int version = FindAttribute("version");
		if (version >= 0) {
			const char *text = AttributeText(version);
			// Only the first three characters count, so "1.4.1" is taken as 1.4. A missing or
			// different version leaves the format as it was.
			if (!std::strncmp(text, "1.5", 3)) {
				format = V1_5;
				axLib::common->Printf("Collada schema version is 1.5.n\n");
			} else if (!std::strncmp(text, "1.4", 3)) {
				format = V1_4;
				axLib::common->Printf("Collada schema version is 1.4.n\n");
			} else if (!std::strncmp(text, "1.3", 3)) {
				format = V1_3;
				axLib::common->Printf("Collada schema version is 1.3.n\n");
			}
		}
		ReadLibraries();
	}
}

// Returns at the first end tag it sees, so every branch has to consume its own element up to and
// including the end. Otherwise the rest of the document would be lost.
void ColladaParser::ReadLibraries() {
	while (Read()) {
		if (IsEndElement()) {
			return;
		}
		if (!IsStartElement()) {
			continue;
		}
		if (IsElement("asset")) {
			ReadAsset();
		} else if (IsElement("library_materials")) {
			ReadMaterialLibrary();
		} else if (IsElement("library_geometries")) {
			ReadGeometryLibrary();
		} else if (IsElement("library_visual_scenes")) {
			ReadVisualSceneLibrary();
		} else if (IsElement("library_nodes")) {
			// With no parent node, the nodes below are only entered in nodeLibrary, where they can
			// be found by id.
			ReadNode(nullptr, 0);
		} else if (IsElement("scene")) {
			ReadScene();
		} else {
			SkipElement();
		}
	}
}

void ColladaParser::ReadAsset() {
	if (IsEmptyElement()) {
		return;
	}
	while (Read()) {
		if (IsStartElement()) {
			if (IsElement("unit")) {
				const int meter = FindAttribute("meter");
				unitSize = meter < 0 ? 1.0f : AttributeFloat(meter);
				SkipElement();
			} else if (IsElement("up_axis")) {
				const char *text = GetTextContent();
				// Stores the axis as 0 for X, 1 for Y and 2 for Z; text that is neither X_UP nor
				// Y_UP also gives 2.
				upDirection = !std::strncmp(text, "X_UP", 4) ? 0 : !std::strncmp(text, "Y_UP", 4) ? 1 : 2;
				ExpectClosing("up_axis");
			} else {
				SkipElement();
			}
		} else if (IsEndElement()) {
			if (!IsElement("asset")) {
				ReportFatal("Expected end of \"asset\" element.");
			}
			return;
		}
	}
}

void ColladaParser::ReadMaterialLibrary() {
	if (IsEmptyElement()) {
		return;
	}
	while (Read()) {
		if (IsStartElement()) {
			if (IsElement("material")) {
				// Copied before the reader moves on, as the attribute belongs to the current
				// element.
				const axStr key = AttributeText(RequireAttribute("id"));
				axStr *effect = Keep(ownedMaterials);
				// The library holds the pointer, so the entry can be registered first and filled
				// by ReadMaterial afterwards.
				materialLibrary.Set(key.Text(), effect);
				ReadMaterial(*effect);
			} else {
				SkipElement();
			}
		} else if (IsEndElement()) {
			if (!IsElement("library_materials")) {
				ReportFatal("Expected end of \"library_materials\" element.");
			}
			return;
		}
	}
}

// A material is reduced to the id of its effect. With several instance_effect children the last
// one stays; with none the string is left as it came.
void ColladaParser::ReadMaterial(axStr &effect) {
	while (Read()) {
		if (IsStartElement()) {
			if (IsElement("instance_effect")) {
				if (!UrlTarget(AttributeText(RequireAttribute("url")), effect)) {
					ReportFatal("Unknown reference format");
				}
			}
			// Passes over the whole child, instance_effect included, so that the next end tag at
			// this level is the material's own.
			SkipElement();
		} else if (IsEndElement()) {
			if (!IsElement("material")) {
				ReportFatal("Expected end of \"material\" element.");
			}
			return;
		}
	}
}

void ColladaParser::ReadGeometryLibrary() {
	if (IsEmptyElement()) {
		return;
	}
	while (Read()) {
		if (IsStartElement()) {
			if (IsElement("geometry")) {
				const axStr key = AttributeText(RequireAttribute("id"));
				ColladaMesh *mesh = Keep(ownedMeshes);
				// The mesh is registered before its contents are read, so a geometry without a
				// mesh element still has an entry, with nothing in it.
				meshLibrary.Set(key.Text(), mesh);
				ReadGeometry(*mesh);
			} else {
				SkipElement();
			}
		} else if (IsEndElement()) {
			if (!IsElement("library_geometries")) {
				ReportFatal("Expected end of \"library_geometries\" element.");
			}
			return;
		}
	}
}

void ColladaParser::ReadGeometry(ColladaMesh &mesh) {
	if (IsEmptyElement()) {
		return;
	}
	while (Read()) {
		if (IsStartElement()) {
			if (IsElement("mesh")) {
				ReadMesh(mesh);
			} else {
				SkipElement();
			}
		} else if (IsEndElement()) {
			if (!IsElement("geometry")) {
				ReportFatal("Expected end of \"geometry\" element.");
			}
			return;
		}
	}
}

void ColladaParser::ReadSource() {
	// This id becomes the accessor's key, because inputs name the source and not the accessor
	// within it.
	const axStr sourceKey = AttributeText(RequireAttribute("id"));
	while (Read()) {
		if (IsStartElement()) {
			if (IsElement("float_array") || IsElement("IDREF_array") || IsElement("Name_array")) {
				ReadDataArray();
			} else if (IsElement("technique_common")) {
				// Entered instead of skipped, since the accessor lies inside; its closing tag is
				// accepted below for the same reason.
				continue;
			} else if (IsElement("accessor")) {
				ReadAccessor(sourceKey.Text());
			} else {
				SkipElement();
			}
		} else if (IsEndElement()) {
			if (IsElement("source")) {
				return;
			}
			if (!IsElement("technique_common")) {
				ReportFatal("Expected end of \"source\" element.");
			}
		}
	}
}

// Reads one array into a new entry of dataLibrary, under the array's own id, which accessors refer
// to. Numbers go to values, names and IDREFs to strings; ExtractVertexData refuses to read vertex
// data from the latter.
void ColladaParser::ReadDataArray() {
	const axStr elementName = NodeName();
	const bool isStringArray = elementName == "IDREF_array" || elementName == "Name_array";
	// Whether the element is empty, its id and its count are all taken while the reader still
	// stands on the start tag; fetching the text moves it on.
	const bool isEmpty = IsEmptyElement();
	const axStr key = AttributeText(RequireAttribute("id"));
	const int count = AttributeCount(RequireAttribute("count"), "count");
	const char *content = TryGetTextContent();
	ColladaDataArray *data = Keep(ownedArrays);
	data->isStringArray = isStringArray;
	dataLibrary.Set(key.Text(), data);
	// Without text the array is registered with no values, whatever its count says; an accessor
	// reading from it is then reported by ExtractVertexData.
	if (content) {
		const int length = static_cast<int>(std::strlen(content));
		const char *missing = isStringArray
								  ? "ColladaParser::ReadDataArray: Expected more values while reading IDREF_array contents."
								  : "ColladaParser::ReadDataArray: Expected more values while reading float_array contents.";
		// Every value takes a character: a count beyond the text is refused
		// before anything is made for it.
		if (count > length) {
			ReportFatal(missing);
		}
		axLexer lexer(content, length, elementName.Text(), 0);
		if (isStringArray) {
			data->strings.SetGranularity(1);
			data->strings.SetNum(count);
			axToken token;
			for (int i = 0; i < count; i++) {
				if (!lexer.ReadToken(&token)) {
					ReportFatal(missing);
				}
				data->strings[i] = token;
			}
		} else {
			data->values.SetGranularity(1);
			data->values.SetNum(count);
			for (int i = 0; i < count; i++) {
				bool error = false;
				data->values[i] = lexer.ParseFloat(&error);
				if (error) {
					ReportFatal(missing);
				}
			}
		}
	}
	if (!isEmpty) {
		ExpectClosing(elementName.Text());
	}
}

// Describes how a data array is divided into entries. The array is remembered by id only and
// looked up by ResolveInput when a primitive first needs it.
void ColladaParser::ReadAccessor(const char *sourceKey) {
	const char *url = AttributeText(RequireAttribute("source"));
	axStr target;
	if (!UrlTarget(url, target)) {
		ReportFatalf("Unknown reference format in url \"%s\".", url);
	}
	const int count = AttributeCount(RequireAttribute("count"), "count");
	const int offsetAttribute = FindAttribute("offset");
	// Missing attributes mean offset 0 and stride 1, so entry i begins at value i.
	const int offset = offsetAttribute < 0 ? 0 : AttributeCount(offsetAttribute, "offset");
	const int strideAttribute = FindAttribute("stride");
	const int stride = strideAttribute < 0 ? 1 : AttributeCount(strideAttribute, "stride");
	ColladaAccessor *accessor = Keep(ownedAccessors);
	accessor->count = count;
	accessor->offset = offset;
	accessor->stride = stride;
	accessor->source = target;
	accessorLibrary.Set(sourceKey, accessor);
	while (Read()) {
		if (IsStartElement()) {
			if (!IsElement("param")) {
				ReportFatal("Unexpected sub element in tag \"accessor\".");
			}
			const int nameAttribute = FindAttribute("name");
			const axStr name = nameAttribute < 0 ? "" : AttributeText(nameAttribute);
			// Lists the parameter names that select each component. The spaces make the search
			// match whole names: "S" is looked up as " S " and gives slot 0, while "ST" is not
			// found.
			const struct {
				const char *names;
				int slot;
			} slots[] = {{" X R S U ", 0}, {" Y G T V ", 1}, {" Z B P ", 2}, {" A ", 3}};
			// A name with a space inside, such as "R S", would match across two entries of the
			// list, so it is left out.
			if (name.Length() && name.FindChar(' ') < 0) {
				const axStr word = axStr::FormatRotating(" %s ", name.Text());
				for (const auto &slot : slots) {
					if (std::strstr(slot.names, word.Text())) {
						// params.Num() is the position of the current param, as it is appended
						// only afterwards. X, Y, Z give offsets 0, 1, 2; an unnamed param still
						// takes up a position, so in "unnamed, Y" the Y is at 1.
						accessor->componentOffset[slot.slot] = accessor->params.Num();
					}
				}
			}
			const int typeAttribute = FindAttribute("type");
			if (typeAttribute >= 0) {
				accessor->size += std::strcmp(AttributeText(typeAttribute), "float4x4") == 0 ? 16 : 1;
			}
			accessor->params.Append(name);
			SkipElement();
		} else if (IsEndElement()) {
			if (!IsElement("accessor")) {
				ReportFatal("Expected end of \"accessor\" element.");
			}
			return;
		}
	}
}

void ColladaParser::ReadVisualSceneLibrary() {
	if (IsEmptyElement()) {
		return;
	}
	while (Read()) {
		if (IsStartElement()) {
			if (IsElement("visual_scene")) {
				const axStr key = AttributeText(RequireAttribute("id"));
				const int nameAttribute = FindAttribute("name");
				// A scene is stored as a node without a parent, in the same library as ordinary
				// nodes, which is where ReadScene looks for it.
				ColladaNode *node = Keep(ownedNodes);
				node->name = nameAttribute < 0 ? "unnamed" : AttributeText(nameAttribute);
				node->nodeId = key;
				nodeLibrary.Set(key.Text(), node);
				ReadNode(node, 1);
			} else {
				SkipElement();
			}
		} else if (IsEndElement() && IsElement("library_visual_scenes")) {
			return;
		}
	}
}

// Reads the children of a node, recursing into nested ones, and returns at the first end tag. A
// null node stands for library_nodes: its nodes are registered but get no parent, and elements
// other than nodes are passed over.
void ColladaParser::ReadNode(ColladaNode *node, int depth) {
	if (IsEmptyElement()) {
		return;
	}
	// Bounds the recursion, and with it the stack. Counting starts at 1 for a scene and at 0 for
	// library_nodes, and an empty node returns before the check.
	if (depth > MAX_NODE_DEPTH) {
		ReportFatal("Nodes nested deeper than 256.");
	}
	while (Read()) {
		if (IsEndElement()) {
			return;
		}
		if (!IsStartElement()) {
			continue;
		}
		if (IsElement("node")) {
			ColladaNode *child = Keep(ownedNodes);
			// The attributes have to be read before the recursion moves the reader; a missing one
			// leaves the field at its default.
			for (const auto &field : {std::make_pair("name", &child->name), std::make_pair("id", &child->nodeId),
					 std::make_pair("sid", &child->sid)}) {
				const int attribute = FindAttribute(field.first);
				if (attribute >= 0) {
					*field.second = AttributeText(attribute);
				}
			}
			if (node) {
				node->children.Append(child);
				child->parent = node;
			}
			nodeLibrary.Set(child->nodeId.Text(), child);
			ReadNode(child, depth + 1);
			continue;
		}
		if (!node) {
			continue;
		}
		const struct {
			const char *element;
			ColladaTransformType type;
		} transforms[] = {{"lookat", ColladaTransformType::LookAt}, {"matrix", ColladaTransformType::Matrix},
			{"rotate", ColladaTransformType::Rotate}, {"scale", ColladaTransformType::Scale},
			{"skew", ColladaTransformType::Skew}, {"translate", ColladaTransformType::Translate}};
		bool handled = false;
		// Transforms are appended in document order, which matters because they do not commute: a
		// rotation followed by a translation differs from the reverse.
		for (const auto &transform : transforms) {
			if (IsElement(transform.element)) {
				ReadTransform(*node, transform.type);
				handled = true;
			}
		}
		if (handled) {
			continue;
		}
		// Applies only to nodes without a parent, and the first camera stored is kept.
		if (IsElement("render") && !node->parent && node->primaryCamera.Length() == 0) {
			const int camera = FindAttribute("camera_node");
			if (camera >= 0) {
				const char *url = AttributeText(camera);
				if (!UrlTarget(url, node->primaryCamera)) {
					axLib::common->Error("Collada: Unresolved reference format of camera");
				}
			}
		} else if (IsElement("instance_node")) {
			const int url = FindAttribute("url");
			axStr target;
			if (url >= 0) {
				if (!UrlTarget(AttributeText(url), target)) {
					axLib::common->Error("Collada: Unresolved reference format of node");
				}
				node->nodeInstances.Append(target);
			}
		} else if (IsElement("instance_geometry") || IsElement("instance_controller")) {
			// A controller instance is recorded like a geometry, with its url stored as the mesh
			// id.
			ReadInstanceGeometry(*node);
		} else if (IsElement("instance_light") || IsElement("instance_camera")) {
			const bool light = IsElement("instance_light");
			const int url = FindAttribute("url");
			axStr target;
			// A missing url costs only a warning and the light or camera is not recorded, whereas
			// a url without '#' ends the load.
			if (url < 0) {
				axLib::common->Warning(light ? "Collada: Expected url attribute in <instance_light> element"
											 : "Collada: Expected url attribute in <instance_camera> element");
			} else if (!UrlTarget(AttributeText(url), target)) {
				ReportFatal(light ? "Unknown reference format in <instance_light> element"
								  : "Unknown reference format in <instance_camera> element");
			} else {
				(light ? node->lights : node->cameras).Append(target);
			}
		} else {
			SkipElement();
		}
	}
}

// An empty element adds no transform at all. The sid is read before the text, while the reader is
// still on the start tag.
void ColladaParser::ReadTransform(ColladaNode &node, ColladaTransformType type) {
	if (IsEmptyElement()) {
		return;
	}
	const axStr tagName = NodeName();
	ColladaTransform transform;
	const int sid = FindAttribute("sid");
	if (sid >= 0) {
		transform.sid = AttributeText(sid);
	}
	transform.type = type;
	const char *text = GetTextContent();
	axLexer lexer(text, static_cast<int>(std::strlen(text)), "sid", 0);
	// Indexed by the transform type, so the order has to follow that enumeration: 9 numbers for a
	// lookat, 4 for a rotate, 3 each for translate and scale, 7 for a skew and 16 for a matrix.
	static const int numFloats[] = {9, 4, 3, 3, 7, 16};
	for (int i = 0; i < numFloats[static_cast<int>(type)]; i++) {
		transform.f[i] = lexer.ParseFloat();
	}
	node.transforms.Append(transform);
	ExpectClosing(tagName.Text());
}

void ColladaParser::ReadInstanceGeometry(ColladaNode &node) {
	ColladaMeshInstance instance;
	if (!UrlTarget(AttributeText(RequireAttribute("url")), instance.meshId)) {
		ReportFatal("Unknown reference format");
	}
	if (!IsEmptyElement()) {
		while (Read()) {
			if (IsEndElement()) {
				if (IsElement("instance_geometry") || IsElement("instance_controller")) {
					break;
				}
				// End tags of the wrapping elements around the materials are passed over; only the
				// instance's own end stops the loop.
				continue;
			}
			if (!IsStartElement() || !IsElement("instance_material")) {
				continue;
			}
			// The symbol must be present, but its value is not used: materials are kept in
			// document order.
			RequireAttribute("symbol");
			const char *target = AttributeText(RequireAttribute("target"));
			// Unlike a url, a target without '#' is accepted and stored unchanged.
			instance.materials.Append(target[0] == '#' ? target + 1 : target);
			// An empty instance_material has no end tag, and the bindings loop would run on
			// through the following elements in search of one.
			if (!IsEmptyElement()) {
				ReadInstanceMaterialBindings();
			}
		}
	}
	node.meshes.Append(instance);
}

void ColladaParser::ReadInstanceMaterialBindings() {
	while (Read()) {
		if (IsEndElement()) {
			if (IsElement("instance_material")) {
				return;
			}
			continue;
		}
		if (!IsStartElement()) {
			continue;
		}
		if (IsElement("bind_vertex_input")) {
			// Only the attribute's presence is demanded; its value is not read.
			RequireAttribute("semantic");
			// The bindings are not kept: the semantic is checked for its warning.
			InputTypeForSemantic(AttributeText(RequireAttribute("input_semantic")));
		} else if (IsElement("bind")) {
			axLib::common->Warning("Collada: Found unsupported <bind> element");
		}
	}
}

// Sets rootNode to the scene that is instanced; it stays unset when the element is empty or holds
// no instance_visual_scene.
void ColladaParser::ReadScene() {
	if (IsEmptyElement()) {
		return;
	}
	while (Read()) {
		if (IsEndElement()) {
			return;
		}
		if (!IsStartElement()) {
			continue;
		}
		if (!IsElement("instance_visual_scene")) {
			SkipElement();
			continue;
		}
		if (rootNode) {
			ReportFatal("Invalid scene containing multiple root nodes");
		}
		const char *url = AttributeText(RequireAttribute("url"));
		axStr target;
		if (!UrlTarget(url, target)) {
			ReportFatal("Unknown reference format");
		}
		// Resolved on the spot, so library_visual_scenes has to come before scene in the document;
		// an id not registered by then is fatal.
		ColladaNode **found = nodeLibrary.Get(target.Text());
		if (!found) {
			ReportFatal(axStr::FormatRotating("Unable to resolve visual_scene reference \"%s\".", url));
		}
		rootNode = *found;
	}
}
