// An IQM file's text block and the names looked up in it.
#include "framework/filesystem/File.h"
#include "renderer/formats/IqmModel.h"

// The block is read whole (the loader has checked that it lies inside the
// file) and its strings counted first, so that the table is sized once: a
// block of millions of NULs takes linear time.
int axIqmModel::ReadTexts() {
	const int size = static_cast<int>(header.num_text);
	if (size == 0) {
		return 0;
	}
	texts.Clear();
	texts.SetGranularity(16);
	axList<char> block;
	block.SetNum(size);
	file->Seek(header.ofs_text, FS_FROM_START);
	file->Read(&block[0], size);
	int numEntries = 1;
	for (int p = 0; p < size - 1; p++) {
		numEntries += block[p] == '\0';
	}
	texts.SetNum(numEntries);
	int entry = 0;
	int start = 0;
	for (int p = 0; p < size; p++) {
		if (block[p] != '\0') {
			continue;
		}
		texts[entry].offset = start;
		texts[entry].text.Append(&block[start], p - start);
		entry++;
		start = p + 1;
	}
	if (start < size) {
		texts[entry].offset = start;
		texts[entry].text.Append(&block[start], size - start);
	}
	return texts.Num();
}

// Offsets increase along the table, so the search halves it.
const char *axIqmModel::GetText(uint32_t offset) const {
	int low = 0;
	int high = texts.Num() - 1;
	while (low <= high) {
		const int mid = low + (high - low) / 2;
		const uint32_t at = static_cast<uint32_t>(texts[mid].offset);
		if (at == offset) {
			return texts[mid].text.Text();
		}
		if (at < offset) {
			low = mid + 1;
		} else {
			high = mid - 1;
		}
	}
	return nullptr;
}

const char *axIqmModel::GetAnimName(int index) const {
	if (static_cast<unsigned int>(index) >= static_cast<unsigned int>(anims.Num())) {
		return nullptr;
	}
	return GetText(anims[index].name);
}
