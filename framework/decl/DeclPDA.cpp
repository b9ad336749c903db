// Personal data assistants and their videos, audio logs and e-mails.
#include "framework/decl/DeclPDA.h"

#include "framework/Common.h"

namespace {

// The e-mail, video and audio texts keep their backslashes as escapes.
const int DECL_PDA_ENTRY_LEXER_FLAGS = DECL_LEXER_FLAGS & ~LEXER_RAW_BACKSLASH;

// Parses four kinds of declaration through one shared keyword loop and manages the entry lists of
// a PDA at run time. Each Parse builds a table of these rows, binding a keyword to the string
// field that receives its value, and hands it to ParseFields along with an optional handler for
// tokens the table does not know. A PDA stores its entries as names only and looks the
// declarations up again on access. Parsing also records how many e-mails and videos came from the
// text, so that entries appended later can be dropped.
struct axPdaKeyword {
	const char *keyword;
	axStr *field;
	// The kind of declaration the value names, looked up as it is read.
	axDeclType precache;
};

// Reads the block's keywords, each taking the next token; anything else is skipped.
bool ParseFields(axDecl &decl, const char *text, int textLength, int flags, const char *kindName,
	axPdaKeyword *keywords, int numKeywords, bool (*special)(axDecl &, axLexer &, axToken &)) {
	axLexer src;
	decl.OpenBody(src, text, textLength, flags);

	axToken token;
	while (src.ReadToken(&token) && token != "}") {
		bool known = false;
		// The test of known matters because token already holds the value after a match. For "name
		// info" in a video, going on would match the value "info" as a keyword and swallow the
		// token after it.
		for (int i = 0; i < numKeywords && !known; i++) {
			if (!token.CompareNoCase(keywords[i].keyword)) {
				src.ReadToken(&token);
				*keywords[i].field = token;
				// DECL_MAX_TYPES marks a plain string that names no declaration.
				if (keywords[i].precache != DECL_MAX_TYPES) {
					declManager->FindType(keywords[i].precache, token.Text());
				}
				known = true;
			}
		}
		if (!known && special && !special(decl, src, token)) {
			src.Warning("%s decl '%s' had a parse error", kindName, decl.GetName());
			return false;
		}
	}
	if (src.HadError()) {
		src.Warning("%s decl '%s' had a parse error", kindName, decl.GetName());
		return false;
	}
	return true;
}

void PrintImplementMe() {
	axLib::common->Printf("Implement me\n");
}

} // namespace

bool axDeclVideo::Parse(const char *text, int textLength) {
	axPdaKeyword keywords[] = {{"name", &name, DECL_MAX_TYPES}, {"preview", &preview, DECL_MAX_TYPES},
		{"video", &video, DECL_MATERIAL}, {"info", &info, DECL_MAX_TYPES}, {"audio", &audio, DECL_SOUND}};
	// The row count is passed by hand and must change together with the table.
	return ParseFields(*this, text, textLength, DECL_PDA_ENTRY_LEXER_FLAGS, "Video", keywords, 5, nullptr);
}

void axDeclVideo::List() const {
	PrintImplementMe();
}

void axDeclVideo::Print() const {
	PrintImplementMe();
}

bool axDeclAudio::Parse(const char *text, int textLength) {
	axPdaKeyword keywords[] = {{"name", &name, DECL_MAX_TYPES}, {"audio", &audio, DECL_SOUND},
		{"info", &info, DECL_MAX_TYPES}, {"preview", &preview, DECL_MAX_TYPES}};
	return ParseFields(*this, text, textLength, DECL_PDA_ENTRY_LEXER_FLAGS, "Audio", keywords, 4, nullptr);
}

void axDeclAudio::List() const {
	PrintImplementMe();
}

void axDeclAudio::Print() const {
	PrintImplementMe();
}

namespace {

// "text" is followed by a braced block whose tokens are joined as read.
bool ParseEmailText(axDecl &decl, axLexer &src, axToken &token) {
	if (token.CompareNoCase("text")) {
		return true;
	}
	axDeclEmail &email = static_cast<axDeclEmail &>(decl);
	// False is returned only when the opening brace is missing, which makes ParseFields warn and
	// fail; other unknown tokens return true and are skipped.
	if (!src.ReadToken(&token) || token != "{") {
		return false;
	}
	// This loop consumes the block's own closing brace, so ParseFields does not take it for the
	// end of the declaration. Tokens are joined without a separator: "ab" "cd" gives "abcd".
	while (src.ReadToken(&token) && token != "}") {
		email.text += token;
	}
	return true;
}

} // namespace

bool axDeclEmail::Parse(const char *source, int textLength) {
	// ParseEmailText appends to text and FreeData leaves it alone, so without this a second parse
	// would add to the old body.
	text.Empty();
	axPdaKeyword keywords[] = {{"subject", &subject, DECL_MAX_TYPES}, {"to", &to, DECL_MAX_TYPES},
		{"from", &from, DECL_MAX_TYPES}, {"date", &date, DECL_MAX_TYPES}, {"image", &image, DECL_MAX_TYPES}};
	return ParseFields(*this, source, textLength, DECL_PDA_ENTRY_LEXER_FLAGS, "Email", keywords, 5, ParseEmailText);
}

