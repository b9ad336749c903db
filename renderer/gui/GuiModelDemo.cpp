// The GUI draw model in a render demo.
#include <cstdint>

#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/decl/DeclManager.h"
#include "renderer/material/Material.h"
#include "renderer/gui/GuiModel.h"

namespace {

// More than any frame's 2-D drawing; a count above it is a damaged demo.
constexpr int MAX_DEMO_GUI_ELEMENTS = 1 << 20;

// Bare floats with no count in front, so WriteToDemo and ReadFromDemo must pass the same n for the
// same field.
void WriteVec(axDemoFile *demo, const float *v, int n) {
	for (int i = 0; i < n; i++) {
		demo->WriteFloat(v[i]);
	}
}

void ReadVec(axDemoFile *demo, float *v, int n) {
	for (int i = 0; i < n; i++) {
		demo->ReadFloat(v[i]);
	}
}

// Checks a count before a list is sized by it: 1048576 passes, 1048577 does not. The model is
// emptied before the error, so no half-read lists stay behind.
int ReadCount(axGuiModel *model, axDemoFile *demo, const char *what) {
	int count = 0;
	demo->ReadInt(count);
	if (count < 0 || count > MAX_DEMO_GUI_ELEMENTS) {
		model->Clear();
		common->Error("ReadFromDemo: bad GUI %s count %d in demo %s", what, count, demo->GetName());
	}
	return count;
}

}  // namespace

// The record is three runs, each led by its count: vertices, indexes, batches. Nothing in it names
// a field, so a change of order or type here needs the same change in ReadFromDemo.
void axGuiModel::WriteToDemo(axDemoFile *demo) const {
	demo->WriteInt(verts.Num());
	for (int i = 0; i < verts.Num(); i++) {
		const axDrawVert &v = verts[i];
		WriteVec(demo, v.xyz.ToFloatPtr(), 3);
		WriteVec(demo, v.st.ToFloatPtr(), 2);
		WriteVec(demo, v.normal.ToFloatPtr(), 3);
		WriteVec(demo, v.tangents[0].ToFloatPtr(), 3);
		WriteVec(demo, v.tangents[1].ToFloatPtr(), 3);
		for (unsigned char c : v.color) {
			demo->WriteUnsignedChar(c);
		}
	}
	demo->WriteInt(indexes.Num());
	for (int i = 0; i < indexes.Num(); i++) {
		demo->WriteInt(indexes[i]);
	}
	demo->WriteInt(batches.Num());
	for (int i = 0; i < batches.Num(); i++) {
		const guiDrawBatch_t &b = batches[i];
		// Stands where the material pointer was; readers skip it.
		demo->WriteInt(0);
		WriteVec(demo, b.color, 4);
		demo->WriteInt(b.firstVert);
		demo->WriteInt(b.numVerts);
		demo->WriteInt(b.firstIndex);
		demo->WriteInt(b.numIndexes);
		// A batch without a material still writes a string, because the reader takes one string
		// per batch.
		demo->WriteHashString(b.material ? b.material->GetName() : "");
	}
}

void axGuiModel::ReadFromDemo(axDemoFile *demo) {
	verts.SetNum(ReadCount(this, demo, "vertex"));
	for (int i = 0; i < verts.Num(); i++) {
		axDrawVert &v = verts[i];
		ReadVec(demo, v.xyz.ToFloatPtr(), 3);
		ReadVec(demo, v.st.ToFloatPtr(), 2);
		ReadVec(demo, v.normal.ToFloatPtr(), 3);
		ReadVec(demo, v.tangents[0].ToFloatPtr(), 3);
		ReadVec(demo, v.tangents[1].ToFloatPtr(), 3);
		for (unsigned char &c : v.color) {
			demo->ReadUnsignedChar(c);
		}
	}
	indexes.SetNum(ReadCount(this, demo, "index"));
	for (int i = 0; i < indexes.Num(); i++) {
		int index = 0;
		demo->ReadInt(index);
		indexes[i] = index;
	}
	const int numBatches = ReadCount(this, demo, "batch");
	// The current batch points into the list: kept at its place, or the
	// last batch when the demo has fewer.
	const int current = currentBatch ? static_cast<int>(currentBatch - &batches[0]) : -1;
	// Resizing may move the list, which is why the current batch was turned into an index first.
	batches.SetNum(numBatches);
	bool valid = true;
	for (int i = 0; i < numBatches; i++) {
		guiDrawBatch_t &b = batches[i];
		int placeholder = 0;
		demo->ReadInt(placeholder);
		ReadVec(demo, b.color, 4);
		demo->ReadInt(b.firstVert);
		demo->ReadInt(b.numVerts);
		demo->ReadInt(b.firstIndex);
		demo->ReadInt(b.numIndexes);
		b.material = declManager->FindMaterial(demo->ReadHashString());
		// Subtracting the count keeps the test from overflowing on huge values. With 100 vertices
		// and numVerts 4, firstVert 96 passes and 97 fails.
		if (b.firstVert < 0 || b.numVerts < 0 || b.firstVert > verts.Num() - b.numVerts || b.firstIndex < 0 ||
			b.numIndexes < 0 || b.firstIndex > indexes.Num() - b.numIndexes) {
			valid = false;
			// The index check below would read outside the list for this batch, so it is skipped.
			continue;
		}
		// Indexes count from the batch's own first vertex, as EmitSurface relies on when it copies
		// the batch out.
		for (int j = 0; j < b.numIndexes; j++) {
			const int32_t index = indexes[b.firstIndex + j];
			if (index < 0 || index >= b.numVerts) {
				valid = false;
			}
		}
	}
	if (!valid) {
		Clear();
		common->Error("ReadFromDemo: a GUI batch reaches beyond its vertices or indexes in demo %s", demo->GetName());
	}
	// With the fourth batch current (3) and two batches read, the second becomes current; -1, no
	// current batch, also takes the last.
	if (current >= 0 && current < batches.Num()) {
		currentBatch = &batches[current];
	} else if (batches.Num() > 0) {
		currentBatch = &batches[batches.Num() - 1];
	} else {
		currentBatch = nullptr;
		AdvanceSurf();
	}
}
