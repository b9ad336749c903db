// The player's PDA: the PDAs it collects, the screen that lists them with
// their e-mails, audio logs and the player's video discs, and what is
// recorded on it (e-mails and the security clearance).
#include "game/entities/player/Player.h"

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclPDA.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Dict.h"
#include "lib/text/LangDict.h"

namespace {

// These are how many rows are blanked before a list is filled. A list that grew longer than its
// limit could leave old entries showing in the rows past it.
const int PDA_ROWS = 64;
const int PDA_LIST_ROWS = 128;
const int INVENTORY_ROWS = 20;
// The picture of the video and audio panels when nothing is selected.
const char *const NO_MEDIA_IMAGE = "sound/vo/video/welcome.tga";
// The personal PDA a pickup without a name gives.
const char *const PERSONAL_PDA = "personal";

// Callers that pass false test the result for null, while those that pass true use it directly.
const axDeclPDA *FindPda(const char *name, bool makeDefault) {
	return static_cast<const axDeclPDA *>(declManager->FindType(DECL_PDA, name, makeDefault));
}

// The row of a list that shows PDA number n of count: the first on top, the others newest first.
int PdaRow(int n, int count) {
	// The mapping is its own inverse, so UpdatePdaInfo uses it both from row to number and back.
	// With 4 PDAs, numbers 0, 1, 2, 3 sit in rows 0, 3, 2, 1. The argument must lie in 0 to count
	// - 1.
	return n <= 0 ? n : count - n;
}

void ClearRows(axUserInterface *gui, const char *listName, int rows) {
	for (int i = 0; i < rows; i++) {
		gui->SetStateString(axStr::FormatRotating("%s_item_%i", listName, i), "");
	}
}

// The list's selection read from the GUI.
int Selection(const axUserInterface *gui, const char *listName, const char *defaultText) {
	return gui->GetStateInt(axStr::FormatRotating("%s_sel_0", listName), defaultText);
}

}

// The first PDA collected stands for the player's own: new e-mails and clearances go to it,
// whichever one is selected on the screen.
const axDeclPDA *axPlayer::GetPda() const {
	if (!inventory.pdas.Num()) {
		return nullptr;
	}
	return FindPda(inventory.pdas[0].Text(), true);
}

// Null covers both an index outside the collection, which a selection read from the GUI may be,
// and a video without a declaration. Callers have to test for it.
const axDeclVideo *axPlayer::GetVideo(int index) const {
	if (index < 0 || index >= inventory.videos.Num()) {
		return nullptr;
	}
	return static_cast<const axDeclVideo *>(declManager->FindType(DECL_VIDEO, inventory.videos[index].Text(), false));
}

void axPlayer::GivePDA(const char *pdaName, const axDict *item) {
	if (gameLocal.isMultiplayer && spectating) {
		return;
	}
	if (item) {
		const char *security = item->GetString("inv_name");
		// The item's "inv_name" is what gets recorded here, once per distinct name.
		if (inventory.pdaSecurity.FindIndex(security) == -1) {
			inventory.pdaSecurity.Append(security);
		}
	}
	if (!pdaName || !pdaName[0]) {
		pdaName = PERSONAL_PDA;
	}
	const axDeclPDA *pda = FindPda(pdaName, true);
	// Must be taken before the append below, after which the list is no longer empty.
	const bool first = inventory.pdas.Num() == 0;
	if (inventory.pdas.FindIndex(pdaName) == -1) {
		inventory.pdas.Append(pdaName);
	}
	// Videos are copied into the player's own collection without duplicates, so they are watched
	// from the first PDA and not from the one that brought them.
	for (int i = 0; i < pda->VideoCount(); i++) {
		const axDeclVideo *video = pda->VideoAt(i);
		if (video && inventory.videos.FindIndex(video->GetName()) == -1) {
			inventory.videos.Append(video->GetName());
		}
	}
	if (first) {
		// The e-mails that came before any PDA wait in the inventory for the first one.
		if (gameLocal.framenum > 10) {
			// Dropping comes before the waiting e-mails are appended; the other way round it would
			// throw them out again.
			pda->DropAddedEmailsAndVideos();
		}
		for (const axStr &email : inventory.emails) {
			pda->AppendEmail(email.Text(), true);
		}
	}
	if (gameLocal.framenum <= 10) {
		// Nothing is announced while the level loads.
		return;
	}
	if (hud) {
		// RemoveColors edits the text in place, so it works on a copy and the declaration keeps
		// its colours for the PDA list. The length is tested first because an empty name has no
		// first character to point at.
		axStr shown = pda->name;
		if (shown.Length()) {
			axStr::RemoveColors(&shown[0]);
		}
		hud->SetStateString("pda", "1");
		hud->SetStateString("pda_text", shown.Text());
		hud->SetStateString("pda_security", pda->security.Length() ? "1" : "0");
		hud->HandleNamedEvent("pdaPickup");
	}
	if (inventory.pdas.Num() == 1) {
		if (!pdaOpen) {
			TogglePDA();
		}
		if (pdaGui) {
			pdaGui->HandleNamedEvent("showPDATip");
		}
	} else if (pda->VideoCount() && hud) {
		hud->HandleNamedEvent("videoPickup");
	}
}

