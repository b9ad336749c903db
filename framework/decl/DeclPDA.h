// The personal data assistant declarations.
#ifndef VORN3_FRAMEWORK_DECL_DECLPDA_H
#define VORN3_FRAMEWORK_DECL_DECLPDA_H

#include "framework/decl/DeclManager.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

// A video of the personal data assistant.
class axDeclVideo : public axDecl {
public:
	size_t Size() const override { return sizeof(axDeclVideo); }
	const char *DefaultDefinition() const override { return "{\n\t{\n\t\tname\t5Default Video\n\t}\n}"; }
	bool Parse(const char *text, int textLength) override;
	void FreeData() override {}
	void List() const override;
	void Print() const override;

	axStr preview;
	axStr video;
	axStr name;
	axStr info;
	axStr audio;
};

// An audio log of the personal data assistant.
class axDeclAudio : public axDecl {
public:
	size_t Size() const override { return sizeof(axDeclAudio); }
	const char *DefaultDefinition() const override { return "{\n\t{\n\t\tname\t5Default Audio\n\t}\n}"; }
	bool Parse(const char *text, int textLength) override;
	void FreeData() override {}
	void List() const override;
	void Print() const override;

	axStr audio;
	axStr name;
	axStr info;
	axStr preview;
};

// An e-mail of the personal data assistant.
class axDeclEmail : public axDecl {
public:
	size_t Size() const override { return sizeof(axDeclEmail); }
	const char *DefaultDefinition() const override {
		return "{\n\t{\n\t\tto\t5Mail recipient\n\t\tsubject\t5Nothing\n\t\tfrom\t5No one\n\t}\n}";
	}
	bool Parse(const char *text, int textLength) override;
	void FreeData() override {}
	void List() const override;
	void Print() const override;

	axStr text;
	axStr subject;
	axStr date;
	axStr to;
	axStr from;
	axStr image;
};

// A personal data assistant: its owner's details and the videos, audio
// logs and e-mails it holds by declaration name; the game adds entries at
// run time and drops the added ones again.
class axDeclPDA : public axDecl {
public:
	size_t Size() const override { return sizeof(axDeclPDA); }
	const char *DefaultDefinition() const override { return "{\n\tname  \"default pda\"\n}"; }
	bool Parse(const char *text, int textLength) override;
	void FreeData() override;
	void List() const override;
	void Print() const override;

	void AppendVideo(const char *name, bool unique) const;
	void AppendAudio(const char *name, bool unique) const;
	void AppendEmail(const char *name, bool unique) const;
	void DropAddedEmailsAndVideos() const;
	int VideoCount() const { return videos.Num(); }
	int AudioCount() const { return audios.Num(); }
	int EmailCount() const { return emails.Num(); }
	const axDeclVideo *VideoAt(int index) const;
	const axDeclAudio *AudioAt(int index) const;
	const axDeclEmail *EmailAt(int index) const;
	void ReplaceSecurity(const char *text) const { security = text; }
	// Appends an entry the text lists and looks its declaration up.
	void AppendParsed(axDeclType type, const char *name);

	axStr name;
	axStr fullname;
	axStr icon;
	axStr id;
	axStr post;
	axStr title;
	// The game replaces it at run time on a declaration others hold as const.
	mutable axStr security;

private:
	// The lists change at run time on a declaration others hold as const.
	mutable axList<axStr> videos;
	mutable axList<axStr> audios;
	mutable axList<axStr> emails;
	int parsedEmails = 0;
	int parsedVideos = 0;
};

#endif
