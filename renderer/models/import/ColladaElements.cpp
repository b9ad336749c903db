// The XML side of the Collada reader: the file source irrXML reads through
// the file system, and the routines on the reader's current node.
#include <irrlicht/irrXML.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/math/Math.h"
#include "renderer/models/import/ColladaParser.h"

namespace {

// irrXML copies the text of a declaration ("<!") by a length it does not
// check: a comment's from the third byte after the '!' to the second before
// the '>' that closes it (counting the '<' and '>' nested), a CDATA
// section's from the eighth byte after the '!' to its first "]]>". One that
// closes sooner gives a negative length, copied as one of four gigabytes.
// Answers the offset of the first such declaration in the document as the
// reader is handed it, or npos.
size_t ShortDeclaration(const std::string &bytes) {
	const char *const text = bytes.c_str();
	for (size_t at = bytes.find("<!"); at != std::string::npos; at = bytes.find("<!", at + 1)) {
		const char *p = text + at + 2;
		if (*p == '[') {
			// As the reader, skip up to eight bytes from the '!'.
			const char *begin = p - 1;
			for (int skipped = 0; *begin && skipped < 8; skipped++) {
				begin++;
			}
			if (*begin && ((begin[0] == '>' && begin[-1] == ']' && begin[-2] == ']') ||
							  (begin[0] == ']' && begin[1] == '>' && begin[-1] == ']'))) {
				return at;
			}
			continue;
		}
		// A comment is short when it closes within its first four bytes.
		for (int open = 1, i = 0; i < 4 && at + 2 + i < bytes.size(); i++) {
			open += (p[i] == '<') - (p[i] == '>');
			if (open == 0) {
				return at;
			}
		}
	}
	return std::string::npos;
}

}  // namespace

// The document's bytes through the file system, with the file's timestamp.
// irrXML scans for the end of a tag, an attribute's '=' or quotes and a
// comment's closing '>' without looking for the end of its buffer: the bytes
// are followed by a tail that holds every character it may look for, so a
// cut or malformed document ends inside the tail as text.
class axColladaFileSource : public irr::io::IFileReadCallBack {
public:
	explicit axColladaFileSource(const char *fileName) {
		axFile *file = axLib::fileSystem->OpenFileRead(fileName, true, nullptr);
		if (!file) {
			return;
		}
		timestamp = file->Timestamp();
		const int length = file->Length();
		bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
		if (length > 0 && file->Read(&bytes[0], length) != length) {
			bytes.clear();
		}
		axLib::fileSystem->CloseFile(file);
		if (bytes.empty()) {
			return;
		}
		// irrXML converts a document that opens with a UTF-16 or UTF-32 byte
		// order mark, the tail below with it, into fewer characters than
		// its scans need.
		if (bytes.compare(0, 2, "\xff\xfe") == 0 || bytes.compare(0, 2, "\xfe\xff") == 0 ||
			bytes.compare(0, 4, std::string("\0\0\xfe\xff", 4)) == 0) {
			axLib::common->Printf("Collada: %s - UTF-16 and UTF-32 documents are not read, file refused.\n", fileName);
			bytes.clear();
			return;
		}
		// A comment closes on as many '>' as it met '<'.
		size_t opens = 1;
		for (char c : bytes) {
			opens += c == '<';
		}
		for (int i = 0; i < 16; i++) {
			bytes += "\n =\"\"'' />";
		}
		bytes.append(opens, '>');
		bytes += "\n";
		const size_t shortDeclaration = ShortDeclaration(bytes);
		if (shortDeclaration != std::string::npos) {
			axLib::common->Printf("Collada: %s - declaration at byte %zu too short to read, file refused.\n",
				fileName, shortDeclaration);
			bytes.clear();
		}
	}
	int read(void *buffer, int sizeToRead) override {
		const size_t n = std::min(bytes.size() - position, static_cast<size_t>(sizeToRead > 0 ? sizeToRead : 0));
		std::memcpy(buffer, bytes.data() + position, n);
		position += n;
		return static_cast<int>(n);
	}
	long getSize() const override { return static_cast<long>(bytes.size()); }

	std::string bytes;
	size_t position = 0;
	int32_t timestamp = -1;
};

