// A file that writes into a text, for rebuilding declaration texts.
#ifndef VORN3_FRAMEWORK_DECL_DECLTEXTFILE_H
#define VORN3_FRAMEWORK_DECL_DECLTEXTFILE_H

#include <string>

#include "framework/filesystem/File.h"

// A file that collects what is written into a text, for writers that
// rebuild a declaration's text.
class axDeclTextFile : public axFile {
public:
	const char *GetFullPath() const override { return "<declaration text>"; }
	int Read(void *, int) override { return 0; }
	int Write(const void *buffer, int len) override {
		text.append(static_cast<const char *>(buffer), static_cast<size_t>(len));
		return len;
	}
	int Length() const override { return static_cast<int>(text.size()); }
	int32_t Timestamp() const override { return 0; }
	int Tell() const override { return static_cast<int>(text.size()); }
	void Flush() override {}

	const char *GetText() const { return text.c_str(); }

private:
	std::string text;
};

#endif
