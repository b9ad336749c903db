// The declaration manager's commands: listing and printing by type,
// reloading, touching, and the precache commands.
#include <vector>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclHuffman.h"
#include "framework/decl/DeclManagerLocal.h"
#include "framework/filesystem/File.h"
#include "lib/text/CmdArgs.h"
#include "framework/services/SoundSystem.h"

namespace {

// The words offered when completing the first argument of the list commands; the null ends the
// list. ListType compares only against "all" and "ever", so "current" acts the same as giving no
// argument.
const char *listDeclStrings[] = {"current", "all", "ever", nullptr};

// A command function receives only its arguments, so the declaration type is fixed as a template
// parameter: each type gets its own function that can be stored in the table below.
template <axDeclType type> void ListType_f(const axCmdArgs &args) {
	declManager->ListType(args, type);
}

template <axDeclType type> void PrintType_f(const axCmdArgs &args) {
	declManager->PrintType(args, type);
}

struct axDeclCommand {
	const char *name;
	cmdFunction_t function;
	const char *description;
	completionFunc_t completion;
};

// The type must be a compile-time constant here, since it is a template argument. In the print
// variant it selects both the handler and the names offered for completion, which keeps the two in
// step.
#define AX_LIST_CMD(name, type, text) {name, ListType_f<type>, text, axCmdSystem::CompleteStringList<listDeclStrings>}
#define AX_PRINT_CMD(name, type, text) {name, PrintType_f<type>, text, axCmdSystem::CompleteDeclName<type>}

const axDeclCommand declCommands[] = {
	{"listDecls", axDeclManagerLocal::ListDecls_f, "lists all decls", nullptr},
	{"reloadDecls", axDeclManagerLocal::ReloadDecls_f, "reloads decls", nullptr},
	{"touch", axDeclManagerLocal::TouchDecl_f, "touches a decl", nullptr},
	AX_LIST_CMD("listTables", DECL_TABLE, "lists tables"),
	AX_LIST_CMD("listMaterials", DECL_MATERIAL, "lists materials"),
	AX_LIST_CMD("listSkins", DECL_SKIN, "lists skins"),
	AX_LIST_CMD("listSoundShaders", DECL_SOUND, "lists sound shaders"),
	AX_LIST_CMD("listEntityDefs", DECL_ENTITYDEF, "lists entity defs"),
	AX_LIST_CMD("listFX", DECL_FX, "lists FX systems"),
	AX_LIST_CMD("listParticles", DECL_PARTICLE, "lists particle systems"),
	AX_LIST_CMD("listAF", DECL_AF, "lists articulated figures"),
	AX_LIST_CMD("listPDAs", DECL_PDA, "lists PDAs"),
	AX_LIST_CMD("listEmails", DECL_EMAIL, "lists Emails"),
	AX_LIST_CMD("listVideos", DECL_VIDEO, "lists Videos"),
	AX_LIST_CMD("listAudios", DECL_AUDIO, "lists Audios"),
	AX_PRINT_CMD("printTable", DECL_TABLE, "prints a table"),
	AX_PRINT_CMD("printMaterial", DECL_MATERIAL, "prints a material"),
	AX_PRINT_CMD("printSkin", DECL_SKIN, "prints a skin"),
	AX_PRINT_CMD("printSoundShader", DECL_SOUND, "prints a sound shader"),
	AX_PRINT_CMD("printEntityDef", DECL_ENTITYDEF, "prints an entity def"),
	AX_PRINT_CMD("printFX", DECL_FX, "prints an FX system"),
	AX_PRINT_CMD("printParticle", DECL_PARTICLE, "prints a particle system"),
	AX_PRINT_CMD("printAF", DECL_AF, "prints an articulated figure"),
	AX_PRINT_CMD("printPDA", DECL_PDA, "prints an PDA"),
	AX_PRINT_CMD("printEmail", DECL_EMAIL, "prints an Email"),
	AX_PRINT_CMD("printVideo", DECL_VIDEO, "prints an Video"),
	AX_PRINT_CMD("printAudio", DECL_AUDIO, "prints a Audio"),
	{"listHuffmanFrequencies", axDeclHuffman::ListFrequencies_f, "lists decl text character frequencies", nullptr},
};

#undef AX_LIST_CMD
#undef AX_PRINT_CMD

} // namespace

