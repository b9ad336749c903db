// The player's PDA and what is recorded on it: e-mails and the security clearance.
#include "game/entities/Player.h"

#include "framework/DeclManager.h"
#include "framework/DeclPDA.h"
#include "gui/UserInterface.h"

const axDeclPDA *axPlayer::GetPda() const {
	if (!inventory.pdas.Num()) {
		return nullptr;
	}
	return static_cast<const axDeclPDA *>(declManager->FindType(DECL_PDA, inventory.pdas[0].Text(), true));
}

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

void axPlayer::GiveSecurity(const char *security) {
	if (const axDeclPDA *pda = GetPda()) {
		pda->ReplaceSecurity(security);
	}
	if (hud) {
		hud->SetStateString("pda_security", "1");
		hud->HandleNamedEvent("securityPickup");
	}
}