// The inventory keeps the name even when a PDA is there to take the e-mail. The HUD notice appears
// in both cases.
void axPlayer::GiveEmail(const char *emailName) {
	if (!emailName || !emailName[0]) {
		return;
	}
	if (inventory.emails.FindIndex(emailName) == -1) {
		inventory.emails.Append(emailName);
	}
	// Without a PDA the e-mail waits in the inventory for the first one.
	if (const axDeclPDA *pda = GetPda()) {
		pda->AppendEmail(emailName, true);
	}
	if (hud) {
		hud->HandleNamedEvent("emailPickup");
	}
}

// The clearance replaces the one on the first PDA. Without a PDA nothing is stored, though the HUD
// still shows the notice.
void axPlayer::GiveSecurity(const char *security) {
	if (const axDeclPDA *pda = GetPda()) {
		pda->ReplaceSecurity(security);
	}
	if (hud) {
		hud->SetStateString("pda_security", "1");
		hud->HandleNamedEvent("securityPickup");
	}
}

// Opening copies the inventory and the saved selections into the GUI; closing reads the selections
// back, so the screen reopens where it was left. Without a GUI or any PDA it does nothing, and
// pdaOpen keeps its value.
void axPlayer::TogglePDA() {
	if (!pdaGui || !inventory.pdas.Num()) {
		return;
	}
	if (!pdaOpen) {
		pdaGui->SetStateInt("inv_count", inventory.items.Num());
		for (int i = 0; i < INVENTORY_ROWS; i++) {
			pdaGui->SetStateString(axStr::FormatRotating("inv_name_%i", i), "");
			pdaGui->SetStateString(axStr::FormatRotating("inv_icon_%i", i), "");
			pdaGui->SetStateString(axStr::FormatRotating("inv_text_%i", i), "");
		}
		for (int i = 0; i < inventory.items.Num(); i++) {
			const axDict *item = inventory.items[i];
			// PDAs are listed elsewhere, so such an item is passed over, but its row stays blank
			// because rows follow the inventory index. With a PDA as item 1 of three, rows 0 and 2
			// are filled and "inv_count" is still 3.
			if (item->GetInt("inv_pda", "0")) {
				continue;
			}
			pdaGui->SetStateString(axStr::FormatRotating("inv_name_%i", i), item->GetString("inv_name"));
			pdaGui->SetStateString(axStr::FormatRotating("inv_icon_%i", i), item->GetString("inv_icon"));
			pdaGui->SetStateString(axStr::FormatRotating("inv_text_%i", i), item->GetString("inv_text"));
			if (const axKeyValue *id = item->MatchPrefix("inv_id")) {
				pdaGui->SetStateString(axStr::FormatRotating("inv_id_%i", i), id->GetValue().Text());
			}
		}
		for (int slot = 0; slot < axInventory::MAX_WEAPONS; slot++) {
			// A slot counts as owned only if its bit is set and the player's definition also names
			// a weapon for it.
			const bool owned = (inventory.weaponBits & (1 << slot)) &&
				spawnArgs.GetString(axStr::FormatRotating("def_weapon%d", slot))[0];
			pdaGui->SetStateInt(axStr::FormatRotating("weapon%d", slot), owned ? 1 : 0);
		}
		// The selections have to be in the GUI before UpdatePdaInfo runs, since it reads them from
		// there and not from the inventory.
		pdaGui->SetStateInt("listPDA_sel_0", inventory.selPDA);
		pdaGui->SetStateInt("listPDAVideo_sel_0", inventory.selVideo);
		pdaGui->SetStateInt("listPDAAudio_sel_0", inventory.selAudio);
		pdaGui->SetStateInt("listPDAEmail_sel_0", inventory.selEmail);
		UpdatePdaInfo(false);
		RefreshObjectiveList();
		pdaGui->Activate(true, gameLocal.time);
		if (hud) {
			hud->HandleNamedEvent("pdaPickupHide");
			hud->HandleNamedEvent("videoPickupHide");
		}
	} else {
		inventory.selPDA = Selection(pdaGui, "listPDA", "0");
		inventory.selVideo = Selection(pdaGui, "listPDAVideo", "0");
		inventory.selAudio = Selection(pdaGui, "listPDAAudio", "0");
		inventory.selEmail = Selection(pdaGui, "listPDAEmail", "0");
		pdaGui->Activate(false, gameLocal.time);
	}
	pdaOpen = !pdaOpen;
}