// Registration and RemoveCommands walk the same table, so an entry added there is both installed
// and taken away without further changes.
void axDeclManagerLocal::RegisterCommands() {
	for (const axDeclCommand &command : declCommands) {
		cmdSystem->AddCommand(command.name, command.function, CMD_FL_SYSTEM, command.description, command.completion);
	}
}

void axDeclManagerLocal::RemoveCommands() {
	for (const axDeclCommand &command : declCommands) {
		cmdSystem->RemoveCommand(command.name);
	}
}

void axDeclManagerLocal::ListType(const axCmdArgs &args, axDeclType type) {
	const char *typeName = GetDeclNameFromType(type);
	const bool all = !axStr::CompareNoCase(args.Argv(1), "all");
	const bool ever = !axStr::CompareNoCase(args.Argv(1), "ever");
	axCommon *out = axLib::common;
	out->Printf("--------------------\n");
	int printed = 0;
	const axList<axDeclLocal *> &decls = linearLists[type];
	for (int i = 0; i < decls.Num(); i++) {
		const axDeclLocal *decl = decls[i];
		// With "all" nothing is skipped. Otherwise unparsed declarations are left out, even with
		// "ever"; that word only lets in parsed or defaulted ones not referenced this level.
		if (!all && (decl->declState == DS_UNPARSED || (!ever && !decl->referencedThisLevel))) {
			continue;
		}
		// The first column is "*" for referenced this level, "." for referenced only earlier and
		// blank for never; the second is "D" for defaulted. A defaulted declaration with index 7
		// in use now starts "*D   7: ".
		out->Printf(decl->referencedThisLevel ? "*" : decl->everReferenced ? "." : " ");
		out->Printf(decl->declState == DS_DEFAULTED ? "D" : " ");
		out->Printf("%4i: ", decl->index);
		// List is called on the parsed object, so a declaration that is unparsed or has no object
		// prints just its name.
		if (decl->declState == DS_UNPARSED || !decl->declObject) {
			out->Printf("%s\n", decl->name.Text());
		} else {
			decl->declObject->List();
		}
		printed++;
	}
	out->Printf("--------------------\n");
	out->Printf("%i of %i %s\n", printed, decls.Num(), typeName);
}

void axDeclManagerLocal::PrintType(const axCmdArgs &args, axDeclType type) {
	axCommon *out = axLib::common;
	if (args.Argc() < 2) {
		out->Printf("USAGE: Print<decl type> <decl name> [type specific parms]\n");
		return;
	}
	const char *typeName = GetDeclNameFromType(type);
	// The lookup is the non-parsing one, so that the state reported below is the one the
	// declaration had before the command, and "Unparsed." can still appear.
	const axDeclLocal *decl = FindTypeWithoutParsing(type, args.Argv(1), false);
	if (!decl) {
		out->Printf("%s '%s' not found.\n", typeName, args.Argv(1));
		return;
	}
	out->Printf("%s %s:\n", typeName, decl->name.Text());
	out->Printf("source: %s:%i\n", decl->GetFileName(), decl->sourceLine);
	out->Printf("----------\n");
	if (decl->compressedText) {
		// One extra byte holds the terminating zero, as the expanded text is printed as a C
		// string. It goes through "%s" because declaration text may itself contain percent signs.
		std::vector<char> text(decl->textLength + 1);
		decl->GetText(text.data());
		out->Printf("%s\n", text.data());
	} else {
		out->Printf("NO SOURCE\n");
	}
	out->Printf("----------\n");
	switch (decl->declState) {
	case DS_UNPARSED:
		out->Printf("Unparsed.\n");
		break;
	case DS_DEFAULTED:
		out->Printf("<DEFAULTED>\n");
		break;
	case DS_PARSED:
		out->Printf("Parsed.\n");
		break;
	}
	// The current level is tested first; everReferenced alone then means that the reference came
	// from an earlier one.
	if (decl->referencedThisLevel) {
		out->Printf("Currently referenced this level.\n");
	} else if (decl->everReferenced) {
		out->Printf("Referenced in a previous level.\n");
	} else {
		out->Printf("Never referenced.\n");
	}
	if (decl->declObject) {
		decl->declObject->Print();
	}
}

