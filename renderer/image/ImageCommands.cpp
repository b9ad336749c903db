// The image commands: listing, reloading, cube combining, the memory
// report and the offline compression batch.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/Common.h"
#include "framework/CommonLocal.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/text/CmdArgs.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/ImageManager.h"
#include "renderer/RenderMemory.h"

// The image commands, the image part of the memory report and the batch file
// of offline texture compression.

namespace {

// Implements the console commands and reports that walk the image manager's list, and gathers the
// command lines of offline texture compression. Listing, reloading and the memory report work on
// the images in memory, while cube combining only turns picture files into other picture files.
// The compression batch has an order of calls: StartBuild empties it, AddDDSCommand fills it while
// textures are being written, and FinishBuild writes it out and empties it again. The command list
// and its hash are one shared state and are cleared together.
constexpr double MEGABYTE = 1048576.0;

// Printed above and below the list; the blanks at its start leave room for the "%4i:" index before
// each image.
const char *const LIST_HEADER = "       -w-- -h-- filt -fmt-- wrap  size --name-------\n";

// A name prefix, the title of its class, and the sides an image of that class may have before the
// oversized listing names it.
struct imageClassification_t {
	const char *rootPath;
	const char *type;
	int maxWidth;
	int maxHeight;
};

// The first row whose path begins the name wins; the last matches all.
const imageClassification_t imageClassifications[] = {
	{"models/characters", "Characters", 512, 512},
	{"models/weapons", "Weapons", 512, 512},
	{"models/monsters", "Monsters", 512, 512},
	{"models/mapobjects", "Model Geometry", 512, 512},
	{"models/items", "Items", 512, 512},
	{"models", "Other model textures", 512, 512},
	{"guis/assets", "Guis", 256, 256},
	{"textures", "World Geometry", 256, 256},
	{"", "Other", 256, 256},
};
// Counted from the table, so an added row also enlarges the per-class arrays in ListImages_f.
constexpr int NUM_CLASSIFICATIONS = sizeof(imageClassifications) / sizeof(imageClassifications[0]);

// Compares only as many characters as the row's path has, ignoring case. "models/weapons/axe"
// therefore stops at the weapons row and never reaches the general "models" row, which has to stay
// below the specific ones.
int ClassifyImage(const char *name) {
	for (int i = 0; i < NUM_CLASSIFICATIONS; i++) {
		const char *root = imageClassifications[i].rootPath;
		if (!axStr::CompareNoCaseN(name, root, static_cast<int>(strlen(root)))) {
			return i;
		}
	}
	// The result always lies between 0 and NUM_CLASSIFICATIONS - 1, so the caller can index its
	// arrays with it unchecked.
	return NUM_CLASSIFICATIONS - 1;
}

// Keeps the size measured during filtering, so that sorting, subtotals and class sums all use the
// same figure.
struct sortedImage_t {
	axImage *image;
	int size;
};

// Palette images count as compressed here, so the uncompressed listing leaves them out too.
bool IsCompressedFormat(textureFormat_t format) {
	return format == FMT_DXT1 || format == FMT_DXT1_ALPHA ||
		format == FMT_DXT3 || format == FMT_DXT5 ||
		format == FMT_COLOR_INDEX8;
}

}