ColladaParser::ColladaParser(const char *name, int32_t &timestamp)
	: fileName(name), dataLibrary(256), accessorLibrary(256), meshLibrary(256), nodeLibrary(256),
	  materialLibrary(256), source(new axColladaFileSource(name)) {
	reader.reset(irr::io::createIrrXMLReader(source.get(), false));
	timestamp = source->timestamp;
	ReadRoot();
}

ColladaParser::~ColladaParser() = default;

int32_t ColladaParser::FileTimestamp() const {
	return source->timestamp;
}

bool ColladaParser::Read() {
	return reader && reader->read();
}

bool ColladaParser::IsElement(const char *name) const {
	return std::strcmp(NodeName(), name) == 0;
}

bool ColladaParser::IsStartElement() const {
	return reader->getNodeType() == irr::io::EXN_ELEMENT;
}

bool ColladaParser::IsEndElement() const {
	return reader->getNodeType() == irr::io::EXN_ELEMENT_END;
}

bool ColladaParser::IsEmptyElement() const {
	return reader->isEmptyElement();
}

const char *ColladaParser::NodeName() const {
	const char *name = reader->getNodeName();
	return name ? name : "";
}

int ColladaParser::FindAttribute(const char *name) const {
	const int count = static_cast<int>(reader->getAttributeCount());
	for (int i = 0; i < count; i++) {
		const char *attribute = reader->getAttributeName(i);
		if (attribute && std::strcmp(attribute, name) == 0) {
			return i;
		}
	}
	return -1;
}

int ColladaParser::RequireAttribute(const char *name) const {
	const int index = FindAttribute(name);
	if (index < 0) {
		ReportFatalf("Expected attribute \"%s\" at element \"%s\".", name, NodeName());
	}
	return index;
}

const char *ColladaParser::AttributeText(int index) const {
	const char *value = reader->getAttributeValue(index);
	return value ? value : "";
}

float ColladaParser::AttributeFloat(int index) const {
	return reader->getAttributeValueAsFloat(index);
}

int ColladaParser::AttributeCount(int index, const char *attribute) const {
	const int value = axMath::TruncateToInt(AttributeFloat(index));
	if (value < 0) {
		ReportFatalf("Invalid %s %i in element \"%s\".", attribute, value, NodeName());
	}
	return value;
}

const char *ColladaParser::TryGetTextContent() {
	if (!IsStartElement() || IsEmptyElement()) {
		return nullptr;
	}
	if (!Read() || reader->getNodeType() != irr::io::EXN_TEXT) {
		return nullptr;
	}
	return reader->getNodeData();
}

const char *ColladaParser::GetTextContent() {
	const char *text = TryGetTextContent();
	if (!text) {
		ReportFatal("Invalid contents in element \"n\".");
	}
	return text;
}

void ColladaParser::SkipElement() {
	if (IsEmptyElement()) {
		return;
	}
	const axStr name = NodeName();
	SkipElement(name.Text());
}

void ColladaParser::SkipElement(const char *name) {
	while (Read()) {
		if (IsEndElement() && IsElement(name)) {
			return;
		}
	}
}

void ColladaParser::ExpectClosing(const char *name) {
	if (IsEndElement() && IsElement(name)) {
		return;
	}
	if (!Read()) {
		ReportFatalf("Unexpected end of file while reading end of \"%s\" element.", name);
	}
	if (reader->getNodeType() == irr::io::EXN_TEXT && !Read()) {
		ReportFatalf("Unexpected end of file while reading end of \"%s\" element.", name);
	}
	if (!IsEndElement() || !IsElement(name)) {
		ReportFatalf("Expected end of \"%s\" element.", name);
	}
}

template <class record_t>
record_t *ColladaParser::ResolveReference(const axHashTable<record_t *> &library, const char *key) const {
	record_t *const *found = library.Get(key);
	if (!found) {
		ReportFatalf("Unable to resolve library reference \"%s\".", key);
	}
	return *found;
}
template ColladaAccessor *ColladaParser::ResolveReference(const axHashTable<ColladaAccessor *> &, const char *) const;
template ColladaDataArray *ColladaParser::ResolveReference(const axHashTable<ColladaDataArray *> &,
	const char *) const;

void ColladaParser::ReportFatal(const char *message) const {
	axLib::Error("Collada: %s - %s", fileName.Text(), message);
}

void ColladaParser::ReportFatalf(const char *format, ...) const {
	char message[1024];
	va_list args;
	va_start(args, format);
	axStr::vsnPrintf(message, sizeof(message), format, args);
	va_end(args);
	ReportFatal(message);
}