void axDeclManagerLocal::ListDecls_f(const axCmdArgs &) {
	const axDeclManagerLocal &manager = declManagerLocal;
	axCommon *out = axLib::common;
	int totalDecls = 0;
	size_t totalStructs = 0;
	for (int type = 0; type < manager.declTypes.Num(); type++) {
		// The table is indexed by type and can hold null entries for types that are not
		// registered; linearLists uses the same index.
		if (!manager.declTypes[type]) {
			continue;
		}
		const axList<axDeclLocal *> &decls = manager.linearLists[type];
		size_t size = 0;
		for (int i = 0; i < decls.Num(); i++) {
			// Each declaration counts its own record, plus its type-specific object when one has
			// been created, so the figure grows as more declarations are parsed.
			size += decls[i]->Size();
			if (decls[i]->declObject) {
				size += decls[i]->declObject->Size();
			}
		}
		// The division drops the remainder, while the total is summed in bytes and divided once at
		// the end. Two types of 1536 bytes each show 1k, yet together give 3KB.
		out->Printf("%4ik %4i %s\n", static_cast<int>(size / 1024), decls.Num(),
			manager.declTypes[type]->typeName.Text());
		totalDecls += decls.Num();
		totalStructs += size;
	}
	int64_t totalText = 0;
	for (int i = 0; i < manager.loadedFiles.Num(); i++) {
		totalText += manager.loadedFiles[i]->fileSize;
	}
	out->Printf("%i total decls is %i decl files\n", totalDecls, manager.loadedFiles.Num());
	out->Printf("%iKB in text, %iKB in structures\n", static_cast<int>(totalText / 1024),
		static_cast<int>(totalStructs / 1024));
}

// Only the word "all" forces every file to be reloaded; any other argument, or none, reloads the
// changed ones.
void axDeclManagerLocal::ReloadDecls_f(const axCmdArgs &args) {
	const bool force = !axStr::CompareNoCase(args.Argv(1), "all");
	axLib::common->Printf(force ? "reloading all decl files:\n" : "reloading changed decl files:\n");
	// Sound is muted for the length of the reload. The two SetMute calls must stay paired: a
	// return placed between them would leave the game silent.
	soundSystem->SetMute(true);
	declManagerLocal.Reload(force);
	soundSystem->SetMute(false);
}

void axDeclManagerLocal::TouchDecl_f(const axCmdArgs &args) {
	axDeclManagerLocal &manager = declManagerLocal;
	axCommon *out = axLib::common;
	// The count includes the command's own name, so "touch <type> <name>" makes three.
	if (args.Argc() != 3) {
		out->Printf("usage: touch <type> <name>\n");
		out->Printf("valid types: ");
		for (int i = 0; i < manager.declTypes.Num(); i++) {
			if (manager.declTypes[i]) {
				out->Printf("%s ", manager.declTypes[i]->typeName.Text());
			}
		}
		out->Printf("\n");
		return;
	}
	const axDeclType type = manager.GetDeclTypeFromName(args.Argv(1));
	// DECL_MAX_TYPES is the answer for an unknown name and not a usable type, so it must be caught
	// before the lookup.
	if (type == DECL_MAX_TYPES) {
		out->Printf("unknown decl type '%s'\n", args.Argv(1));
		return;
	}
	// The lookup is made for its effect on the declaration; the result is used only to report a
	// missing name.
	if (!manager.FindType(type, args.Argv(2), false)) {
		out->Printf("%s '%s' not found\n", manager.GetDeclNameFromType(type), args.Argv(2));
	}
}

// Writes one line for each declaration referenced this level, in the form TouchDecl_f accepts, so
// running the output as commands looks up the same declarations again. Every line also goes to the
// console.
void axDeclManagerLocal::WritePrecacheCommands(axFile *f) {
	for (int type = 0; type < declTypes.Num(); type++) {
		if (!declTypes[type]) {
			continue;
		}
		const axList<axDeclLocal *> &decls = linearLists[type];
		for (int i = 0; i < decls.Num(); i++) {
			if (!decls[i]->referencedThisLevel) {
				continue;
			}
			axStr line;
			axStr::Format(line, "touch %s %s\n", declTypes[type]->typeName.Text(), decls[i]->name.Text());
			axLib::common->Printf("%s", line.Text());
			f->Printf("%s", line.Text());
		}
	}
}
