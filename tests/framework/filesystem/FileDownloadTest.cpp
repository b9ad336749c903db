// The file system's download thread against a local test server.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <string>
#include <thread>

#include "framework/filesystem/FileSystemLocal.h"
#include "tests/framework/filesystem/FileSystemTreeTest.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ZipWriter.h"

namespace {

// The test server of tests/support on a port of its own, for the life of the object.
class axHttpTestServer {
public:
	// Forks a child that runs the Python script with its standard output on a pipe, then blocks
	// until the script prints its port number. If a step fails, port stays or becomes 0, which the
	// fixture's SetUp turns into a test failure.
	axHttpTestServer() {
		int out[2];
		if (pipe(out) != 0) {
			return;
		}
		pid = fork();
		if (pid == 0) {
			dup2(out[1], STDOUT_FILENO);
			close(out[0]);
			execlp("python3", "python3", VORN3_HTTP_TEST_SERVER, static_cast<char *>(nullptr));
			// Reached only when execlp fails. _exit skips the exit handlers and stdio buffers
			// copied from the parent.
			_exit(127);
		}
		// The parent has to drop its own write end: otherwise a child that dies without printing
		// would never cause an end of file, and fscanf would wait forever.
		close(out[1]);
		FILE *stream = fdopen(out[0], "r");
		if (stream && std::fscanf(stream, "%d", &port) != 1) {
			port = 0;
		}
		if (stream) {
			std::fclose(stream);
		}
	}
	~axHttpTestServer() {
		// pid is -1 when pipe or fork failed, and kill(-1) would signal every process this user
		// may signal.
		if (pid > 0) {
			kill(pid, SIGKILL);
			// Reaps the child so that no zombie remains.
			waitpid(pid, nullptr, 0);
		}
	}
	std::string Url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

	pid_t pid = -1;
	int port = 0;
};

// The bytes the server is expected to send for /bytes/n. The period of 251 shares no factor with
// usual block sizes, so a lost or repeated block shows: byte 4096 is 80, not 0.
std::string Pattern(size_t n) {
	std::string bytes(n, '\0');
	for (size_t i = 0; i < n; i++) {
		bytes[i] = static_cast<char>(i % 251);
	}
	return bytes;
}

// What a temporary file holds, read from its start.
std::string Contents(axFile *file) {
	// The cast is unchecked, so this takes only files from MakeTemporaryFile. Callers wait for the
	// job first, because the thread may still be using the same handle. A short read gives an
	// empty string.
	FILE *handle = static_cast<axFile_Permanent *>(file)->handle;
	std::fflush(handle);
	std::fseek(handle, 0, SEEK_END);
	const long size = std::ftell(handle);
	std::string bytes(static_cast<size_t>(size), '\0');
	std::fseek(handle, 0, SEEK_SET);
	if (size > 0 && std::fread(&bytes[0], 1, bytes.size(), handle) != bytes.size()) {
		bytes.clear();
	}
	return bytes;
}

// The file system's thread, started with the file system, against the test server.
class FileDownloadTest : public axFileSystemTreeTest {
protected:
	void SetUp() override {
		ASSERT_GT(server.port, 0) << "python3 and tests/support/http_test_server.py are needed";
		axFileSystemTreeTest::SetUp();
		// Two seconds keep the stall case short. fileSystemLocal outlives the test, so TearDown
		// puts the normal value back.
		fileSystemLocal.downloadStallSeconds = 2;
	}
	void TearDown() override {
		axFileSystemTreeTest::TearDown();
		fileSystemLocal.downloadStallSeconds = axFileSystemLocal::DOWNLOAD_STALL_SECONDS;
	}