// Rebuilds the whole screen from the GUI's current selections. With reselect the video, e-mail and
// audio selections go back to the top, since an old row number means nothing in another PDA's
// lists, and the event for the player's own or another PDA is sent.
void axPlayer::UpdatePdaInfo(bool reselect) {
	if (!pdaGui) {
		return;
	}
	const int count = inventory.pdas.Num();
	int row = Selection(pdaGui, "listPDA", "0");
	if (row == -1) {
		row = 0;
	}
	if (reselect) {
		pdaGui->SetStateInt("listPDAVideo_sel_0", 0);
		pdaGui->SetStateInt("listPDAEmail_sel_0", 0);
		pdaGui->SetStateInt("listPDAAudio_sel_0", 0);
	}
	// A row outside the list (a GUI or a save may hold any number) selects no PDA.
	const int selected = (row < 0 || row >= count) ? -1 : PdaRow(row, count);
	// Each element of pdasViewed holds 32 flags: PDA 37 is element 37 >> 5 = 1, bit 37 & 31 = 5.
	// The shift is done on an unsigned 1 so that bit 31 can be used too. PDAs beyond the array are
	// simply not marked.
	if (selected >= 0 && selected < axInventory::MAX_PDAS_VIEWED * 32) {
		inventory.pdasViewed[selected >> 5] |= static_cast<int>(1u << (selected & 31));
	}
	// Emptied first, so that a selection without audio or video leaves none from the previous PDA
	// behind.
	pdaAudio = "";
	pdaVideo = "";
	pdaVideoWave = "";
	ClearRows(pdaGui, "listPDA", PDA_ROWS);
	ClearRows(pdaGui, "listPDAVideo", PDA_LIST_ROWS);
	ClearRows(pdaGui, "listPDAAudio", PDA_LIST_ROWS);
	ClearRows(pdaGui, "listPDAEmail", PDA_LIST_ROWS);
	ClearRows(pdaGui, "listPDASecurity", PDA_LIST_ROWS);
	for (int j = 0; j < count; j++) {
		const axDeclPDA *pda = FindPda(inventory.pdas[j].Text(), false);
		if (!pda) {
			continue;
		}
		const bool viewed = j < axInventory::MAX_PDAS_VIEWED * 32 &&
			(static_cast<unsigned>(inventory.pdasViewed[j >> 5]) & (1u << (j & 31)));
		// PDAs already viewed get a colour code in front, except the selected one. The text may
		// still lie in FormatRotating's storage when the next line calls it again for the key, so
		// both results must stay valid together.
		const char *rowText = (j != selected && viewed) ? axStr::FormatRotating("^8%s", pda->name.Text())
														: pda->name.Text();
		pdaGui->SetStateString(axStr::FormatRotating("listPDA_item_%i", PdaRow(j, count)), rowText);
		if (j == selected) {
			pdaGui->SetStateString("PDASecurityClearance",
				pda->security.Length() ? pda->security.Text()
									   : axLib::common->GetLanguageDict()->GetString("#str_00066"));
		} else if (selected == 0 && pda->security.Length()) {
			// While the first PDA is selected, the clearance of any later one overwrites its own,
			// and the last in the list wins: with clearances none, A, none, B the screen shows B.
			pdaGui->SetStateString("PDASecurityClearance", pda->security.Text());
		}
		if (j != selected) {
			continue;
		}
		pdaGui->SetStateString("pda_icon", pda->icon.Text());
		pdaGui->SetStateString("pda_id", pda->id.Text());
		pdaGui->SetStateString("pda_title", pda->title.Text());
		// Number 0 is treated as the player's own: location from the HUD, name from the player's
		// settings, and the video list. The others show their declared owner and post, and audio
		// logs in place of videos.
		if (j == 0) {
			if (reselect || !inventory.pdaOpened) {
				pdaGui->HandleNamedEvent("playerPDAActive");
				pdaGui->SetStateString("pda_personal", "1");
				inventory.pdaOpened = true;
			}
			pdaGui->SetStateString("pda_location", hud ? hud->GetStateString("location", "") : "");
			pdaGui->SetStateString("pda_name", ui_name.GetString());
			FillPdaList(DECL_VIDEO, "listPDAVideo", pda, pdaGui);
			// Read after the reset above, so a newly selected PDA starts with its first video.
			const axDeclVideo *video = GetVideo(Selection(pdaGui, "listPDAVideo", "0"));
			if (video) {
				pdaVideo = video->video;
				pdaVideoWave = video->audio;
			}
			pdaGui->SetStateString("PDAVideoTitle", video ? video->name.Text() : "");
			pdaGui->SetStateString("PDAVideoVid", video ? video->video.Text() : NO_MEDIA_IMAGE);
			pdaGui->SetStateString("PDAVideoIcon", video ? video->preview.Text() : NO_MEDIA_IMAGE);
			pdaGui->SetStateString("PDAVideoInfo", video ? video->info.Text() : "");
		} else {
			if (reselect) {
				pdaGui->HandleNamedEvent("playerPDANotActive");
				pdaGui->SetStateString("pda_personal", "0");
				inventory.pdaOpened = true;
			}
			pdaGui->SetStateString("pda_location", pda->post.Text());
			pdaGui->SetStateString("pda_name", pda->fullname.Text());
			pdaGui->SetStateInt("audioLogCount", FillPdaList(DECL_AUDIO, "listPDAAudio", pda, pdaGui));
			const axDeclAudio *audio = pda->AudioAt(Selection(pdaGui, "listPDAAudio", "0"));
			if (audio) {
				pdaAudio = audio->audio;
			}
			pdaGui->SetStateString("PDAAudioTitle", audio ? audio->name.Text() : "");
			pdaGui->SetStateString("PDAAudioIcon", audio ? audio->preview.Text() : NO_MEDIA_IMAGE);
			pdaGui->SetStateString("PDAAudioInfo", audio ? audio->info.Text() : "");
		}
		const axDeclEmail *email = nullptr;
		if (pda->EmailCount()) {
			FillPdaList(DECL_EMAIL, "listPDAEmail", pda, pdaGui);
			// With no selection the default is -1, so no e-mail is picked for the reader, whereas
			// videos and audio logs default to the first row. A null result blanks the title and
			// text below.
			email = pda->EmailAt(Selection(pdaGui, "listPDAEmail", "-1"));
		}
		pdaGui->SetStateString("PDAEmailTitle", email ? email->subject.Text() : "");
		pdaGui->SetStateString("PDAEmailText", email ? email->text.Text() : "");
	}
	// The default differs from the one at the top: here a missing selection reads as -1 too, and
	// the GUI is set to row 0, the row this update has already used for it.
	if (Selection(pdaGui, "listPDA", "-1") == -1) {
		pdaGui->SetStateInt("listPDA_sel_0", 0);
	}
	pdaGui->StateChanged(gameLocal.time);
}

