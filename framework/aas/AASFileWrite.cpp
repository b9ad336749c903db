// The writer of the text form: settings, then every list in order.
#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/aas/AASFileLocal.h"

namespace {

// Writes one reachability as a row, followed for TRAVEL_SPECIAL by a block of its key/value pairs.
// The cast depends on that travel type being set on axReachability_Special objects alone.
void WriteReachability(axFile *fp, const axReachability *reach) {
	fp->WriteFloatString("\t\t%d %d (%f %f %f) (%f %f %f) %d %d", reach->travelType, reach->toAreaNum, reach->start.x,
		reach->start.y, reach->start.z, reach->end.x, reach->end.y, reach->end.z, reach->edgeNum, reach->travelTime);
	if (reach->travelType == TRAVEL_SPECIAL) {
		const axDict &dict = static_cast<const axReachability_Special *>(reach)->dict;
		fp->WriteFloatString("\n\t\t{\n");
		for (int i = 0; i < dict.GetNumKeyVals(); i++) {
			const axKeyValue *kv = dict.GetKeyVal(i);
			fp->WriteFloatString("\t\t\t\"%s\" \"%s\"\n", kv->GetKey().Text(), kv->GetValue().Text());
		}
		fp->WriteFloatString("\t\t}\n");
	}
	fp->WriteFloatString("\n");
}

// Index sections share one row form.
void WriteIndexSection(axFile *fp, const char *keyword, const axList<int> &list) {
	// The count stands before the rows, so a reader can size its list first. A list of 4 and -2
	// gives a count of 2, then "0 ( 4 )" and "1 ( -2 )"; the sign is kept because it holds the
	// direction.
	fp->WriteFloatString("%s %d {\n", keyword, list.Num());
	for (int i = 0; i < list.Num(); i++) {
		fp->WriteFloatString("\t%d ( %d )\n", i, list[i]);
	}
	fp->WriteFloatString("}\n");
}

} // namespace

// Writes the header, the settings and then the lists in a fixed order. Each section is a keyword,
// a count and numbered rows, and placeholder entries are written too, so that row numbers equal
// list indices and the stored references need no translation.
bool axAASFileLocal::Write(const axStr &fileName, uint32_t mapFileCRC) {
	axCommon *common = axLib::common;
	common->Printf("[Write AAS]\n");
	common->Printf("writing %s\n", fileName.Text());
	// The name and checksum are taken over before the file is opened, so they change even if the
	// writing fails.
	name = fileName;
	crc = mapFileCRC;
	axFile *fp = axLib::fileSystem->OpenFileWrite(fileName.Text(), "fs_devpath");
	if (!fp) {
		// The lines below use fp without another test, so they rely on Error not returning.
		common->Error("Error opening %s", fileName.Text());
	}

	fp->WriteFloatString("%s \"%s\"\n\n", AAS_FILEID, AAS_FILEVERSION);
	// Printed unsigned, so a checksum with its top bit set does not turn negative.
	fp->WriteFloatString("%u\n\n", mapFileCRC);
	fp->WriteFloatString("settings\n");
	settings.WriteToFile(fp);

	fp->WriteFloatString("planes %d {\n", planeList.Num());
	for (int i = 0; i < planeList.Num(); i++) {
		const axPlane &plane = planeList[i];
		// The fourth number is what Dist() returns, not a plane member, so a reader has to set the
		// plane from a distance as well.
		fp->WriteFloatString("\t%d ( %f %f %f %f )\n", i, plane.a, plane.b, plane.c, plane.Dist());
	}
	fp->WriteFloatString("}\n");

	fp->WriteFloatString("vertices %d {\n", vertices.Num());
	for (int i = 0; i < vertices.Num(); i++) {
		fp->WriteFloatString("\t%d ( %f %f %f )\n", i, vertices[i].x, vertices[i].y, vertices[i].z);
	}
	fp->WriteFloatString("}\n");

	fp->WriteFloatString("edges %d {\n", edges.Num());
	for (int i = 0; i < edges.Num(); i++) {
		fp->WriteFloatString("\t%d ( %d %d )\n", i, edges[i].vertexNum[0], edges[i].vertexNum[1]);
	}
	fp->WriteFloatString("}\n");

	WriteIndexSection(fp, "edgeIndex", edgeIndex);

	fp->WriteFloatString("faces %d {\n", faces.Num());
	for (int i = 0; i < faces.Num(); i++) {
		const aasFace_t &face = faces[i];
		fp->WriteFloatString("\t%d ( %d %d %d %d %d %d )\n", i, face.planeNum, face.flags, face.areas[0], face.areas[1],
			face.firstEdge, face.numEdges);
	}
	fp->WriteFloatString("}\n");

	WriteIndexSection(fp, "faceIndex", faceIndex);

	fp->WriteFloatString("areas %d {\n", areas.Num());
	for (int i = 0; i < areas.Num(); i++) {
		const aasArea_t &area = areas[i];
		// The number of reachabilities stands on the area's row, ahead of the reachabilities
		// themselves, so the list is walked once to count and again to write.
		int numReach = 0;
		for (const axReachability *reach = area.reach; reach; reach = reach->next) {
			numReach++;
		}
		// The area's center and bounds and the reversed links are not written; FinishAreas and
		// LinkReversedReachabilities produce them from the data that is.
		fp->WriteFloatString("\t%d ( %d %d %d %d %d %d ) %d {\n", i, area.flags, area.contents, area.firstFace,
			area.numFaces, area.cluster, area.clusterAreaNum, numReach);
		for (const axReachability *reach = area.reach; reach; reach = reach->next) {
			WriteReachability(fp, reach);
		}
		fp->WriteFloatString("\t}\n");
	}
	fp->WriteFloatString("}\n");

	fp->WriteFloatString("nodes %d {\n", nodes.Num());
	for (int i = 0; i < nodes.Num(); i++) {
		const aasNode_t &node = nodes[i];
		fp->WriteFloatString("\t%d ( %d %d %d )\n", i, node.planeNum, node.children[0], node.children[1]);
	}
	fp->WriteFloatString("}\n");

	fp->WriteFloatString("portals %d {\n", portals.Num());
	for (int i = 0; i < portals.Num(); i++) {
		const aasPortal_t &portal = portals[i];
		// Both pairs keep their order: clusterAreaNum[0] belongs to clusters[0], and
		// clusterAreaNum[1] to clusters[1].
		fp->WriteFloatString("\t%d ( %d %d %d %d %d )\n", i, portal.areaNum, portal.clusters[0], portal.clusters[1],
			portal.clusterAreaNum[0], portal.clusterAreaNum[1]);
	}
	fp->WriteFloatString("}\n");

	WriteIndexSection(fp, "portalIndex", portalIndex);

	fp->WriteFloatString("clusters %d {\n", clusters.Num());
	for (int i = 0; i < clusters.Num(); i++) {
		const aasCluster_t &cluster = clusters[i];
		fp->WriteFloatString("\t%d ( %d %d %d %d )\n", i, cluster.numAreas, cluster.numReachableAreas,
			cluster.firstPortal, cluster.numPortals);
	}
	fp->WriteFloatString("}\n");

	// A close that fails has kept any old file and said so.
	if (!axLib::fileSystem->CloseFile(fp)) {
		// The close decides the result, so "done." appears only after it has succeeded.
		return false;
	}
	common->Printf("done.\n");
	return true;
}
