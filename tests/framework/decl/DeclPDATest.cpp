// PDA declarations: fields, lists, entries added at run time and emails.
#include <gtest/gtest.h>

#include "framework/decl/DeclPDA.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

// Checks PDA declarations by parsing one file that holds a PDA, its emails, a video and an audio
// log. The fixture adds that file before it starts the manager, and the tests then look entries up
// by name. They compare the parsed fields and lists, change the lists and the security text
// through the PDA's own methods, and finally read a broken email and a missing one.
class DeclPDA : public axDeclTest {
protected:
	void SetUp() override {
		axDeclTest::SetUp();
		files.AddFile("newpdas/a.pda", "pda pda_guard {\n"
									   "\tname \"Guard\" fullname \"A. Guard\" security \"low\"\n"
									   "\tpda_email mail_one pda_video vid_one pda_audio aud_one\n"
									   "\t{ ignored }\n"
									   "}\n"
									   "email mail_one { subject \"Hi\" text { \"Dear \" \"you\" } }\n"
									   "email mail_two { to \"x\" }\n"
									   "email mail_bad { text \"no brace\" }\n"
									   "video vid_one { name \"V\" video textures/vid audio sounds/vid }\n"
									   "audio aud_one { name \"A\" audio sounds/log }\n");
		StartDecls();
	}
	axDeclPDA *Pda() { return const_cast<axDeclPDA *>(Find<axDeclPDA>(DECL_PDA, "pda_guard")); }
};

TEST_F(DeclPDA, ParsesFieldsAndLists) {
	const axDeclPDA *pda = Pda();
	EXPECT_EQ(pda->name, "Guard");
	EXPECT_EQ(pda->fullname, "A. Guard");
	EXPECT_EQ(pda->security, "low");
	EXPECT_EQ(pda->EmailCount(), 1);
	EXPECT_EQ(pda->EmailAt(0)->subject, "Hi");
	// The quoted strings inside the braces are joined with nothing between them, so the space
	// comes from "Dear " itself.
	EXPECT_EQ(pda->EmailAt(0)->text, "Dear you");
	EXPECT_EQ(pda->VideoAt(0)->video, "textures/vid");
	// The list holds one video, so index 1 is just past its end. That and a negative index must
	// answer null.
	EXPECT_EQ(pda->VideoAt(1), nullptr);
	EXPECT_EQ(pda->AudioAt(-1), nullptr);
	// With false nothing is made on demand, so a result proves that parsing the PDA's video had
	// already created this sound.
	EXPECT_NE(declManager->FindDeclWithoutParsing(DECL_SOUND, "sounds/vid", false), nullptr);
	EXPECT_EQ(Printed("listPDAs"), "--------------------\n*    0: Implement me\n--------------------\n1 of 1 pda\n");
}

TEST_F(DeclPDA, EntriesAddedAtRunTimeAreDroppedAgain) {
	const axDeclPDA *pda = Pda();
	common->printed.clear();
	// The parse already listed mail_one, so a second append must leave the count at 1.
	pda->AppendEmail("mail_one", true);
	EXPECT_EQ(pda->EmailCount(), 1);
	EXPECT_EQ(common->printed, "");
	pda->AppendEmail("mail_two", true);
	pda->AppendEmail("mail_none", false);
	EXPECT_EQ(common->printed, "Email mail_none not found\n");
	pda->AppendAudio("aud_one", false);
	EXPECT_EQ(pda->EmailCount(), 2);
	// Unlike emails, audio logs may repeat: aud_one is listed by the parse and again by the
	// append, giving 2.
	EXPECT_EQ(pda->AudioCount(), 2);
	pda->DropAddedEmailsAndVideos();
	EXPECT_EQ(pda->EmailCount(), 1);
	// The drop removes mail_two but leaves the appended audio log in place.
	EXPECT_EQ(pda->AudioCount(), 2);
	pda->ReplaceSecurity("high");
	EXPECT_EQ(pda->security, "high");
}

TEST_F(DeclPDA, EmailTextNeedsItsBraceAndDefaultsReadTheLeadingDigit) {
	Find<axDeclEmail>(DECL_EMAIL, "mail_bad");
	EXPECT_TRUE(Warned("Email decl 'mail_bad' had a parse error"));
	const auto *made = static_cast<const axDeclEmail *>(declManager->FindType(DECL_EMAIL, "missing"));
	EXPECT_EQ(made->to, "5");
	EXPECT_EQ(made->subject, "5");
	EXPECT_EQ(made->from, "5");
}

} // namespace
