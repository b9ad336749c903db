// The fuzz harness of the network's readers of datagrams.
#ifndef VORN3_TESTS_FUZZ_ENGINE_NETWORKFUZZHARNESS_H
#define VORN3_TESTS_FUZZ_ENGINE_NETWORKFUZZHARNESS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The network's readers of datagrams, each fed one input:
//   Channel   a datagram for a channel (its identifier first), through
//             Process and the payload's reader;
//   Server    byte 0 chooses: even, a datagram from a stranger to a running
//             dedicated server (its connectionless dispatch); odd, the rest
//             as the unreliable and then the reliable message of a client
//             in game there, through that client's own channel;
//   Client    the same for a client in game: even, a datagram from its
//             server's address; odd, a channel message of its server;
//   PureServer a pure server's pak list checks and download requests from
//             a stranger waiting for its pure answer: byte 0 even a
//             "pureClient", odd a "downloadRequest", the rest its list;
//   PureClient a connecting client's readers: byte 0 modulo 3 gives a
//             "pureServer", a "downloadInfo" answering its request or a
//             "newVersion" answering its version check;
//   Usercmd   commands read one after another, each against the last.
// Every kind starts the services it needs once.
void NetworkFuzzStart(const char *kind);
// Ends what the kinds started, while the base library is still up; also
// run at exit.
void NetworkFuzzStop();
void NetworkFuzzOne(const char *kind, const uint8_t *data, size_t size);

// Inputs of each kind from the fixed datagrams of the tests.
std::vector<std::pair<std::string, std::string>> NetworkFuzzSeeds(const char *kind);

#endif