	// Fills the job completely before handing over its address, since the thread may start on it
	// at once. The job and its file must therefore live until completed is set. bytesTotal is left
	// alone, so a test can set its limit beforehand.
	void Queue(downloadJob_t &job, const std::string &path, axFile *file) {
		job.kind = DOWNLOAD_KIND_URL;
		job.url = server.Url(path).c_str();
		job.file = file;
		job.state = DOWNLOAD_STATE_WAITING;
		job.completed = false;
		fileSystemLocal.BackgroundDownload(&job);
	}
	// Polls as the owners do; a test that hangs here fails by the suite's timeout.
	static void Wait(const downloadJob_t &job) {
		// The acquire load keeps later reads of the job's results from moving ahead of the loop.
		while (!job.completed.load(std::memory_order_acquire)) {
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}
	// Fetches the server's list of requested paths through the same download queue, so it is
	// called after the jobs of interest have completed.
	std::string Log() {
		axFile *file = fileSystemLocal.MakeTemporaryFile();
		downloadJob_t job;
		Queue(job, "/log", file);
		Wait(job);
		const std::string log = Contents(file);
		fileSystemLocal.CloseFile(file);
		return log;
	}

	static axHttpTestServer server;
};

// One server process serves all the tests built on this fixture; it starts before the first test
// and is killed when the program exits.
axHttpTestServer FileDownloadTest::server;

TEST_F(FileDownloadTest, DownloadsIntoATemporaryFile) {
	axFile *file = fileSystemLocal.MakeTemporaryFile();
	ASSERT_NE(file, nullptr);
	EXPECT_STREQ(file->GetName(), "<tempfile>");
	downloadJob_t job;
	Queue(job, "/bytes/100000", file);
	Wait(job);
	EXPECT_EQ(job.state, DOWNLOAD_STATE_DONE);
	EXPECT_STREQ(job.errorText, "");
	EXPECT_EQ(job.bytesNow, 100000);
	// The test never sets bytesTotal, so the size found here was filled in during the transfer.
	EXPECT_EQ(job.bytesTotal, 100000);
	EXPECT_EQ(Contents(file), Pattern(100000));
	fileSystemLocal.CloseFile(file);
}

struct failure_t {
	const char *name;
	const char *path;
	// The size the owner expects, copied into the job before it is queued; 0 states no
	// expectation.
	int32_t bytesTotal;
	int transferCode;
};

class FileDownloadFailure : public FileDownloadTest, public testing::WithParamInterface<failure_t> {};

// curl's codes: 22 an HTTP error, 23 a write refused, 28 a time-out, 1 an
// unsupported protocol.
void PrintTo(const failure_t &c, std::ostream *os) {
	*os << c.name;
}

const failure_t failures[] = {
	{ "NotFound", "/missing", 0, 22 },
	{ "Stalled", "/stall", 0, 28 },
	{ "MoreThanTheOwnerExpects", "/bytes/50000", 20000, 23 },
};

TEST_P(FileDownloadFailure, EndsFailedWithTheTransferCode) {
	const failure_t &c = GetParam();
	axFile *file = fileSystemLocal.MakeTemporaryFile();
	downloadJob_t job;
	job.bytesTotal = c.bytesTotal;
	Queue(job, c.path, file);
	Wait(job);
	EXPECT_EQ(job.state, DOWNLOAD_STATE_FAILED);
	EXPECT_EQ(job.transferCode, c.transferCode);
	EXPECT_STRNE(job.errorText, "");
	// Data that arrived before the failure may remain in the file, but never more than the
	// expected size. The cases without one allow up to 1000 bytes, enough for a short error page.
	EXPECT_LE(Contents(file).size(), c.bytesTotal ? static_cast<size_t>(c.bytesTotal) : 1000u);
	fileSystemLocal.CloseFile(file);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileDownloadFailure, testing::ValuesIn(failures),
	[](const testing::TestParamInfo<failure_t> &info) { return std::string(info.param.name); });

TEST_F(FileDownloadTest, OnlyWebAddressesAreFetched) {
	downloadJob_t job;
	// Filled in by hand because Queue puts the test server's address in front of every path.
	job.url = "file:///etc/hostname";
	job.state = DOWNLOAD_STATE_WAITING;
	fileSystemLocal.BackgroundDownload(&job);
	Wait(job);
	EXPECT_EQ(job.state, DOWNLOAD_STATE_FAILED);
	EXPECT_EQ(job.transferCode, 1);
}

TEST_F(FileDownloadTest, AbortEndsARunningTransfer) {
	axFile *file = fileSystemLocal.MakeTemporaryFile();
	downloadJob_t job;
	Queue(job, "/slow/100000", file);
	// The abort has to hit a transfer in progress, so the test waits for the thread to pick the
	// job up.
	while (job.state.load(std::memory_order_acquire) != DOWNLOAD_STATE_RUNNING) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	// ABORTED is only a request: the thread answers it by ending the job as FAILED with 42, curl's
	// code for a transfer aborted by a callback.
	job.state.store(DOWNLOAD_STATE_ABORTED, std::memory_order_release);
	Wait(job);
	EXPECT_EQ(job.state, DOWNLOAD_STATE_FAILED);
	EXPECT_EQ(job.transferCode, 42);
	fileSystemLocal.CloseFile(file);
}

TEST_F(FileDownloadTest, AJobWithoutFileDropsItsData) {
	downloadJob_t job;
	Queue(job, "/bytes/5000", nullptr);
	Wait(job);
	EXPECT_EQ(job.state, DOWNLOAD_STATE_DONE);
	// Dropped bytes are still counted.
	EXPECT_EQ(job.bytesNow, 5000);
}

// While the thread is busy the queue fills; the newest job is served first.
TEST_F(FileDownloadTest, QueuedJobsAreServedNewestFirst) {
	downloadJob_t busy;
	downloadJob_t first;
	downloadJob_t second;
	Queue(busy, "/slow/1000", nullptr);
	// Both short jobs must be queued while the thread is occupied; otherwise the first could be
	// served before the second exists.
	while (busy.state.load(std::memory_order_acquire) != DOWNLOAD_STATE_RUNNING) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	Queue(first, "/bytes/1", nullptr);
	Queue(second, "/bytes/2", nullptr);
	Wait(busy);
	Wait(first);
	Wait(second);
	const std::string log = Log();
	// The newline ends the match, so "/bytes/1" isn't found inside "/bytes/100000".
	const size_t one = log.find("/bytes/1\n");
	const size_t two = log.find("/bytes/2\n");
	ASSERT_NE(one, std::string::npos) << log;
	ASSERT_NE(two, std::string::npos) << log;
	EXPECT_LT(two, one) << log;
}

// Stopping the thread ends the transfer it is in and leaves queued jobs queued.
TEST_F(FileDownloadTest, ShutdownAbortsTheRunningTransfer) {
	downloadJob_t stalled;
	downloadJob_t queued;
	// With the fixture's 2 seconds the stall could end the transfer first, with code 28 instead of
	// 42.
	fileSystemLocal.downloadStallSeconds = 60;
	Queue(stalled, "/stall", nullptr);
	while (stalled.state.load(std::memory_order_acquire) != DOWNLOAD_STATE_RUNNING) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	Queue(queued, "/bytes/10", nullptr);
	fileSystemLocal.StopBackgroundDownloadThread();
	// Checked without Wait: stopping must not return before the running job is completed.
	EXPECT_TRUE(stalled.completed);
	EXPECT_EQ(stalled.state, DOWNLOAD_STATE_FAILED);
	EXPECT_EQ(stalled.transferCode, 42);
	EXPECT_FALSE(queued.completed);
	// Served when the thread runs again.
	fileSystemLocal.StartBackgroundDownloadThread();
	// The queue still holds the address of this local job, so it has to finish before the test
	// returns.
	Wait(queued);
	EXPECT_EQ(queued.state, DOWNLOAD_STATE_DONE);
}

TEST_F(FileDownloadTest, StartingTwicePrintsThatItRuns) {
	// Drops earlier output so that the comparison sees only the line of the second start.
	recording->Clear();
	fileSystemLocal.StartBackgroundDownloadThread();
	EXPECT_EQ(recording->printed, "background thread already running\n");
}

struct fileJobCase_t {
	const char *name;
	int32_t position;
	int32_t length;
	bool done;
};

class FileDownloadFileJob : public FileDownloadTest, public testing::WithParamInterface<fileJobCase_t> {};

void PrintTo(const fileJobCase_t &c, std::ostream *os) {
	*os << c.name;
}

// The file has 1000 bytes. Bytes 100 to 149 exist, but 200 bytes from 900 would end at 1100, so
// only 100 can be read and the job fails.
const fileJobCase_t fileJobs[] = {
	{ "FromThePosition", 100, 50, true },
	{ "ShortRead", 900, 200, false },
};

// A disk file is read on the thread, a file of another kind (a pak member)
// at once on the caller's thread; both from the job's position.
TEST_P(FileDownloadFileJob, ReadsTheRange) {
	const fileJobCase_t &c = GetParam();
	const std::string bytes = Pattern(1000);
	axFile *disk = fileSystemLocal.MakeTemporaryFile();
	disk->Write(bytes.data(), static_cast<int>(bytes.size()));
	// Pushes the buffered bytes out before the job reads them. The write also leaves the file
	// position at 1000, so a correct result shows that the job's own position was used.
	disk->Flush();
	axFile_Memory member("pak/member", bytes.data(), static_cast<int>(bytes.size()));
	for (axFile *file : { disk, static_cast<axFile *>(&member) }) {
		std::string buffer(static_cast<size_t>(c.length), '\0');
		downloadJob_t job;
		job.kind = DOWNLOAD_KIND_FILE;
		job.file = file;
		job.position = c.position;
		job.length = c.length;
		job.buffer = &buffer[0];
		fileSystemLocal.BackgroundDownload(&job);
		if (file == &member) {
			// This has to come before Wait, which would hide a read that finished late.
			EXPECT_TRUE(job.completed) << "a member is read before BackgroundDownload returns";
		}
		Wait(job);
		EXPECT_EQ(job.state, c.done ? DOWNLOAD_STATE_DONE : DOWNLOAD_STATE_FAILED) << file->GetFullPath();
		if (c.done) {
			EXPECT_EQ(buffer, bytes.substr(static_cast<size_t>(c.position), static_cast<size_t>(c.length)));
		}
	}
	fileSystemLocal.CloseFile(disk);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileDownloadFileJob, testing::ValuesIn(fileJobs),
	[](const testing::TestParamInfo<fileJobCase_t> &info) { return std::string(info.param.name); });

}

namespace {

class ValidateDownloadPakTest : public axFileSystemTreeTest {
protected:
	// Lays out one pak for each outcome: a name starting with pak, an ordinary name, and one whose
	// addon.conf keeps it out of the search chain.
	void Prepare() override {
		WriteZip(Path("base/base/pak001.pk4"), { { "a.txt", "a" } });
		WriteZip(Path("base/base/zmaps.pk4"), { { "maps/z.map", "z" } });
		WriteZip(Path("base/base/myaddon.pk4"), { { "addon.conf", "addonDef {\n}\n" }, { "b.txt", "b" } });
	}
	// Returns the first pak whose file name ends in name, or null. Links without a pak count as an
	// empty path and are passed over.
	static const pakArchive_t *Find(const searchLink_t *chain, const char *name) {
		for (const searchLink_t *link = chain; link; link = link->next) {
			const std::string path = link->pak ? link->pak->pakFilename.Text() : "";
			if (path.size() >= std::strlen(name) && path.compare(path.size() - std::strlen(name), std::string::npos, name) == 0) {
				return link->pak;
			}
		}
		return nullptr;
	}
	int Validate(const pakArchive_t *pak, std::string &path) {
		// The preset text shows in path when the call writes nothing to the buffer.
		char buffer[MAX_OSPATH] = "unchanged";
		const int length = fileSystem->ValidateDownloadPak(static_cast<int>(pak->checksum), buffer);
		path = buffer;
		return length;
	}
};

TEST_F(ValidateDownloadPakTest, OffersOnlyPaksOfTheSearchChainNotNamedPak) {
	std::string path;
	const pakArchive_t *maps = Find(fileSystemLocal.searchPaths, "zmaps.pk4");
	ASSERT_NE(maps, nullptr);
	EXPECT_EQ(Validate(maps, path), maps->length);
	EXPECT_EQ(path, "base/zmaps.pk4");

	const pakArchive_t *named = Find(fileSystemLocal.searchPaths, "pak001.pk4");
	ASSERT_NE(named, nullptr);
	recording->Clear();
	EXPECT_EQ(Validate(named, path), 0);
	EXPECT_EQ(recording->devPrinted, named->pakFilename.Text() + std::string(" is not a donwloadable pak\n"));

	const pakArchive_t *addon = Find(fileSystemLocal.addonPaks, "myaddon.pk4");
	ASSERT_NE(addon, nullptr);
	// The addon is known but not in the search chain, and that alone makes its checksum answer 0.
	EXPECT_EQ(Find(fileSystemLocal.searchPaths, "myaddon.pk4"), nullptr);
	EXPECT_EQ(Validate(addon, path), 0);

	char buffer[MAX_OSPATH] = "unchanged";
	// A checksum that belongs to none of the paks is refused in the same way.
	EXPECT_EQ(fileSystem->ValidateDownloadPak(0x1234567, buffer), 0);
}

// The base path written with a trailing separator, and a save path whose
// name the base path's begins with.
class ValidateDownloadPakRootsTest : public ValidateDownloadPakTest {
protected:
	void Prepare() override {
		ValidateDownloadPakTest::Prepare();
		// Cutting ".../bas" off ".../base/base/zmaps.pk4" by text alone would leave
		// "e/base/zmaps.pk4"; the expected result is "base/zmaps.pk4".
		cvarSystem->SetCVarString("fs_savepath", Path("bas").c_str());
		cvarSystem->SetCVarString("fs_basepath", Path("base/").c_str());
	}
};

TEST_F(ValidateDownloadPakRootsTest, ThePathBeginsAtTheGameDirectory) {
	std::string path;
	const pakArchive_t *maps = Find(fileSystemLocal.searchPaths, "zmaps.pk4");
	ASSERT_NE(maps, nullptr);
	EXPECT_EQ(Validate(maps, path), maps->length);
	EXPECT_EQ(path, "base/zmaps.pk4");
}

}
