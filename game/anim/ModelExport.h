// axModelExport, the conversion of source art that ".def" files ask for.
#ifndef VORN3_GAME_ANIM_MODELEXPORT_H
#define VORN3_GAME_ANIM_MODELEXPORT_H

#include "lib/core/Str.h"

class axCmdArgs;
class axLexer;
class axParser;

// One conversion of source art into an MD5 mesh, animation or camera by the
// external import library, and the "export" sections of ".def" files that
// list them. Without the library (none ships) every conversion that is not
// up to date reports and writes nothing.
class axModelExport {
public:
	axModelExport() { Reset(); }
	void Reset();

	// Every export section of the declaration file; the conversions that
	// succeeded (an up-to-date or missing source counts).
	int ExportDefFile(const char *filename);
	// Folders are not walked: nothing is exported.
	int ExportDefFolder(const char *folder, const char *extension);
	bool ExportMesh(const char *filename);
	bool ExportAnim(const char *filename);
	// True when the destination is up to date or was produced.
	bool ConvertModel();

	static void LoadImportLibrary();
	static void ShutdownImportLibrary();
	// Set while "reexportmodels" runs: up-to-date destinations convert too.
	static bool exportAll;

	// The options, then the whole command line handed to the library.
	axStr commandLine;
	axStr src;
	axStr dest;
	bool force;

private:
	int ParseExportSection(axParser &parser, const char *declFile);
	bool ParseExportOptions(axLexer &lex);
	bool ExportSingle(const char *kind, const char *extension, const char *filename);
};

// "exportmodels" and "reexportmodels" [def file under "def/"].
void Cmd_ExportModels_f(const axCmdArgs &args);
void Cmd_ReexportModels_f(const axCmdArgs &args);

#endif