void axDeclEmail::List() const {
	PrintImplementMe();
}

void axDeclEmail::Print() const {
	PrintImplementMe();
}

void axDeclPDA::FreeData() {
	videos.Clear();
	audios.Clear();
	emails.Clear();
	parsedEmails = 0;
	parsedVideos = 0;
}

namespace {

// The PDA's lists name further declarations, created defaulted when missing.
bool ParsePdaEntry(axDecl &decl, axLexer &src, axToken &token) {
	static const struct {
		const char *keyword;
		axDeclType type;
	} entries[] = {{"pda_email", DECL_EMAIL}, {"pda_audio", DECL_AUDIO}, {"pda_video", DECL_VIDEO}};
	for (const auto &entry : entries) {
		if (!token.CompareNoCase(entry.keyword)) {
			src.ReadToken(&token);
			// The cast holds because only axDeclPDA::Parse passes this handler.
			static_cast<axDeclPDA &>(decl).AppendParsed(entry.type, token.Text());
			break;
		}
	}
	return true;
}

} // namespace

// Types other than DECL_EMAIL and DECL_AUDIO land in videos.
void axDeclPDA::AppendParsed(axDeclType type, const char *name) {
	(type == DECL_EMAIL ? emails : type == DECL_AUDIO ? audios : videos).Append(name);
	declManager->FindType(type, name);
}

bool axDeclPDA::Parse(const char *text, int textLength) {
	axPdaKeyword keywords[] = {{"name", &name, DECL_MAX_TYPES}, {"fullname", &fullname, DECL_MAX_TYPES},
		{"icon", &icon, DECL_MAX_TYPES}, {"id", &id, DECL_MAX_TYPES}, {"post", &post, DECL_MAX_TYPES},
		{"title", &title, DECL_MAX_TYPES}, {"security", &security, DECL_MAX_TYPES}};
	if (!ParseFields(*this, text, textLength, DECL_LEXER_FLAGS, "PDA", keywords, 7, ParsePdaEntry)) {
		return false;
	}
	// The counts mark where the parsed entries end, so they are taken before run-time entries can
	// be appended. Audio logs have no such mark.
	parsedVideos = videos.Num();
	parsedEmails = emails.Num();
	return true;
}

void axDeclPDA::List() const {
	PrintImplementMe();
}

void axDeclPDA::Print() const {
	PrintImplementMe();
}

namespace {

// Appends a name only if its declaration exists; otherwise it prints the missing message, whose
// one %s takes the name. With unique set, a name already listed is left as it is, without a
// message.
void AppendEntry(axList<axStr> &list, axDeclType type, const char *name, bool unique, const char *missing) {
	if (unique) {
		for (int i = 0; i < list.Num(); i++) {
			if (list[i] == name) {
				return;
			}
		}
	}
	if (!declManager->FindType(type, name, false)) {
		axLib::common->Printf(missing, name);
		return;
	}
	list.Append(name);
}

// Returns null both for an index outside the list and for a name whose declaration is not found,
// so callers must check the result.
const axDecl *EntryAt(const axList<axStr> &list, axDeclType type, int index) {
	if (index < 0 || index >= list.Num()) {
		return nullptr;
	}
	return declManager->FindType(type, list[index].Text(), false);
}

} // namespace

void axDeclPDA::AppendVideo(const char *name, bool unique) const {
	AppendEntry(videos, DECL_VIDEO, name, unique, "Video %s not found\n");
}

void axDeclPDA::AppendAudio(const char *name, bool unique) const {
	AppendEntry(audios, DECL_AUDIO, name, unique, "Audio log %s not found\n");
}

void axDeclPDA::AppendEmail(const char *name, bool unique) const {
	AppendEntry(emails, DECL_EMAIL, name, unique, "Email %s not found\n");
}

// Run-time entries are appended behind the parsed ones, so cutting from the end leaves just the
// parsed ones. With parsedEmails 2 and five e-mails, indices 4, 3 and 2 go. Audio logs stay.
void axDeclPDA::DropAddedEmailsAndVideos() const {
	while (emails.Num() > parsedEmails) {
		emails.RemoveIndex(emails.Num() - 1);
	}
	while (videos.Num() > parsedVideos) {
		videos.RemoveIndex(videos.Num() - 1);
	}
}

const axDeclVideo *axDeclPDA::VideoAt(int index) const {
	return static_cast<const axDeclVideo *>(EntryAt(videos, DECL_VIDEO, index));
}

const axDeclAudio *axDeclPDA::AudioAt(int index) const {
	return static_cast<const axDeclAudio *>(EntryAt(audios, DECL_AUDIO, index));
}

const axDeclEmail *axDeclPDA::EmailAt(int index) const {
	return static_cast<const axDeclEmail *>(EntryAt(emails, DECL_EMAIL, index));
}