// Filters the images first, then prints them at once or, for the sorted kinds, collects them for
// sorting and classifying. At most one option name is accepted, so the filters are not combined
// with each other.
void axImageManager::ListImages_f(const axCmdArgs &args) {
	// Bits, because one name can switch on several steps: classify and oversized must bring SORTED
	// with them, since the classes are filled from the list that only sorting collects.
	enum {
		UNCOMPRESSED = 1 << 0,
		SORTED = 1 << 1,
		PARTIAL = 1 << 2,
		UNLOADED = 1 << 3,
		CACHED = 1 << 4,
		UNCACHED = 1 << 5,
		TAGGED = 1 << 6,
		DUPLICATED = 1 << 7,
		TOUCHED = 1 << 8,
		CLASSIFY = 1 << 9,
		OVERSIZED = 1 << 10,
	};
	static const struct {
		const char *name;
		int options;
	} optionNames[] = {
		{"uncompressed", UNCOMPRESSED}, {"sorted", SORTED}, {"partial", PARTIAL}, {"unloaded", UNLOADED},
		{"cached", CACHED}, {"uncached", UNCACHED}, {"tagged", TAGGED}, {"duplicated", DUPLICATED},
		{"touched", TOUCHED}, {"classify", SORTED | CLASSIFY}, {"oversized", SORTED | CLASSIFY | OVERSIZED},
	};
	// Zero has two readings: without an argument it lists everything, with one it means the name
	// was not recognized and the usage is printed.
	int options = 0;
	if (args.Argc() == 2) {
		for (const auto &option : optionNames) {
			if (!axStr::CompareNoCase(args.Argv(1), option.name)) {
				options = option.options;
				break;
			}
		}
	}
	if (args.Argc() > 2 || (args.Argc() == 2 && !options)) {
		axLib::common->Printf("usage: listImages [ sorted | partial | unloaded | cached | uncached | tagged | "
							  "duplicated | touched | classify | showOverSized ]\n");
		return;
	}
	const bool uncompressedOnly = options & UNCOMPRESSED, sorted = options & SORTED, partial = options & PARTIAL;
	const bool unloaded = options & UNLOADED, cached = options & CACHED, uncached = options & UNCACHED;
	const bool tagged = options & TAGGED, duplicated = options & DUPLICATED, touched = options & TOUCHED;
	const bool classify = options & CLASSIFY, overSized = options & OVERSIZED;

	axLib::common->Printf("\n%s", LIST_HEADER);
	axList<axImage *> &images = imageManager->images;
	std::vector<sortedImage_t> listed;
	int totalSize = 0;
	int count = 0;
	for (int i = 0; i < images.Num(); i++) {
		axImage *image = images[i];
		if (uncompressedOnly && IsCompressedFormat(image->internalFormat)) {
			continue;
		}
		// A textureId of -1 marks an image without a texture. Cached and uncached both need a
		// partial image and differ in whether the full image has its texture.
		if ((tagged && image->classification != 1) || (unloaded && image->textureId != -1) ||
			(partial && !image->isPartialImage) || (cached && (!image->partialImage || image->textureId == -1)) ||
			(uncached && (!image->partialImage || image->textureId != -1))) {
			continue;
		}
		// Looks only at later entries, so the last image of a name is not listed: of three with
		// one name, the first two appear.
		if (duplicated) {
			int j = i + 1;
			while (j < images.Num() && images[j]->imgName.CompareNoCase(image->imgName.Text())) {
				j++;
			}
			if (j == images.Num()) {
				continue;
			}
		}
		if (touched) {
			if (!image->bindCount) {
				continue;
			}
			// Listing touched images resets them, so the next touched listing shows only those
			// whose count has risen since.
			image->bindCount = 0;
		}
		const int size = image->StorageSize();
		totalSize += size;
		if (sorted) {
			listed.push_back({image, size});
		} else {
			axLib::common->Printf("%4i:", i);
			image->Print();
		}
		count++;
	}

	if (sorted) {
		// Largest first, equal sizes by name, and the list order where both agree.
		std::stable_sort(listed.begin(), listed.end(), [](const sortedImage_t &a, const sortedImage_t &b) {
			if (a.size != b.size) {
				return a.size > b.size;
			}
			return a.image->imgName.CompareNoCase(b.image->imgName.Text()) < 0;
		});
		int partialSize = 0;
		for (size_t i = 0; i < listed.size(); i++) {
			axLib::common->Printf("%4i:", static_cast<int>(i));
			listed[i].image->Print();
			partialSize += listed[i].size;
			// A subtotal after each ten rows shows how much the largest images take: after row 9
			// it is the sum of the ten largest against the total.
			if ((i + 1) % 10 == 0) {
				axLib::common->Printf("-------- %5.1f of %5.1f megs --------\n", partialSize / MEGABYTE,
					totalSize / MEGABYTE);
			}
		}
	}

	axLib::common->Printf("%s", LIST_HEADER);
	axLib::common->Printf(" %i images (%i total)\n", count, images.Num());
	axLib::common->Printf(" %5.1f total megabytes of images\n\n\n", totalSize / MEGABYTE);

	if (classify) {
		// The entries come from the sorted list, so each class is ordered from largest to smallest
		// as well.
		std::vector<sortedImage_t> classes[NUM_CLASSIFICATIONS];
		int classSizes[NUM_CLASSIFICATIONS] = {};
		for (const sortedImage_t &entry : listed) {
			const int c = ClassifyImage(entry.image->imgName.Text());
			classes[c].push_back(entry);
			classSizes[c] += entry.size;
		}
		for (int c = 0; c < NUM_CLASSIFICATIONS; c++) {
			const imageClassification_t &row = imageClassifications[c];
			axLib::common->Printf(" Classification %s contains %i images using %5.1f megabytes\n", row.type,
				static_cast<int>(classes[c].size()), classSizes[c] / MEGABYTE);
			if (!overSized) {
				continue;
			}
			axLib::common->Printf("  The following images may be oversized\n");
			for (const sortedImage_t &entry : classes[c]) {
				// Both sides must exceed the limit. With 256 x 256 allowed, 512 x 512 is named but
				// 1024 x 256 is not.
				if (entry.image->uploadWidth > row.maxWidth && entry.image->uploadHeight > row.maxHeight) {
					axLib::common->Printf("    ");
					entry.image->Print();
					axLib::common->Printf("\n");
				}
			}
		}
	}
}

