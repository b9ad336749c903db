// The server's remote console, which runs an administrator's command lines
// and sends their output back, and its heartbeats to the master servers.
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "network/AsyncNetwork.h"
#include "network/AsyncServer.h"
#include "platform/NetPort.h"

namespace {
// The console's gathering buffer: each "print" carries at most one less.
constexpr int RCON_OUTPUT_SIZE = 952;
constexpr int RCON_FIELD_SIZE = 1024;
}

void axAsyncServer::ProcessRemoteConsoleMessage(const netadr_t from, const axBitMsg &msg) {
	if (!axAsyncNetwork::serverRemoteConsolePassword.GetString()[0]) {
		PrintOOB(from, PRINT_MISC, "#str_04846");
		return;
	}
	// This comes before the password is read, so a refused address gets no reply even if it sends
	// the right one.
	if (!rconGuard.Allowed(from, realTime)) {
		return;
	}
	char password[RCON_FIELD_SIZE];
	msg.ReadString(password, sizeof(password));
	if (axStr::CompareNoCase(password, axAsyncNetwork::serverRemoteConsolePassword.GetString())) {
		// A non-zero result is a time in milliseconds: 30000 would be logged as 30 seconds. The
		// attempt that brings it on is still answered below.
		if (const int silence = rconGuard.Wrong(from, realTime)) {
			axLib::common->Printf("rcon: %d wrong passwords from %s, no answers to it for %d seconds\n",
				axRconGuard::WRONG_LIMIT, Sys_NetAdrToString(from), silence / 1000);
		}
		PrintOOB(from, PRINT_MISC, "#str_04847");
		return;
	}
	char command[RCON_FIELD_SIZE];
	msg.ReadString(command, sizeof(command));
	axLib::common->Printf("rcon from %s: %s\n", Sys_NetAdrToString(from), command);

	// The redirect callback receives only text, so the reply address and the flag must be set
	// before the redirect starts.
	rconAddress = from;
	noRconOutput = true;
	char output[RCON_OUTPUT_SIZE];
	axLib::common->StartOutputRedirect(output, sizeof(output), RConRedirect);
	// The command has to run inside this call: output printed after the redirect ends would not
	// reach the administrator.
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, command);
	axLib::common->EndOutputRedirect();
	// Still true only if the callback never ran; the administrator then gets a notice instead of
	// silence.
	if (noRconOutput) {
		PrintOOB(rconAddress, PRINT_RCON, "#str_04848");
	}
}

void axAsyncServer::RConRedirect(const char *text) {
	axAsyncNetwork::server.RemoteConsoleOutput(text);
}

void axAsyncServer::RemoteConsoleOutput(const char *text) {
	noRconOutput = false;
	PrintOOB(rconAddress, PRINT_RCON, text);
}

void axAsyncServer::SendHeartbeat() {
	for (int i = 0; i < MAX_MASTER_SERVERS; i++) {
		netadr_t address;
		// A slot that yields no address is skipped, so a gap does not keep later masters from
		// their heartbeat.
		if (!axAsyncNetwork::GetMasterAddress(i, address)) {
			continue;
		}
		axLib::common->Printf("Sending heartbeat to %s\n", Sys_NetAdrToString(address));
		unsigned char buffer[64];
		axBitMsg out;
		out.Init(buffer, sizeof(buffer));
		out.WriteShort(CONNECTIONLESS_MARKER);
		out.WriteString("heartbeat");
		SendConnectionless(address, out);
	}
}

// Forcing overrides the interval but not the LAN setting.
void axAsyncServer::MasterHeartbeat(bool force) {
	if (axAsyncNetwork::LANServer.GetBool()) {
		if (force) {
			axLib::common->Printf("net_LANServer is enabled. Not sending heartbeats\n");
		}
		return;
	}
	if (force) {
		// With the deadline at zero, the test below passes for any serverTime from 0 up, and the
		// interval restarts from this heartbeat.
		nextHeartbeatTime = 0;
		// None by default: nothing leaves the machine unless a user names a master.
		if (!axAsyncNetwork::IsAnyMasterSet()) {
			axLib::common->Printf("no master server is set (net_master0 to net_master4), no heartbeat sent\n");
		}
	}
	if (serverTime >= nextHeartbeatTime) {
		// Counted from now rather than from the old deadline, so a late call sends one heartbeat
		// and no burst to catch up.
		nextHeartbeatTime = serverTime + HEARTBEAT_MSEC;
		SendHeartbeat();
	}
}
