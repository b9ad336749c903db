// Saves of objects and the event queue, loaded back and compared.
#ifndef VORN3_TESTS_GAME_SAVESTREAMS_H
#define VORN3_TESTS_GAME_SAVESTREAMS_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/framework/Class.h"
#include "game/framework/SaveGame.h"
#include "tests/support/MemoryFileSystem.h"

// A save of the objects and the event queue, as the game writes one.
inline std::string SaveObjects(const std::vector<axClass *> &objects) {
	axMemoryFile file("test.sav");
	axSaveGame save(&file);
	save.WriteBuildNumber();
	for (axClass *obj : objects) {
		save.AddObject(obj);
	}
	save.WriteObjectList();
	axEvent::Save(&save);
	save.Close();
	return file.bytes;
}

// Loads a save, read to its end; the objects belong to the caller afterwards.
inline std::vector<axClass *> LoadObjects(const std::string &bytes) {
	axMemoryFile file("test.sav", bytes);
	axRestoreGame restore(&file);
	restore.ReadBuildNumber();
	EXPECT_EQ(restore.GetBuildNumber(), 1305);
	restore.CreateObjects();
	axEvent::Restore(&restore);
	restore.RestoreObjects();
	std::vector<axClass *> objects;
	for (int i = 1; i < restore.NumObjects(); i++) {
		objects.push_back(restore.GetObject(i));
	}
	EXPECT_EQ(file.Tell(), file.Length());
	return objects;
}

// Where two saves part: "same" for equal bytes, else the first offset that
// differs and the sizes.
inline std::string SaveDifference(const std::string &a, const std::string &b) {
	if (a == b) {
		return "same";
	}
	size_t i = 0;
	while (i < a.size() && i < b.size() && a[i] == b[i]) {
		i++;
	}
	return "differ at " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// Saves crossing between the byte orders: leaves the save beside the test
// under the file name, and gives the one the other build left, named by the
// environment variable. False when the variable names none.
inline bool ExchangeSave(const std::string &bytes, const char *file, const char *variable, std::string &handed) {
	{
		std::ofstream out(file, std::ios::binary);
		out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
		EXPECT_TRUE(out.good()) << file;
	}
	const char *other = std::getenv(variable);
	if (!other) {
		return false;
	}
	std::ifstream in(other, std::ios::binary);
	EXPECT_TRUE(in.good()) << other;
	handed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	return in.good() || in.eof();
}

// A stream made by hand: the build number, then the writer calls, without
// what Close adds.
inline std::string ForgedSave(const std::function<void(axSaveGame &)> &write) {
	axMemoryFile file("test.sav");
	{
		axSaveGame save(&file);
		save.WriteBuildNumber();
		write(save);
		const size_t size = file.bytes.size();
		save.Close();
		file.bytes.resize(size);
	}
	return file.bytes;
}

#endif