// The callback and the filter change run before the argument is examined, so they take place even
// if only the usage is printed.
void axImageManager::ReloadImages_f(const axCmdArgs &args) {
	// Another module (an editor) may want to know first.
	if (com_reloadImagesCallback) {
		com_reloadImagesCallback(com_reloadImagesArg, args);
	}
	imageManager->ChangeTextureFilter();

	// No argument passes false for both, "all" sets only the second argument of Reload, and
	// "reload" sets both.
	bool all = false;
	bool checkPrecompressed = false;
	if (args.Argc() == 2) {
		if (!axStr::CompareNoCase(args.Argv(1), "all")) {
			all = true;
		} else if (!axStr::CompareNoCase(args.Argv(1), "reload")) {
			all = true;
			checkPrecompressed = true;
		} else {
			axLib::common->Printf("USAGE: reloadImages <all>\n");
			return;
		}
	}
	axList<axImage *> &images = imageManager->images;
	for (int i = 0; i < images.Num(); i++) {
		images[i]->Reload(checkPrecompressed, all);
	}
}

// Joins six face pictures per frame into one strip, starting at frame 0001 and ending at the first
// frame with a missing or unfit face. A gap in the numbering therefore ends the run.
void axImageManager::CombineCubeImages_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		axLib::common->Printf("usage: combineCubeImages <baseName>\n");
		axLib::common->Printf(" combines basename[1-6][0001-9999].tga to basenameCM[0001-9999].tga\n");
		axLib::common->Printf(" 1: forward 2:right 3:back 4:left 5:up 6:down\n");
		return;
	}
	const char *baseName = args.Argv(1);
	// Every way out of the loop below passes the call that turns this off again, so leave the loop
	// with break, not return.
	axLib::common->SetRefreshOnPrint(true);

	// Faces forward, back, left, right, up, down come from these file numbers.
	static const int fileNumbers[6] = {1, 3, 4, 2, 5, 6};
	for (int frame = 1; frame < 10000; frame++) {
		// Cleared for each frame, so that the cleanup can tell loaded faces from those never
		// reached.
		uint8_t *pics[6] = {};
		int width = 0;
		int height = 0;
		int size = 0;
		int side = 0;
		for (; side < 6; side++) {
			char name[MAX_IMAGE_NAME];
			axStr::snPrintf(name, sizeof(name), "%s%i%04i.tga", baseName, fileNumbers[side], frame);
			axLib::common->Printf("reading %s\n", name);
			R_LoadImageFile(name, &pics[side], &width, &height, nullptr, true);
			if (!pics[side]) {
				axLib::common->Printf("not found.\n");
				break;
			}
			// The faces are turned and stacked as one set of equal squares.
			if (width != height || (side && width != size)) {
				axLib::common->Printf("%s is not a square of the first face's size.\n", name);
				break;
			}
			size = width;
		}
		// An incomplete frame ends the command. The faces already loaded, including one refused
		// for its size, are freed first.
		if (side != 6) {
			for (uint8_t *pic : pics) {
				if (pic) {
					R_StaticFree(pic);
				}
			}
			break;
		}
		R_CameraPicturesToCubeFaces(pics, size);

		// Four bytes a pixel: faces of 256 x 256 take 262144 bytes each and the strip 1572864.
		// Since each face is one unbroken block, the result is a picture one face wide and six
		// high.
		const int faceBytes = size * size * 4;
		uint8_t *combined = static_cast<uint8_t *>(R_StaticAlloc(faceBytes * 6));
		for (int i = 0; i < 6; i++) {
			memcpy(combined + i * faceBytes, pics[i], faceBytes);
			R_StaticFree(pics[i]);
		}
		char name[MAX_IMAGE_NAME];
		axStr::snPrintf(name, sizeof(name), "%sCM%04i.tga", baseName, frame);
		axLib::common->Printf("writing %s\n", name);
		R_WriteTGA(name, combined, size, size * 6);
		R_StaticFree(combined);
	}
	axLib::common->SetRefreshOnPrint(false);
}

