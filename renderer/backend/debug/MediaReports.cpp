// The surface area and image duplication reports.
#include "renderer/backend/debug/MediaReports.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/session/Session.h"
#include "lib/core/Str.h"
#include "renderer/image/ImageManager.h"
#include "renderer/image/ImageProgram.h"
#include "renderer/material/Material.h"
#include "renderer/RenderMemory.h"

namespace {

// Backs two console reports that walk whole media lists and print what they find. The area report
// sorts the materials by the figure from this function, which counts a material without references
// as 0, so that stale areas drop out. The duplication report filters images by cheap fields first,
// then loads the source pixels of the remaining candidates and compares them byte for byte. The
// loaded pixels belong to a scoped holder that frees them at the end of each loop step.
float ReportedArea(const axMaterial *material) {
	return material->GetReferenceCount() > 0 ? material->GetSurfaceArea() : 0.0f;
}

// Images made from files alone: no generator, partial copy, cube or
// default pattern.
bool IsFileImage(const axImage *image) {
	return !image->imageGenerator && !image->isPartialImage && image->cubeFiles == CF_2D && !image->isDefaulted;
}

struct loadedPixels_t {
	uint8_t *pic = nullptr;
	int width = 0;
	int height = 0;

	explicit loadedPixels_t(const axImage *image) {
		// On a failed load pic stays null, which the destructor skips and SameAs treats as equal
		// to nothing.
		R_LoadProgramImage(image->imgName.Text(), &pic, &width, &height, nullptr);
	}
	~loadedPixels_t() {
		if (pic) {
			R_StaticFree(pic);
		}
	}
	// A copy would free the same pixels twice.
	loadedPixels_t(const loadedPixels_t &) = delete;
	loadedPixels_t &operator=(const loadedPixels_t &) = delete;

	bool SameAs(const loadedPixels_t &other) const {
		// The size comes first, as memcmp may only run over buffers of equal length. The cast
		// makes the product, at 4 bytes a pixel, a size_t.
		return pic && other.pic && width == other.width && height == other.height &&
			std::memcmp(pic, other.pic, static_cast<size_t>(width) * height * 4) == 0;
	}
};

}

void R_ReportSurfaceAreas_f(const axCmdArgs &) {
	const int count = declManager->GetNumDecls(DECL_MATERIAL);
	std::vector<const axMaterial *> materials;
	materials.reserve(count);
	for (int i = 0; i < count; i++) {
		materials.push_back(declManager->MaterialByIndex(i, false));
	}
	std::sort(materials.begin(), materials.end(), [](const axMaterial *a, const axMaterial *b) {
		const float areaA = ReportedArea(a);
		const float areaB = ReportedArea(b);
		// Equal areas fall back to the name, ignoring case, which keeps the order steady.
		return areaA != areaB ? areaA < areaB : axStr::CompareNoCase(a->GetName(), b->GetName()) < 0;
	});
	for (const axMaterial *material : materials) {
		if (ReportedArea(material) > 0.0f) {
			// 4096 is 64 x 64: an area of 10000 prints as 2, and one under 4096 as 0.
			common->Printf("%7i %s\n", static_cast<int>(material->GetSurfaceArea() / 4096.0f), material->GetName());
		}
	}
}

void R_ReportImageDuplication_f(const axCmdArgs &) {
	common->Printf("Images with duplicated contents:\n");
	const axList<axImage *> &images = imageManager->images;
	int collisions = 0;
	for (int i = 0; i < images.Num(); i++) {
		const axImage *image = images[i];
		if (!IsFileImage(image)) {
			continue;
		}
		const loadedPixels_t pixels(image);
		// Only earlier images are tried, so a pair is met once. The break stops at the first
		// match: three equal images give two collisions, not three.
		for (int j = 0; j < i; j++) {
			const axImage *earlier = images[j];
			if (!IsFileImage(earlier) || earlier->uploadWidth != image->uploadWidth ||
				earlier->uploadHeight != image->uploadHeight || earlier->internalFormat != image->internalFormat ||
				earlier->imgName.CompareNoCase(image->imgName.Text()) == 0) {
				continue;
			}
			const loadedPixels_t other(earlier);
			if (pixels.SameAs(other)) {
				common->Printf("%s == %s\n", image->imgName.Text(), earlier->imgName.Text());
				session->UpdateScreen(true);
				collisions++;
				break;
			}
		}
	}
	common->Printf("%i / %i collisions\n", collisions, images.Num());
}
