// What the recording back end's services share.
#ifndef VORN3_PORT_SYSTEM_RECORD_RECORDSTATE_H
#define VORN3_PORT_SYSTEM_RECORD_RECORDSTATE_H

#include <memory>
#include <mutex>

#include "port/system/AhiMixer.h"
#include "port/system/record/Record.h"

// What the recording back end's services share.

namespace aos::record {

struct audio_t : audioCtrl_t {
	axAhiMixer mixer;
};

// Notes a call (thread-safe) and says whether it is to fail.
bool Note(const std::string &name, std::vector<int64_t> args = {}, const tag_t *tags = nullptr,
	const std::string &text = std::string());
// Whether the operation's next call fails, counting it.
bool Fails(const std::string &operation);
void Opened(const std::string &name, int change);
void SetIoErr(int32_t code);
// A window message the back end posted comes back to it; false for others.
bool ReplyWindowMessage(message_t *message);
const std::string &PrefsDirectory();

// Each library's and device's base and interface.
library_t *LibraryBase(const std::string &name);
interface_t *LibraryInterface(library_t *base);

extern timerIFace_t timerInterface;
extern consoleIFace_t consoleInterface;
extern intuitionIFace_t intuitionInterface;
extern graphicsIFace_t graphicsInterface;
extern aslIFace_t aslInterface;
extern lowLevelIFace_t lowLevelInterface;
extern gles2IFace_t gles2Interface;
extern ahiIFace_t ahiInterface;

// The parts' own resets, run by Reset.
void ResetIntuition();
void ResetJoyPorts();
void ResetDriver();
void ResetAhi();

template <typename T> int64_t Address(const T *pointer) {
	return static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
}

}

#endif