// Leaves info->imageBytes as it was when the report file cannot be opened.
void axImageManager::PrintMemInfo(axMemInfo *info) {
	axFile *f = axLib::fileSystem->OpenFileWrite((info->mapName + "_images.txt").Text());
	if (!f) {
		return;
	}
	const int count = images.Num();
	// Indices are sorted instead of the images, so the manager's own list keeps its order.
	std::vector<int> sortIndex(count);
	for (int i = 0; i < count; i++) {
		sortIndex[i] = i;
	}
	// Puts the largest remaining size at place i on each pass. Sizes 10, 30, 20 give the order 1,
	// 0, 2 after the first pass and 1, 2, 0 after the second.
	for (int i = 0; i < count - 1; i++) {
		for (int j = i + 1; j < count; j++) {
			if (images[sortIndex[i]]->StorageSize() < images[sortIndex[j]]->StorageSize()) {
				std::swap(sortIndex[i], sortIndex[j]);
			}
		}
	}
	int total = 0;
	for (int i = 0; i < count; i++) {
		const axImage *image = images[sortIndex[i]];
		const int size = image->StorageSize();
		total += size;
		f->Printf("%s %3i %s\n", axStr::FormatNumber(size).Text(), image->references, image->imgName.Text());
	}
	info->imageBytes = total;
	f->Printf("\nTotal image bytes allocated: %s\n", axStr::FormatNumber(total).Text());
	axLib::fileSystem->CloseFile(f);
}

// Null and empty commands are ignored, and a command already present, ignoring case, is not added
// again. The hash narrows the search to commands with the same key.
void axImageManager::AddDDSCommand(const char *cmd) {
	if (!cmd || !cmd[0]) {
		return;
	}
	const int key = ddsHash.GenerateKey(cmd, false);
	for (int i = ddsHash.First(key); i != -1; i = ddsHash.Next(i)) {
		if (!ddsList[i].CompareNoCase(cmd)) {
			return;
		}
	}
	// The hash stores the command's index in ddsList, which is why the two must be cleared
	// together.
	ddsHash.Add(key, ddsList.Append(cmd));
}

void axImageManager::StartBuild() {
	ddsList.Clear();
	ddsHash.Free();
}

// With false, writes the collected commands to makedds.bat. With true, discards them, reads
// makedds.bat back and writes its distinct lines to makedds2.bat.
void axImageManager::FinishBuild(bool removeDuplicates) {
	if (removeDuplicates) {
		ddsList.Clear();
		char *buffer = nullptr;
		axLib::fileSystem->ReadFile("makedds.bat", reinterpret_cast<void **>(&buffer));
		if (buffer) {
			// Each line keeps its end; an unended last line is dropped. The
			// file's "\r\n" ends become "\n", as written by AddDDSCommand, so
			// that the rewrite below does not double the carriage returns.
			const char *line = buffer;
			for (const char *end = strchr(line, '\n'); end; end = strchr(line, '\n')) {
				const int length = static_cast<int>(end - line);
				axStr text;
				// The length test comes first so that an empty first line does not read the byte
				// before the buffer. "a\r\n" has length 2 and is kept as "a\n".
				text.Append(line, length > 0 && end[-1] == '\r' ? length - 1 : length);
				text.Append('\n');
				bool present = false;
				for (int i = 0; i < ddsList.Num() && !present; i++) {
					// An exact comparison, unlike the one in AddDDSCommand, made along the whole
					// list because the hash is not filled here.
					present = ddsList[i] == text;
				}
				if (!present) {
					ddsList.Append(text);
				}
				line = end + 1;
			}
			axLib::fileSystem->FreeFile(buffer);
		}
	}
	axFile *f = axLib::fileSystem->OpenFileWrite(removeDuplicates ? "makedds2.bat" : "makedds.bat");
	if (f) {
		const int n = ddsList.Num();
		for (int i = 0; i < n; i++) {
			f->Printf("%s", ddsList[i].Text());
			// Each command already ends its line, so the message gets a line of its own. The
			// second of four prints 50.0 percent.
			f->Printf("@echo Finished compressing %d of %d.  %.1f percent done.\n", i + 1, n,
				(i + 1) * (100.0 / n));
		}
		axLib::fileSystem->CloseFile(f);
	}
	// Emptied even if the file could not be opened, so nothing carries over into the next build.
	ddsList.Clear();
	ddsHash.Free();
}
