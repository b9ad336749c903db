// A sound world that keeps every shader played directly, and a sound system playing it.
#ifndef VORN3_TESTS_SUPPORT_RECORDINGSOUNDWORLD_H
#define VORN3_TESTS_SUPPORT_RECORDINGSOUNDWORLD_H

#include <string>
#include <vector>

#include "tests/support/NullSound.h"

// A sound world that keeps every shader played directly, with its channel.
class axRecordingSoundWorld : public axNullSoundWorld {
public:
	struct played_t {
		std::string shader;
		int channel;
		bool operator==(const played_t &o) const { return shader == o.shader && channel == o.channel; }
	};

	void PlayShaderDirectly(const char *shader, int channel) override { played.push_back({shader, channel}); }

	std::vector<played_t> played;
};

// A sound system without a device whose playing world is the recording one.
class axRecordingSoundSystem : public axNullSoundSystem {
public:
	explicit axRecordingSoundSystem(axSoundWorld *w) : world(w) {}
	axSoundWorld *GetPlayingSoundWorld() override { return world; }

	axSoundWorld *world;
};

#endif
