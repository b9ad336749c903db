// The layouts of the render records: their fields in order at their widths, and plain data.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "renderer/RenderParms.h"
#include "renderer/ViewDef.h"

namespace {

// One field of a record: where it starts and how wide it is.
struct field_t {
	// Spelled by the macro below from the member's own token, so a failed expectation can name the
	// two fields that clash.
	const char *name;
	size_t offset;
	size_t size;
};

// A macro because a member name can't be passed to a function. Both offsetof and
// sizeof(type::member) are worked out at compile time, so no record has to be built.
#define FIELD(type, member) field_t{#member, offsetof(type, member), sizeof(type::member)}

// The fields follow each other in the listed order, none overlapping; the
// saves and the demo stream write them in that order.
void ExpectInOrder(const std::vector<field_t> &fields, size_t recordSize) {
	// Each field is held against the one before it. A 4-byte field at 0 followed by one at 4 or 8
	// passes, while one at 3 overlaps and fails, and so do two swapped fields. Greater-or-equal
	// leaves room for alignment padding, whose size depends on the pointer width.
	for (size_t i = 1; i < fields.size(); i++) {
		EXPECT_GE(fields[i].offset, fields[i - 1].offset + fields[i - 1].size)
			<< fields[i - 1].name << " then " << fields[i].name;
	}
	// The list must not be empty, since back() needs a last field. Less-or-equal allows padding at
	// the end of the record.
	EXPECT_LE(fields.back().offset + fields.back().size, recordSize);
}

// The type has to be given explicitly, as no argument carries it. Trivially copyable lets a record
// be copied as bytes, trivial default construction means no constructor has to run, and standard
// layout is what offsetof in FIELD relies on.
template <typename T>
void ExpectPlainData() {
	EXPECT_TRUE(std::is_trivially_copyable<T>::value);
	EXPECT_TRUE(std::is_trivially_default_constructible<T>::value);
	EXPECT_TRUE(std::is_standard_layout<T>::value);
}

// A field added to one of these records belongs in its list at its place: the order check takes
// the gap left by an unlisted field for padding and passes.
TEST(RenderRecordsTest, TheParameterRecordsKeepTheirFieldsInOrderAtTheirWidths) {
	ExpectInOrder({FIELD(renderEntity_t, hModel), FIELD(renderEntity_t, entityNum), FIELD(renderEntity_t, bodyId),
					  FIELD(renderEntity_t, bounds), FIELD(renderEntity_t, callback),
					  FIELD(renderEntity_t, callbackArgument), FIELD(renderEntity_t, suppressSurfaceInView),
					  FIELD(renderEntity_t, suppressShadowInView), FIELD(renderEntity_t, suppressShadowForLight),
					  FIELD(renderEntity_t, allowSurfaceInView), FIELD(renderEntity_t, origin),
					  FIELD(renderEntity_t, axis), FIELD(renderEntity_t, overrideMaterial),
					  FIELD(renderEntity_t, referenceMaterial), FIELD(renderEntity_t, overrideSkin),
					  FIELD(renderEntity_t, soundEmitter), FIELD(renderEntity_t, shaderParms),
					  FIELD(renderEntity_t, gui), FIELD(renderEntity_t, remoteView), FIELD(renderEntity_t, numJoints),
					  FIELD(renderEntity_t, joints), FIELD(renderEntity_t, depthHackAmount),
					  FIELD(renderEntity_t, noSelfShadow), FIELD(renderEntity_t, noShadow),
					  FIELD(renderEntity_t, noDynamicInteractions), FIELD(renderEntity_t, viewModelDepthHack),
					  FIELD(renderEntity_t, forceUpdate), FIELD(renderEntity_t, timeScaleGroup),
					  FIELD(renderEntity_t, xrayMode)},
		sizeof(renderEntity_t));
	ExpectInOrder({FIELD(renderLight_t, axis), FIELD(renderLight_t, origin), FIELD(renderLight_t, suppressLightInView),
					  FIELD(renderLight_t, allowLightInView), FIELD(renderLight_t, noShadows),
					  FIELD(renderLight_t, noSpecular), FIELD(renderLight_t, pointLight), FIELD(renderLight_t, parallel),
					  FIELD(renderLight_t, lightRadius), FIELD(renderLight_t, lightCenter), FIELD(renderLight_t, target),
					  FIELD(renderLight_t, right), FIELD(renderLight_t, up), FIELD(renderLight_t, start),
					  FIELD(renderLight_t, end), FIELD(renderLight_t, prelightModel), FIELD(renderLight_t, lightNumber),
					  FIELD(renderLight_t, shader), FIELD(renderLight_t, shaderParms),
					  FIELD(renderLight_t, soundEmitter)},
		sizeof(renderLight_t));
	ExpectInOrder({FIELD(renderView_t, viewId), FIELD(renderView_t, x), FIELD(renderView_t, y),
					  FIELD(renderView_t, width), FIELD(renderView_t, height), FIELD(renderView_t, fovX),
					  FIELD(renderView_t, fovY), FIELD(renderView_t, viewOrigin), FIELD(renderView_t, viewAxis),
					  FIELD(renderView_t, quarterNearPlane), FIELD(renderView_t, forceUpdate), FIELD(renderView_t, time),
					  FIELD(renderView_t, shaderParms), FIELD(renderView_t, viewMaterial)},
		sizeof(renderView_t));

	// Integers 32 bits, floats IEEE singles, flags one byte.
	EXPECT_EQ(24u, sizeof(renderEntity_t::bounds));
	// Nine 4-byte floats, a 3 by 3 matrix.
	EXPECT_EQ(36u, sizeof(renderEntity_t::axis));
	EXPECT_EQ(48u, sizeof(renderEntity_t::shaderParms));
	// Counted in pointers rather than bytes, so the check holds for 32-bit and 64-bit builds
	// alike.
	EXPECT_EQ(3 * sizeof(void *), sizeof(renderEntity_t::gui));
	EXPECT_EQ(4u, sizeof(renderEntity_t::xrayMode));
	EXPECT_EQ(1u, sizeof(renderLight_t::parallel));
	EXPECT_EQ(48u, sizeof(renderView_t::shaderParms));
	// With wider pointers the totals grow and alignment adds gaps, so exact sizes are compared for
	// 4-byte pointers and other builds rely on the checks above.
	if (sizeof(void *) == 4) {
		// With 32-bit pointers nothing pads the records but the two bytes
		// after the view's flags.
		EXPECT_EQ(216u, sizeof(renderEntity_t));
		EXPECT_EQ(208u, sizeof(renderLight_t));
		// Traced: five integers 20, two fields of view 8, origin 12, axis 36, two flags 2, padding
		// 2, time 4, parameters 48 and the material pointer 4 make 136.
		EXPECT_EQ(136u, sizeof(renderView_t));
	}
	ExpectPlainData<renderEntity_t>();
	ExpectPlainData<renderLight_t>();
	ExpectPlainData<renderView_t>();
}

// Trivial default construction matters here because the second half views zeroed bytes as a
// viewDef_t without running a constructor. A member with its own constructor or default
// initializer would fail the trait check.
TEST(RenderRecordsTest, TheFrontEndRecordsArePlainDataThatFrameMemoryHoldsCleared) {
	ExpectPlainData<viewDef_t>();
	ExpectPlainData<visibleEntity_t>();
	ExpectPlainData<visibleLight_t>();
	ExpectPlainData<drawSurface_t>();
	ExpectPlainData<axScreenRect>();
	EXPECT_EQ(16u, sizeof(axScreenRect));
	// Coordinates are 16 bits wide, so a field widened to an int fails here as well as in the
	// total above.
	EXPECT_EQ(2u, sizeof(axScreenRect::x1));

	// As a cleared frame allocation leaves it: no mirror, no parent, no
	// world, empty lists.
	alignas(16) unsigned char storage[sizeof(viewDef_t)];
	// The buffer is filled by memset instead of value-initialized, so padding is zero too and the
	// checks below see nothing but the effect of clearing.
	std::memset(storage, 0, sizeof(storage));
	const viewDef_t *view = reinterpret_cast<const viewDef_t *>(storage);
	EXPECT_EQ(0, view->clipPlaneCount);
	// The three flags share one expectation: if any of them reads as true, the whole check fails.
	EXPECT_FALSE(view->subview || view->mirrored || view->xraySubview);
	EXPECT_EQ(nullptr, view->renderWorld);
	EXPECT_EQ(nullptr, view->parentView);
	EXPECT_EQ(nullptr, view->lightList);
	EXPECT_EQ(nullptr, view->entityList);
	EXPECT_EQ(0, view->drawSurfaceCount);
	// worldEntity is embedded in the view, not pointed to, so clearing the view clears its
	// definition pointer as well.
	EXPECT_EQ(nullptr, view->worldEntity.definition);
}

// A field moved within the view has to move in this list too, or the first pair out of order fails
// and names both fields.
TEST(RenderRecordsTest, TheViewKeepsItsFieldsInOrderForTheLockedSurfacesCopy) {
	ExpectInOrder({FIELD(viewDef_t, renderView), FIELD(viewDef_t, projection), FIELD(viewDef_t, worldEntity),
					  FIELD(viewDef_t, renderWorld), FIELD(viewDef_t, timeSeconds), FIELD(viewDef_t, flowOrigin),
					  FIELD(viewDef_t, subview), FIELD(viewDef_t, mirrored), FIELD(viewDef_t, xraySubview),
					  FIELD(viewDef_t, clipPlaneCount), FIELD(viewDef_t, clipPlane), FIELD(viewDef_t, viewport),
					  FIELD(viewDef_t, scissor), FIELD(viewDef_t, parentView), FIELD(viewDef_t, sourceSurface),
					  FIELD(viewDef_t, drawSurfaces), FIELD(viewDef_t, drawSurfaceCount),
					  FIELD(viewDef_t, drawSurfaceCapacity), FIELD(viewDef_t, lightList), FIELD(viewDef_t, entityList),
					  FIELD(viewDef_t, frustumPlanes), FIELD(viewDef_t, frustumVolume), FIELD(viewDef_t, originArea),
					  FIELD(viewDef_t, areaConnected)},
		sizeof(viewDef_t));
	// The array sizes are pinned as element counts, so they hold whatever padding surrounds them.
	EXPECT_EQ(16 * sizeof(float), sizeof(viewDef_t::projection));
	EXPECT_EQ(5 * sizeof(axPlane), sizeof(viewDef_t::frustumPlanes));
	EXPECT_EQ(4 * sizeof(axPlane), sizeof(visibleLight_t::projectionPlanes));
}

} // namespace