// E-mails and audio logs come from the given PDA, but videos from the player's inventory, whatever
// PDA is passed. Any other kind yields no rows and a count of 0.
int axPlayer::FillPdaList(axDeclType kind, const char *listName, const axDeclPDA *pda, axUserInterface *gui) const {
	int count = 0;
	if (kind == DECL_EMAIL) {
		count = pda->EmailCount();
	} else if (kind == DECL_AUDIO) {
		count = pda->AudioCount();
	} else if (kind == DECL_VIDEO) {
		count = inventory.videos.Num();
	}
	for (int i = 0; i < count; i++) {
		const char *text;
		if (kind == DECL_EMAIL) {
			const axDeclEmail *email = pda->EmailAt(i);
			// The tabs divide the row into sender, subject and date. A missing entry gets a
			// placeholder instead of being skipped, so a row's number stays the index that
			// EmailAt, AudioAt and GetVideo are later asked for.
			text = email ? axStr::FormatRotating("%s\t%s\t%s", email->from.Text(), email->subject.Text(),
							   email->date.Text())
						 : axStr::FormatRotating("-\tEmail %d not found\t-", i);
		} else if (kind == DECL_AUDIO) {
			const axDeclAudio *audio = pda->AudioAt(i);
			text = audio ? audio->name.Text() : axStr::FormatRotating("Audio Log %d not found", i);
		} else {
			const axDeclVideo *video = GetVideo(i);
			text = video ? video->name.Text()
						 : axStr::FormatRotating("Video CD %s not found", inventory.videos[i].Text());
		}
		gui->SetStateString(axStr::FormatRotating("%s_item_%i", listName, i), text);
	}
	return count;
}
